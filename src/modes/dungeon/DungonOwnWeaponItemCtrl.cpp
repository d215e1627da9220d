/*
 * Shows one dungeon gun with its remaining bullets and lets the player refill an empty one by
 * watching an ad. InitData fills the item and turns on the ad mark at zero; OnPressBtn accepts a
 * press only while that mark is active and hands it to ad_. A granted ad comes back through
 * OnAdPlayComplete, which stores the refill and starts the counting animation. The number on
 * display lives in shown_, shared by InitData and the animation.
 */
#include "modes/dungeon/DungonOwnWeaponItemCtrl.h"

#include <string>

#include "data/TableData.h"
#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "modes/dungeon/DungonAwardPictures.h"
#include "modes/dungeon/DungonManager.h"
#include "ui/UIGetTips.h"
#include "ui/widgets/HandleSteps.h"

namespace {

void Show(const km::Handle<km::GameObject>& h, bool on) {
    if (km::GameObject* o = h.Get()) o->SetActive(on);
}

}  // namespace

void DungonOwnWeaponItemCtrl::Awake() {
    // The callbacks capture a handle rather than this, and look it up on each call, so one that
    // fires after the component is gone does nothing.
    const km::Handle<DungonOwnWeaponItemCtrl> me = GetHandleAs<DungonOwnWeaponItemCtrl>();
    if (km::Button* b = bgBtn.Get())
        b->OnClick().Add([me] {
            if (DungonOwnWeaponItemCtrl* c = me.Get()) c->OnPressBtn();
        });
    Show(BtnLoading, false);
    Show(adSprite, false);

    ad_.owner = GetHandleAs<km::Component>();
    ad_.button = bgBtn;
    ad_.playFace = adSprite;
    ad_.spinner = BtnLoading;
    ad_.timeout = 3.0f;
    ad_.adTimeout = 3.0f;
    ad_.report = RewardedAdButton::Report::None;
    ad_.tip = RewardedAdButton::Tip::Alert;
    ad_.onGranted = [me] {
        if (DungonOwnWeaponItemCtrl* c = me.Get()) c->OnAdPlayComplete();
    };
}

void DungonOwnWeaponItemCtrl::InitData(int32_t weaponID) {
    mWeaponID = weaponID;
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const auto* row = tables ? tables->GetWeaponByid(weaponID) : nullptr;
    if (!row) return;
    SetWeaponLevel(row->grade);
    SetWeaponIcon();
    const bool rifle = row->weaponType == 1;
    Show(bulletSniper, rifle);
    Show(bulletShootgun, !rifle);
    SetText(weaponName, row->name);
    // Kept as the starting point for the growth in ResetBullets.
    shown_ = DungonManager::BulletsLeft(weaponID);
    if (shown_ > 0) {
        SetText(bulletCount, std::to_string(shown_));
        Show(adSprite, false);
    } else {
        SetText(bulletCount, km::Format("<color=#FF0000>{0}</color>", 0));
        Show(adSprite, true);
    }
}

void DungonOwnWeaponItemCtrl::SetWeaponLevel(int32_t weaponGrade) {
    DungonAwardPictures::SetGradeBadge(weaponLevel, weaponGrade);
}

void DungonOwnWeaponItemCtrl::SetWeaponIcon() {
    DungonAwardPictures::SetWeaponPicture(weaponIcon, mWeaponID);
}

void DungonOwnWeaponItemCtrl::ResetBullets() {
    Show(BtnLoading, false);
    Show(adSprite, false);
    // A growth still running is stopped first, or two routines would write shown_ and the text in
    // turn. The new one starts from the number on display, so a count cut off at 4 goes on from 4.
    km::Routines::Stop(growth_);
    const int32_t from = shown_;
    growth_ =
        km::Routines::Start(GetGameObject(),
                            HandleNumericalGrowth(static_cast<float>(from),
                                                  static_cast<float>(DungonManager::DungonBulletPerGun)),
                            "growth");
}

km::Routine DungonOwnWeaponItemCtrl::HandleNumericalGrowth(float curValue, float targetValue) {
    double wait = 0.0;
    for (int k = 1; curValue < targetValue; ++k) {
        // Each pause is longer than the last, so the count slows down: 0.008, 0.024, then 0.048
        // seconds. Going from 0 to 10 takes about 1.76 seconds in all, and a start at the target
        // ends at once.
        wait += 0.008 * k;
        co_await km::WaitSeconds{wait};
        curValue += 1.0f;
        shown_ = static_cast<int32_t>(curValue);
        SetText(bulletCount, std::to_string(shown_));
    }
}

glm::vec3 DungonOwnWeaponItemCtrl::GetLocalPosition() const {
    return GetTransform().GetLocalPosition();
}

void DungonOwnWeaponItemCtrl::OnPressBtn() {
    const km::GameObject* mark = adSprite.Get();
    if (!mark || !mark->IsActiveSelf() || ad_.Loading()) return;
    // Hiding the mark before the ad starts makes further presses fail the check above for as long
    // as it stays hidden.
    Show(adSprite, false);
    ad_.Press();
}

void DungonOwnWeaponItemCtrl::OnAdPlayComplete() {
    // The used count is reset before OnComplete runs, so a listener that asks BulletsLeft already
    // gets 10, while the label is still counting up.
    corvane::Player::instance().SetDungonBullet(mWeaponID, 0);
    ResetBullets();
    if (OnComplete) OnComplete();
    // A zero endPos means no target was set, and the bullet flight is left out.
    if (endPos != glm::vec3(0.0f))
        DungonAwardPictures::FlyBullets(DungonManager::DungonBulletPerGun, endPos, nullptr);
}

KM_COMPONENT(DungonOwnWeaponItemCtrl, "DungonOwnWeaponItemCtrl",
             km::Field("BtnLoading", &DungonOwnWeaponItemCtrl::BtnLoading),
             km::Field("bgBtn", &DungonOwnWeaponItemCtrl::bgBtn),
             km::Field("adSprite", &DungonOwnWeaponItemCtrl::adSprite),
             km::Field("bulletSniper", &DungonOwnWeaponItemCtrl::bulletSniper),
             km::Field("bulletShootgun", &DungonOwnWeaponItemCtrl::bulletShootgun),
             km::Field("weaponIcon", &DungonOwnWeaponItemCtrl::weaponIcon),
             km::Field("weaponLevel", &DungonOwnWeaponItemCtrl::weaponLevel),
             km::Field("weaponName", &DungonOwnWeaponItemCtrl::weaponName),
             km::Field("bulletCount", &DungonOwnWeaponItemCtrl::bulletCount),
             km::Field("mWeaponID", &DungonOwnWeaponItemCtrl::mWeaponID),
             km::Op("OnPressBtn", &DungonOwnWeaponItemCtrl::OnPressBtn));
