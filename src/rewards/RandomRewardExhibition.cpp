/*
 * Reveals the prize stored for a level or stage and lets the player go on from there. The two
 * exhibition entries read the prize id from RewardRandomInfo and hand it, with the image that
 * should carry it, to Present, which does the showing. The panel keeps no prize of its own, so the
 * result must be stored before either entry is called. Both buttons act on the host panel, and do
 * nothing once that handle is empty.
 */
#include "rewards/RandomRewardExhibition.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/tween/Tweens.h"
#include "menu/entry/EnterViewPanel.h"
#include "rewards/RandomDrawManager.h"
#include "rewards/RewardRandomInfo.h"

void RandomRewardExhibition::Awake() {
    // The listeners keep a handle instead of `this` and resolve it on each click, so a click that
    // arrives after the component is gone does nothing.
    const km::Handle<RandomRewardExhibition> me = GetHandleAs<RandomRewardExhibition>();
    if (km::Button* b = btn_enter.Get())
        b->OnClick().Add([me] {
            if (RandomRewardExhibition* view = me.Get()) view->OnClickEnter();
        });
    if (km::Button* b = btn_close.Get())
        b->OnClick().Add([me] {
            if (RandomRewardExhibition* view = me.Get()) view->OnClickClose();
        });
}

void RandomRewardExhibition::Present(const km::Handle<km::Image>& image, int32_t id) {
    if (km::GameObject* o = go_bg.Get()) o->SetActive(false);
    if (km::GameObject* o = go_BG_begin.Get()) o->SetActive(false);
    if (km::Image* img = image.Get()) {
        // The sprite goes in before SetNativeSize, because the native size is taken from it. Id
        // 100, for example, loads "Weapon/WeaponDiagram/100".
        img->SetSprite(RandomDrawManager::PictureOf(RandomDrawManager::kDiagramPath + std::to_string(id)));
        img->SetNativeSize();
        img->GetGameObject()->SetActive(true);
    }
    if (km::Image* l = light.Get())
        km::Tweens::RotateAroundLocal(l->GetGameObject(), {0.0f, 0.0f, 1.0f}, 360.0f, 5.0).SetLoops(-1);
    if (km::ClipPlayer* a = ani.Get()) a->Play(kShowAni);
}

void RandomRewardExhibition::OnExhibitionReward(int32_t level) {
    const int32_t id = RewardRandomInfo::GetRewardItemID(level);
    // The kind is derived from the id itself. Only a buff touches the currency icon and uses
    // `buffImg`; any other id goes to `reward`.
    if (RewardRandomInfo::GetRewardType(id) == LotteryResults::RewardBuff) {
        if (km::Image* c = currency.Get()) {
            c->SetSprite(currency_new);
            c->SetNativeSize();
        }
        Present(buffImg, id);
        return;
    }
    Present(reward, id);
}

// Stage prizes have their own store and skip the buff test, so the picture goes into `reward`
// whatever the id.
void RandomRewardExhibition::OnExhibitionReward_stage(int32_t level) {
    Present(reward, RewardRandomInfo::GetRewardItemID_stage(level));
}

void RandomRewardExhibition::OnClickEnter() {
    if (EnterViewPanel* host = enterViewPanel.Get()) host->OnClickEnter();
}

void RandomRewardExhibition::OnClickClose() {
    if (EnterViewPanel* host = enterViewPanel.Get()) km::GameObject::Destroy(host->GetGameObject());
}

// The quoted names are the keys the fields and the two click operations are registered under, so
// renaming one has to be matched wherever that key is used.
KM_COMPONENT(RandomRewardExhibition, "RandomRewardExhibition",
             km::Field("go_bg", &RandomRewardExhibition::go_bg),
             km::Field("go_light", &RandomRewardExhibition::go_light),
             km::Field("go_BG_begin", &RandomRewardExhibition::go_BG_begin),
             km::Field("ani", &RandomRewardExhibition::ani),
             km::Field("reward", &RandomRewardExhibition::reward),
             km::Field("buffImg", &RandomRewardExhibition::buffImg),
             km::Field("light", &RandomRewardExhibition::light),
             km::Field("btn_enter", &RandomRewardExhibition::btn_enter),
             km::Field("btn_close", &RandomRewardExhibition::btn_close),
             km::Field("enterViewPanel", &RandomRewardExhibition::enterViewPanel),
             km::Field("currency", &RandomRewardExhibition::currency),
             km::Field("currency_old", &RandomRewardExhibition::currency_old),
             km::Field("currency_new", &RandomRewardExhibition::currency_new),
             km::Op("OnClickEnter", &RandomRewardExhibition::OnClickEnter),
             km::Op("OnClickClose", &RandomRewardExhibition::OnClickClose));
