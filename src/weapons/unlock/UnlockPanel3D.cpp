/*
 * Puts newly unlocked weapons on show: it records them for the player, builds a carousel with one
 * model per weapon, and hands both to the page view that runs the pages. BatchActive has to come
 * before PopupAni, because it fills the ids, the model map and the carousel handle that PopupAni's
 * call to Init works from. RewardCurrency is a separate route that needs neither carousel nor
 * models. Linked objects are held as handles and looked up at each use, so a part that is gone
 * just skips its step.
 */
#include "weapons/unlock/UnlockPanel3D.h"

#include <string>

#include "battle/screens/WinOrLosePanel.h"
#include "battle/time/CountdownSettlement.h"
#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/res/Resources.h"
#include "engine/scene/Transform.h"
#include "frame/input/TouchHelp.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "ui/list/ScrollView3DUtil.h"
#include "weapons/WeaponRules.h"
#include "weapons/unlock/WeaponUnlockInfo3D.h"

namespace {

void PlayTurnOut() {
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::UI_TURN_OUT, false);
}

}  // namespace

void UnlockPanel3D::BatchActive(const std::vector<int32_t>& ids) {
    WeaponUnlockInfo3D* page = weaponUnlockInfo.Get();
    if (page) page->weaponID = ids;
    if (km::GameObject* obj = UnPackTemplates::Instantiate(kCarouselPath))
        if (ScrollView3DUtil* carousel = obj->GetComponent<ScrollView3DUtil>()) {
            // The carousel's page width and the spacing of the models below use the same distance,
            // so moving by one page moves by one model.
            carousel->SingleItemWidth = clearanceDistance;
            scrollView3D = carousel->GetHandleAs<ScrollView3DUtil>();
        }
    if (WinOrLosePanel* under = winOrLose.Get()) under->isUnlockWeapon = true;
    corvane::Player& player = corvane::Player::instance();
    for (const int32_t id : ids) {
        // An id without a table row gets no preference entry, since the key is the row's name, but
        // it is still put in stock.
        if (const corvane::WeaponDefine* row = WeaponRules::Row(id))
            km::Preferences::Instance().SetInt(row->name, -1);
        player.SetWeaponInStock(id);
    }
    ScrollView3DUtil* carousel = scrollView3D.Get();
    km::GameObject* content = carousel ? carousel->transContent.Get() : nullptr;
    // A carousel without a content object carries the models itself; without any carousel they are
    // made with no parent.
    if (!content && carousel) content = carousel->GetGameObject();
    int32_t k = 0;
    for (const int32_t id : ids) {
        const auto tmpl = km::Resources::Load<km::Template>(kModelPath + std::to_string(id));
        if (!tmpl) {
            km::Log::Errorf("can not found weapon model");
            continue;
        }
        km::GameObject* model =
            content ? km::Instantiate(*tmpl, &content->GetTransform()) : km::Instantiate(*tmpl);
        // The model is kept twice: the page view finds it by page index to turn it and pop it up,
        // while `models` is the list OnDestroy clears.
        if (page) page->dicWeaponModel[k] = model->GetHandle();
        models.push_back(model->GetHandle());
        model->SetActive(false);
        if (TouchHelp* touch = model->GetComponent<TouchHelp>()) touch->canRotate = false;
        // With the default distance of 50, the first three models stand at x 0, 50 and 100.
        model->GetTransform().SetLocalPosition({clearanceDistance * static_cast<float>(k), 0.0f, 0.0f});
        model->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        ++k;
    }
}

// Init runs before the entry so the dots, arrows and first page are filled when the view appears.
// The sound plays even when there is no page view.
void UnlockPanel3D::PopupAni() {
    WeaponUnlockInfo3D* page = weaponUnlockInfo.Get();
    if (page) page->Init(scrollView3D.Get());
    PlayTurnOut();
    if (!page) return;
    page->GetGameObject()->SetActive(true);
    page->PlayEnterAni();
}

void UnlockPanel3D::SetscrollView3DActive(bool able) {
    if (ScrollView3DUtil* carousel = scrollView3D.Get()) carousel->GetGameObject()->SetActive(able);
}

void UnlockPanel3D::RewardCurrency(int32_t dollars, int32_t diamonds) {
    if (km::GameObject* view = go_Currency.Get()) view->SetActive(true);
    PlayTurnOut();
    CountdownSettlement* s = countDownSettle.Get();
    if (!s) return;
    s->GetGameObject()->SetActive(true);
    s->isWinPanel = true;
    s->OnSettleReward_Currency(dollars, diamonds, this);
    if (km::GameObject* b = box.Get()) b->SetActive(false);
    s->PalyEnterAni();
}

// The models are destroyed one by one because those made without a parent would not go with the
// carousel. The end screen's flag, raised in BatchActive, is lowered before its tips are asked
// for.
void UnlockPanel3D::OnDestroy() {
    for (const km::Handle<km::GameObject>& model : models)
        if (km::GameObject* m = model.Get()) km::GameObject::Destroy(m);
    if (ScrollView3DUtil* carousel = scrollView3D.Get()) km::GameObject::Destroy(carousel->GetGameObject());
    WinOrLosePanel* under = winOrLose.Get();
    if (!under) return;
    under->isUnlockWeapon = false;
    under->ShowPurchaseTips();
}

// `scrollView3D` and `models` are not listed because BatchActive fills them at run time.
KM_COMPONENT(UnlockPanel3D, "UnlockPanel3D", km::Field("go_Currency", &UnlockPanel3D::go_Currency),
             km::Field("countDownSettle", &UnlockPanel3D::countDownSettle),
             km::Field("box", &UnlockPanel3D::box), km::Field("winOrLose", &UnlockPanel3D::winOrLose),
             km::Field("clearanceDistance", &UnlockPanel3D::clearanceDistance),
             km::Field("weaponUnlockInfo", &UnlockPanel3D::weaponUnlockInfo),
             km::Op("SetscrollView3DActive", &UnlockPanel3D::SetscrollView3DActive));
