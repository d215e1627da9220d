/*
 * Offers a bullet refill and carries out its result, with type deciding what a press on btnGet
 * does. A map supply is finished at once through DungonManager, whereas a battle refill goes to
 * ad_, whose grant comes back later as OnAdPalyComplete. Awake sets up ad_, and one of the two
 * OnInit methods must then choose the use and connect the buttons. The endings that run a caller's
 * callback take it out of the panel first, request destruction and then call it.
 */
#include "modes/dungeon/DungonBulletsPanel.h"

#include <utility>

#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/events/Messenger.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/async/CorvaneGame.h"
#include "frame/sound/SoundManager.h"
#include "modes/dungeon/DungonAwardPictures.h"
#include "modes/dungeon/DungonManager.h"

void DungonBulletsPanel::Awake() {
    const km::Handle<DungonBulletsPanel> me = GetHandleAs<DungonBulletsPanel>();
    ad_.owner = GetHandleAs<km::Component>();
    ad_.button = btnGet;
    ad_.neighbours = {};
    if (km::Image* img = mBtnImg.Get()) ad_.playFace = img->GetGameObject()->GetHandle();
    ad_.spinner = BtnLoading;
    ad_.timeout = 3.0f;
    ad_.adTimeout = 3.0f;
    ad_.report = RewardedAdButton::Report::None;
    ad_.tip = RewardedAdButton::Tip::Alert;
    // The grant may arrive after the panel has gone, so the callback holds a handle and does
    // nothing once it is empty.
    ad_.onGranted = [me] {
        if (DungonBulletsPanel* p = me.Get()) p->OnAdPalyComplete();
    };
}

void DungonBulletsPanel::Wire() {
    // Both OnInit methods call Wire; without this guard a second call would add the listeners
    // again and one click would act twice.
    if (wired_) return;
    wired_ = true;
    const km::Handle<DungonBulletsPanel> me = GetHandleAs<DungonBulletsPanel>();
    if (km::Button* b = btnClose.Get())
        b->OnClick().Add([me] {
            if (DungonBulletsPanel* p = me.Get()) p->OnClickClose();
        });
    if (km::Button* b = btnGet.Get())
        b->OnClick().Add([me] {
            if (DungonBulletsPanel* p = me.Get()) p->OnClickBtn();
        });
}

void DungonBulletsPanel::OnInitBySupply(int32_t cellIndex) {
    Wire();
    type = BulletPanleType::RewardSupply;
    mCellIndex = cellIndex;
    // Replaces whatever addCount the template supplied.
    addCount = DungonManager::DungonBulletPerGun;
    if (km::Text* t = titleText.Get()) t->SetText(kSupplyText);
}

void DungonBulletsPanel::OnInitGetByAD(int32_t cellIndex, int32_t weaponId) {
    Wire();
    type = BulletPanleType::BattleGetByAD;
    mCellIndex = cellIndex;
    addCount = DungonManager::DungonBulletPerGun;
    curUseWeapon = weaponId;
    if (km::Text* t = titleText.Get()) t->SetText(kAdText);
    // Only the ad use changes the button picture; a supply panel keeps the one from its template.
    if (km::Image* img = mBtnImg.Get()) {
        img->SetSprite(icon_ad);
        img->SetNativeSize();
    }
}

void DungonBulletsPanel::OnClickBtn() {
    if (type == BulletPanleType::BattleGetByAD) {
        ad_.Press();
        return;
    }
    // Read before FinishBulletCell, which moves the player onto this cell; afterwards the previous
    // stand would be lost to the broadcast.
    const int32_t pre = corvane::Player::instance().GetDungonStandInfoID();
    // Copied to a local so that nothing after Destroy depends on the panel's members.
    const int32_t cell = mCellIndex;
    DungonManager::Instance().FinishBulletCell(cell);
    km::GameObject::Destroy(GetGameObject());
    km::Messenger::Broadcast<int32_t, int32_t>(DungonManager::REFRESH_DUNGON_CELL, cell, pre);
    km::Messenger::Broadcast(DungonManager::REFRESH_DUNGON_OWN_BULLETS);
}

void DungonBulletsPanel::OnAdPalyComplete() {
    corvane::Player& player = corvane::Player::instance();
    {
        // The inner block closes the write batch around both changes before any callback runs.
        corvane::Player::WriteScope batch(player);
        // The stored number counts bullets used, so 0 means a full gun.
        player.SetDungonBullet(curUseWeapon, 0);
        player.SetDungonAdCount(player.DungonAdCount() + 1);
    }
    // Moved to a local so the callback outlives the panel. The member is then cleared explicitly,
    // since a moved-from std::function has no specified content, and a second call cannot run it
    // again.
    std::function<void()> done = std::move(OnComplete);
    OnComplete = nullptr;
    km::GameObject::Destroy(GetGameObject());
    // Only an exact zero vector means no target; (0, 5, 0) still counts as a point.
    if (endPos != glm::vec3(0.0f)) {
        DungonAwardPictures::FlyBullets(addCount, endPos, std::move(done));
    } else if (done) {
        // No point to fly to: the caller resumes at once.
        done();
    }
}

void DungonBulletsPanel::OnClickClose() {
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::UI_BUTTON, false);
    // Destroying the owner drops the pending attempt: its time-out and result change nothing.
    std::function<void()> giveup = std::move(OnGiveup);
    OnGiveup = nullptr;
    km::GameObject::Destroy(GetGameObject());
    // Runs last and from the local, so the callback may open other screens without relying on this
    // panel.
    if (giveup) giveup();
}

KM_COMPONENT(DungonBulletsPanel, "DungonBulletsPanel", km::Field("btnClose", &DungonBulletsPanel::btnClose),
             km::Field("btnGet", &DungonBulletsPanel::btnGet),
             km::Field("titleText", &DungonBulletsPanel::titleText),
             km::Field("mBtnImg", &DungonBulletsPanel::mBtnImg),
             km::Field("BtnLoading", &DungonBulletsPanel::BtnLoading),
             km::Field("icon_ad", &DungonBulletsPanel::icon_ad),
             km::Field("mCellIndex", &DungonBulletsPanel::mCellIndex),
             km::Field("curUseWeapon", &DungonBulletsPanel::curUseWeapon),
             km::Field("addCount", &DungonBulletsPanel::addCount),
             km::Op("OnClickBtn", &DungonBulletsPanel::OnClickBtn),
             km::Op("OnClickClose", &DungonBulletsPanel::OnClickClose));
