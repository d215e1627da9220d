/*
 * Runs the advert side of an attribute cell. Start wires the buttons and sets up ad_, and
 * OnSetAdState swaps the upgrade and advert groups and sets isShowAdBtn, which lets Update replay
 * the attention clip. A press goes through OnClickAd to ad_, whose onGranted callback leads to
 * OnAdRewarded and back to OnSetAdState(false). The callbacks hold a handle to the cell, not a
 * pointer.
 */
#include "weapons/exhibition/WeaponAttributeItem.h"

#include "data/TableDefines.h"
#include "data/player/DateText.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/time/Time.h"
#include "frame/uifx/OrvexAnimUtility.h"
#include "menu/practice/PracticeMainPanel.h"
#include "ui/UIManager.h"
#include "ui/widgets/HandleSteps.h"

void WeaponAttributeItem::Start() {
    const km::Handle<WeaponAttributeItem> self = GetHandleAs<WeaponAttributeItem>();
    if (km::Button* b = btnUpgrade.Get())
        b->OnClick().Add([self] {
            if (WeaponAttributeItem* c = self.Get()) c->OnClickUpgrade();
        });
    // The lookup has to come before ad_ is filled, which takes its button from btnAd. Without the
    // group or a button under it the handle stays empty and no advert listener is added.
    km::GameObject* adGroup = go_btn_Ad.Get();
    km::Button* ad = adGroup ? adGroup->GetComponentInChildren<km::Button>(true) : nullptr;
    btnAd = ad ? ad->GetHandleAs<km::Button>() : km::Handle<km::Button>{};
    if (ad)
        ad->OnClick().Add([self] {
            if (WeaponAttributeItem* c = self.Get()) c->OnClickAd();
        });

    ad_.owner = GetHandleAs<km::Component>();
    ad_.button = btnAd;
    ad_.playFace = goPlay;
    ad_.spinner = goLoading;
    ad_.needsInit = true;
    ad_.timeout = kAdTimeout;
    ad_.adTimeout = kAdWait;
    ad_.tag = "";
    ad_.type = RewardedAdType::CS_LEVELUP;
    ad_.report = RewardedAdButton::Report::Success;
    ad_.tip = RewardedAdButton::Tip::SharedTips;
    // A watched advert hides the advert button: it is not switched on again.
    ad_.keepLockedOnSuccess = true;
    // An advert can end after the cell is destroyed; the handle is then empty and this callback
    // records nothing.
    ad_.onGranted = [self] {
        if (WeaponAttributeItem* c = self.Get()) c->OnAdRewarded();
    };
}

void WeaponAttributeItem::Update() {
    if (!isShowAdBtn) return;
    // The time is compared before it is added to, so the replay falls on the frame after timer is
    // passed: with a timer of 3 and frames of 0.5 s, curTime reaches 3.5 on the seventh frame and
    // the clip restarts on the eighth.
    if (curTime <= timer) {
        curTime += static_cast<float>(km::Time::DeltaTime());
        return;
    }
    curTime = 0.0f;
    OrvexAnimUtility::ResetPlay(btnAnimation.Get(), kAdBtnAnimation);
}

void WeaponAttributeItem::RefreshTipState() {
    SetActive(tip, false);
    if (km::Image* img = btnImg.Get()) img->SetSprite(btnBgGray);
    if (km::Image* arrow = btnArrow.Get()) arrow->color = kArrowGrey;
}

int32_t WeaponAttributeItem::GetCostGoldNumber() const {
    (void)corvane::Player::instance().GetWeaponProperty(properOrder);
    return 0;
}

void WeaponAttributeItem::OnSetAdState(bool isShow) {
    const PracticeMainPanel* hub = praMainPanel.Get();
    // With no hub, no current weapon or another weapon under upgrade, both groups and isShowAdBtn
    // keep their state. OnAdRewarded's call passes the same test.
    if (!hub || !hub->curWeapon || !corvane::Player::instance().IsUpgradeWeapon(hub->curWeapon->id)) return;
    SetActive(go_btn_Upgrade, !isShow);
    SetActive(go_btn_Ad, isShow);
    isShowAdBtn = isShow;
    if (!isShow) {
        // Clearing the time on hiding makes the next showing wait the full interval before its
        // first replay; showing the group does not start the clip itself.
        curTime = 0.0f;
        OrvexAnimUtility::SafeStop(btnAnimation.Get());
    }
}

void WeaponAttributeItem::OnClickAd() {
    ad_.Press();
}

void WeaponAttributeItem::OnAdRewarded() {
    // The flag belongs to UIManager and not to the cell, so one watched advert clears it for all
    // cells at once, while the call at the end switches the groups of this cell alone.
    UIManager::upgradeAdEnable = false;
    corvane::Player& player = corvane::Player::instance();
    player.SetTodayTime(corvane::DateText::Today());
    player.SetTodayUpgradeAdCount(player.TodayUpgradeAdCount() + 1);
    OnSetAdState(false);
}

// OnClickAd is registered by name as well as wired in Start, so renaming it touches both. btnAd,
// curTime and isShowAdBtn are left out because the code sets them at run time.
KM_COMPONENT(
    WeaponAttributeItem, "WeaponAttributeItem", km::Field("btnUpgrade", &WeaponAttributeItem::btnUpgrade),
    km::Field("praMainPanel", &WeaponAttributeItem::praMainPanel),
    km::Field("tip", &WeaponAttributeItem::tip), km::Field("properOrder", &WeaponAttributeItem::properOrder),
    km::Field("go_btn_Upgrade", &WeaponAttributeItem::go_btn_Upgrade),
    km::Field("go_btn_Ad", &WeaponAttributeItem::go_btn_Ad),
    km::Field("goLoading", &WeaponAttributeItem::goLoading),
    km::Field("goPlay", &WeaponAttributeItem::goPlay),
    km::Field("btnBgGray", &WeaponAttributeItem::btnBgGray),
    km::Field("btnImg", &WeaponAttributeItem::btnImg), km::Field("btnArrow", &WeaponAttributeItem::btnArrow),
    km::Field("btnAnimation", &WeaponAttributeItem::btnAnimation),
    km::Field("timer", &WeaponAttributeItem::timer), km::Field("damage", &WeaponAttributeItem::damage),
    km::Field("shootSpeed", &WeaponAttributeItem::shootSpeed), km::Field("clip", &WeaponAttributeItem::clip),
    km::Field("reloadSpeed", &WeaponAttributeItem::reloadSpeed),
    km::Field("btnBgBlue", &WeaponAttributeItem::btnBgBlue),
    km::Field("onUpgarde", &WeaponAttributeItem::onUpgarde),
    km::Field("onUpgradeComplete", &WeaponAttributeItem::onUpgradeComplete),
    km::Field("price", &WeaponAttributeItem::price),
    km::Field("propertyImg", &WeaponAttributeItem::propertyImg),
    km::Field("maxGrade", &WeaponAttributeItem::maxGrade),
    km::Field("mTransList", &WeaponAttributeItem::mTransList),
    km::Field("descriptionText", &WeaponAttributeItem::descriptionText),
    km::Op("OnClickAd", &WeaponAttributeItem::OnClickAd));
