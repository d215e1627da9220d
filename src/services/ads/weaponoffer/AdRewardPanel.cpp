/*
 * Runs the panel on progress kept in preferences: OnShow picks the weapon being earned, sets the
 * waits, builds the carousel and then selects a page, whose callback fills the widgets. A press
 * hands the ad to RewardedAdButton, and its grant callback comes back to OnAdSuccess. That method
 * writes the preferences first and then calls PickEarning, which copies them into the members the
 * screen shows; a full count also reruns CoolDown and BuildCarousel. Callbacks hold handles and
 * look the panel up when they run, so they do nothing once it can't be found.
 */
#include "services/ads/weaponoffer/AdRewardPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/startup/Global.h"
#include "frame/startup/MenuEntry.h"
#include "frame/util/CorvaneUtils.h"
#include "services/ads/weaponoffer/AdRewardPanelGainWeapon.h"
#include "services/bridge/GMSExt.h"
#include "ui/UIManager.h"
#include "ui/list/ScrollView3DUtil.h"
#include "ui/tips/PurchaseTip.h"
#include "ui/widgets/HandleSteps.h"
#include "weapons/WeaponRules.h"

namespace {

// A handle that gives no component is skipped, so callers need no check of their own.
template <class T>
void SetActiveOf(const km::Handle<T>& c, bool on) {
    if (T* t = c.Get()) t->GetGameObject()->SetActive(on);
}
// A missing component counts as inactive.
template <class T>
bool ActiveOf(const km::Handle<T>& c) {
    T* t = c.Get();
    return t && t->GetGameObject()->IsActiveSelf();
}

// The object's second child shows and its first hides (the English label over the Chinese one).
void ShowSecondChild(km::GameObject* o) {
    if (!o) return;
    km::Transform& t = o->GetTransform();
    // With a single child nothing changes, so an object's only label is not hidden.
    if (t.GetChildCount() < 2) return;
    t.GetChild(0)->GetGameObject()->SetActive(false);
    t.GetChild(1)->GetGameObject()->SetActive(true);
}

// The cast gives null both for a failed load and for an asset of another type, so callers test one
// pointer for both cases.
std::shared_ptr<const km::Template> LoadTemplate(const std::string& path) {
    const auto asset =
        Qel::Loader::ResLoaderMgr::Instance().Load(path, "", static_cast<Qel::Loader::ResCacheMode>(5));
    return std::dynamic_pointer_cast<const km::Template>(asset);
}

// Null while the tables are unset. CurrWeaponItem keeps this raw pointer until a later page
// change, so the row must stay in place that long.
const corvane::WeaponDefine* RowOf(int32_t id) {
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    return tables ? tables->GetWeaponByid(id) : nullptr;
}

}  // namespace

void AdRewardPanel::Awake() {
    const km::Handle<AdRewardPanel> me = GetHandleAs<AdRewardPanel>();
    BindClick(btnAd, me, &AdRewardPanel::OnPlayAd);
    BindClick(btnBack, me, &AdRewardPanel::OnClickBack);
    BindClick(btnTip, me, &AdRewardPanel::OnClickTip);
    BindClick(btn_close, me, &AdRewardPanel::OnCloseGain);
    if (km::Button* b = btnLeft.Get())
        b->OnClick().Add([me] {
            AdRewardPanel* p = me.Get();
            // Paging stops while an ad loads. The scroll view is looked up at the click because
            // only OnShow sets it, not Awake.
            if (!p || p->Loading()) return;
            if (ScrollView3DUtil* s = p->ScrollViewUtil.Get()) s->MoveLeft();
        });
    if (km::Button* b = btnRight.Get())
        b->OnClick().Add([me] {
            AdRewardPanel* p = me.Get();
            if (!p || p->Loading()) return;
            if (ScrollView3DUtil* s = p->ScrollViewUtil.Get()) s->MoveRight();
        });
}

void AdRewardPanel::Start() {
    SetText(titleText, "Watch The Video To Get Advanced Weapons");
    SetText(subTitleText, "Watching Video Awards");
    if (km::Button* b = btnAd.Get()) ShowSecondChild(b->GetGameObject());
    if (km::Button* b = btnLoading.Get()) ShowSecondChild(b->GetGameObject());
}

// The ticker and the bar tween both work on this panel's objects, so they end with it. The gap
// callback in UIManager is not cleared here but in OnClickBack.
void AdRewardPanel::OnDestroy() {
    km::Routines::Stop(ticker_);
    bar_.Kill();
}

// The loading button itself is the loading state: OnPlayAd gives it to the ad flow as the spinner,
// and no separate flag has to be kept in step.
bool AdRewardPanel::Loading() const {
    return ActiveOf(btnLoading);
}

// The order of the last steps matters: PickEarning settles the list, CoolDown the waits,
// BuildCarousel makes one model per list entry, and only then can a page be selected.
void AdRewardPanel::OnShow(int32_t weapon) {
    weaponId = weapon < 0 ? -1 : weapon;
    // Models of an earlier OnShow leave the map here without being destroyed; BuildCarousel still
    // removes them, as children of the carousel's content.
    DicWeaponModel.clear();
    RewardList.clear();
    IsOpenUnlockView = false;
    IsFunComplete = false;
    const km::Handle<AdRewardPanel> me = GetHandleAs<AdRewardPanel>();
    UIManager::onAdRewardToComplete = [me](float t) {
        if (AdRewardPanel* p = me.Get()) p->ShowGap(t);
    };
    // The carousel is made once and used again by a later OnShow. It has no parent, so it is
    // placed from the panel's position and OnClickBack has to destroy it separately.
    if (!Scrol3DContainer.Get()) {
        if (const auto tmpl = LoadTemplate(kCarousel)) {
            km::GameObject* carousel = km::Instantiate(*tmpl);
            carousel->GetTransform().SetPosition(GetGameObject()->GetTransform().GetPosition() +
                                                 glm::vec3(0.0f, 2.5f, 0.0f));
            // As it is no child of the panel, the carousel must be kept across scene loads on its
            // own whenever the panel is; otherwise a load would take it away while the panel
            // stays.
            if (GetGameObject()->GetScene() == km::SceneManager::GetKeepScene())
                km::SceneManager::KeepAcrossLoads(carousel);
            Scrol3DContainer = carousel->GetHandle();
            if (ScrollView3DUtil* s = carousel->GetComponent<ScrollView3DUtil>()) {
                ScrollViewUtil = s->GetHandleAs<ScrollView3DUtil>();
                s->SingleItemWidth = kItemWidth;
                s->OnPageChange = [me](int index) {
                    if (AdRewardPanel* p = me.Get()) p->OnPageChange(index);
                };
            }
        } else {
            km::Log::Errorf("AdRewardPanel: no carousel {}", kCarousel);
        }
    }
    // Hidden first; CoolDown shows it again when a gap is still running.
    SetActive(btnAdCd, false);

    RewardList = UIManager::GetAdRewardWeaponList();
    int index = 0;
    if (weapon >= 0) {
        // The page is the weapon's place in the list: weapon 30 in a list 12, 30, 45 opens page 1.
        // A negative weapon opens page 0.
        const auto it = std::find(RewardList.begin(), RewardList.end(), weapon);
        if (it != RewardList.end())
            index = static_cast<int>(it - RewardList.begin());
        else
            curWeaponId = kUnknownWeapon;
    }
    PickEarning();
    CoolDown();
    BuildCarousel();
    // Last, because BuildCarousel sets the number of pages and puts CurIndex back to 0.
    if (ScrollView3DUtil* s = ScrollViewUtil.Get()) s->SetIndex(index);
}

// Copies the stored progress into curAdWeaponId and curAdRewardCount. A stored weapon comes before
// the list's first; 0 means none is stored. Call it after each change of these preferences, or the
// screen keeps the old values.
void AdRewardPanel::PickEarning() {
    IsFunComplete = false;
    km::Preferences& prefs = km::Preferences::Instance();
    const int32_t stored = prefs.GetInt(Global::adRewardWeapon, 0);
    int32_t views = prefs.GetInt(Global::adRewardCount, 0);
    RewardList = UIManager::GetAdRewardWeaponList();
    if (stored != 0) {
        curAdWeaponId = stored;
    } else if (!RewardList.empty()) {
        curAdWeaponId = RewardList.front();
    } else {
        // Nothing is left to earn: one page for kCompleteWeapon keeps the carousel from being
        // empty, and views equal to the needed number give a full bar. OnPageChange still locks
        // that page.
        IsFunComplete = true;
        RewardList.push_back(kCompleteWeapon);
        curAdWeaponId = kCompleteWeapon;
        views = UIManager::GetAdRewardUnlockCount(kCompleteWeapon);
    }
    curAdRewardCount = views;
}

// Restores two separate waits: the short gap between views, held by UIManager's clock, and the
// long cool-down after a grant, worked out from the stored start time.
void AdRewardPanel::CoolDown() {
    IsCountDown = false;
    // A gap clock that is not at its full value is taken as still running.
    if (UIManager::AdRewardTime != UIManager::AdRewardCountDown) {
        SetActive(btnAdCd, true);
        UIManager::IsAdRewardCd = true;
    }
    // Leaves the ad button and the cool-down face as they are.
    if (!UIManager::IsOpenAdRewardFun()) return;
    const int32_t stored = km::Preferences::Instance().GetInt(Global::adRewardTime, 0);
    if (stored > 0) {
        // Added in 64 bits, since a 32-bit start time plus the cool-down could overflow. With a
        // start of 1000, a cool-down of 43200 and now at 4600, 39600 seconds are left, shown as
        // 11:00:00.
        const int64_t left =
            static_cast<int64_t>(stored) + UIManager::AdRewardCD - corvane::Utils::timestamp();
        if (left > 0) {
            totalTime = static_cast<float>(left);
            IsCountDown = true;
            // A ticker from an earlier call must end first: two of them would both subtract and
            // the time would run twice as fast.
            km::Routines::Stop(ticker_);
            ticker_ = km::Routines::Start(GetGameObject(), Ticker(), "AdRewardCoolDown");
            // The ticker waits a second before its first text, so the time is written here once.
            ShowTime();
        }
    }
    // A start time whose cool-down has run out leaves IsCountDown false, which brings the ad
    // button back.
    SetActiveOf(btnAd, !IsCountDown);
    SetActive(btnCountDown, IsCountDown);
}

km::Routine AdRewardPanel::Ticker() {
    const km::Handle<AdRewardPanel> me = GetHandleAs<AdRewardPanel>();
    while (true) {
        co_await km::WaitSeconds{1.0};
        // Looked up again after each wait, because the panel may have gone in the meantime.
        AdRewardPanel* p = me.Get();
        if (!p) co_return;
        p->totalTime -= 1.0f;
        p->ShowTime();
        // Clearing the start time makes the next CoolDown find no wait.
        if (p->totalTime <= 0.0f) {
            SetActiveOf(p->btnAd, true);
            SetActive(p->btnCountDown, false);
            km::Preferences::Instance().SetInt(Global::adRewardTime, 0);
        }
        // The routine ends below zero, not at it: from 2 seconds it counts 1, 0, -1, brings the
        // button back at 0 and returns one tick later.
        if (p->totalTime < 0.0f) co_return;
    }
}

// Part seconds are dropped: 3725.9 becomes 3725, which is 1 hour, 2 minutes and 5 seconds,
// "01:02:05".
std::string AdRewardPanel::CoolDownText(float seconds) {
    const double t = std::floor(static_cast<double>(seconds));
    const int64_t whole = static_cast<int64_t>(t);
    return fmt::format("{:02d}:{:02d}:{:02d}", (whole / 3600) % 60, (whole % 3600) / 60, whole % 60);
}

void AdRewardPanel::ShowTime() {
    if (totalTime > 0.0f) {
        SetText(countDownText, CoolDownText(totalTime));
        return;
    }
    SetActiveOf(btnAd, true);
    SetActive(btnCountDown, false);
}

// UIManager calls this through onAdRewardToComplete. Both parts are rounded down: 3.25 gives
// "03:25". At zero or less the gap face hides.
void AdRewardPanel::ShowGap(float time) {
    if (time > 0.0f) {
        const int whole = static_cast<int>(std::floor(time));
        const int hundredths = static_cast<int>(std::floor((time - static_cast<float>(whole)) * 100.0f));
        SetText(adCdText, fmt::format("{:02d}:{:02d}", whole, hundredths));
    } else {
        SetActive(btnAdCd, false);
    }
}

// Rebuilds the models from RewardList, so PickEarning must have run before. The old ones go first,
// both those in the map and whatever else is left under the content.
void AdRewardPanel::BuildCarousel() {
    for (auto& [index, model] : DicWeaponModel)
        km::GameObject::Destroy(model.Get());
    DicWeaponModel.clear();
    km::GameObject* carousel = Scrol3DContainer.Get();
    ScrollView3DUtil* scroll = ScrollViewUtil.Get();
    km::GameObject* content = scroll ? scroll->transContent.Get() : nullptr;
    // Without a content object the models hang directly under the carousel.
    if (!content) content = carousel;
    if (!content) return;
    km::Transform& ct = content->GetTransform();
    // Backwards, so that a child leaving the list does not shift those still to be visited.
    for (int i = ct.GetChildCount() - 1; i >= 0; --i)
        km::GameObject::Destroy(ct.GetChild(i)->GetGameObject());
    // The carousel root itself is not moved, since its own position is what places it above the
    // panel.
    if (scroll && content != carousel) {
        // Back to page 0, where the positions below start.
        glm::vec3 p = ct.GetLocalPosition();
        p.x = 0.0f;
        ct.SetLocalPosition(p);
    }
    int32_t position = 0;
    for (const int32_t id : RewardList) {
        const auto tmpl = LoadTemplate(kModelPath + std::to_string(id));
        if (!tmpl) continue;
        km::GameObject* model = km::Instantiate(*tmpl, &ct);
        model->SetActive(true);
        // Models stand side by side, one item width apart: the first three at x 0, 100 and 200.
        model->GetTransform().SetLocalPosition({static_cast<float>(position) * kItemWidth, 0.0f, 0.0f});
        model->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        model->GetTransform().SetLocalScale(glm::vec3(1.0f));
        DicWeaponModel[position] = model->GetHandle();
        ++position;
    }
    if (scroll) {
        scroll->SetMaxIndex(static_cast<int>(RewardList.size()));
        scroll->CurIndex = 0;
    }
    // A grant rebuilds the carousel behind the gain screen, so it stays hidden until OnCloseGain.
    if (IsOpenUnlockView) ShowCarousel(false);
}

void AdRewardPanel::ShowCarousel(bool show) {
    SetActive(Scrol3DContainer, show);
    SetActiveOf(btnLeft, show);
    SetActiveOf(btnRight, show);
}

// Fills the widgets for the page's weapon. An index outside the list is ignored, so an empty list
// changes nothing. The page only selects what is shown; the weapon being earned stays
// curAdWeaponId.
void AdRewardPanel::OnPageChange(int index) {
    if (index < 0 || index >= static_cast<int>(RewardList.size())) return;
    curWeaponId = RewardList[index];
    sumAdRewardCount = static_cast<float>(UIManager::GetAdRewardUnlockCount(curWeaponId));
    // Set before RefreshWeaponInfo, which reads the name, grade and tip values from this row.
    CurrWeaponItem = RowOf(curWeaponId);
    WeaponRules::ShowWeaponPicture(weaponUI.Get(), curWeaponId);
    RefreshWeaponInfo();

    // The page being left gets its model turned back to no rotation, so it does not come back at
    // an angle.
    if (const auto it = DicWeaponModel.find(PrevWeaponIndex); it != DicWeaponModel.end())
        if (km::GameObject* m = it->second.Get())
            m->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    PrevWeaponIndex = index;

    const int count = static_cast<int>(RewardList.size());
    if (km::GameObject* nodes = progressNodes.Get()) {
        if (km::RectTransform* r = km::GetRectTransform(nodes))
            r->SetSizeDelta({kItemWidth * static_cast<float>(count), 80.0f});
        km::Transform& nt = nodes->GetTransform();
        // The nodes are a fixed set: the first ones, one per page, show and the rest hide. In
        // each, the first child marks another page and the second the current one.
        for (int i = 0; i < nt.GetChildCount(); ++i) {
            km::GameObject* node = nt.GetChild(i)->GetGameObject();
            node->SetActive(i < count);
            if (i >= count) continue;
            km::Transform& t = node->GetTransform();
            if (t.GetChildCount() >= 2) {
                t.GetChild(0)->GetGameObject()->SetActive(i != index);
                t.GetChild(1)->GetGameObject()->SetActive(i == index);
            }
            // The last node's two connector pieces.
            for (int c = 2; c < t.GetChildCount() && c < 4; ++c)
                t.GetChild(c)->GetGameObject()->SetActive(i != count - 1);
        }
    }

    bool locked = curWeaponId != curAdWeaponId;
    // Here the page's weapon equals the one being earned, so the test above alone would leave the
    // ad button usable with nothing left to earn.
    if (IsFunComplete && curAdWeaponId == kCompleteWeapon) locked = true;
    SetActive(btnLock, locked);
    // Views belong only to the weapon being earned. With 2 views stored for weapon 45, the page of
    // weapon 30 shows 0.
    ShowViews(curWeaponId == curAdWeaponId ? curAdRewardCount : 0, sumAdRewardCount);
    if (km::Button* b = btnAd.Get()) b->interactable = !locked;

    if (km::Button* b = btnLeft.Get()) b->interactable = index > 0;
    if (km::Button* b = btnRight.Get()) b->interactable = index < count - 1;
}

// 2 views of 5 give "2/5" and a bar scaled to 0.4. A needed number of 0 gives an empty bar instead
// of a division by zero.
void AdRewardPanel::ShowViews(int32_t views, float needed) {
    SetText(progressText, fmt::format("{}/{}", views, static_cast<int>(needed)));
    if (km::GameObject* bar = progressBar.Get()) {
        // Ends the running tween, so that two do not drive the same scale.
        bar_.Kill();
        const float to = needed > 0.0f ? static_cast<float>(views) / needed : 0.0f;
        bar_ = km::Tweens::ScaleX(bar, to, 0.3);
    }
}

// The tip is filled only while it is open; OnClickTip fills it on opening. Without a row the name
// and badge keep their last content.
void AdRewardPanel::RefreshWeaponInfo() {
    if (km::GameObject* box = tipBox.Get(); box && box->IsActiveSelf()) FillTip();
    if (!CurrWeaponItem) return;
    if (km::Image* grade = weaponLevel.Get(); grade && grade->GetSprite())
        WeaponRules::ShowGradeBadge(grade, CurrWeaponItem->grade);
    SetText(weaponName, CurrWeaponItem->name);
}

// The columns change meaning with weaponType: for type 2, displayBulletSpeed is written as the
// capacity and displayScopeFOV as the range. A type other than 0 and 2 leaves both pages as they
// were.
void AdRewardPanel::FillTip() {
    const corvane::WeaponDefine* row = CurrWeaponItem;
    if (!row) return;
    if (row->weaponType == 0) {
        SetActive(tipPageRifle, true);
        SetActive(tipPageShotgun, false);
        SetText(prepareText, WeaponRules::PrepareSpeedText(row->displayPrepareSpeed));
        SetText(bulletSpeedText, WeaponRules::BulletSpeedText(row->displayBulletSpeed));
        SetText(magnifyText, WeaponRules::PercentText(row->displayScopeFOV));
    } else if (row->weaponType == 2) {
        SetActive(tipPageRifle, false);
        SetActive(tipPageShotgun, true);
        SetText(capacityText, std::to_string(row->displayBulletSpeed));
        SetText(rangeText, WeaponRules::PercentText(row->displayScopeFOV));
    }
}

void AdRewardPanel::OnClickTip() {
    km::GameObject* box = tipBox.Get();
    if (!box) return;
    box->SetActive(!box->IsActiveSelf());
    // Pages turned while the tip was closed did not update it, so it is filled at each opening.
    if (box->IsActiveSelf()) FillTip();
}

// Sets up the whole ad flow again at each press, then starts it. A press during loading is dropped
// before the settings of the running ad could change.
void AdRewardPanel::OnPlayAd() {
    if (Loading()) return;
    const km::Handle<AdRewardPanel> me = GetHandleAs<AdRewardPanel>();
    ad_.owner = GetHandleAs<km::Component>();
    ad_.button = btnAd;
    ad_.neighbours = {btnLeft, btnRight, btnBack};
    ad_.playFace = btnAd.Get() ? btnAd.Get()->GetGameObject()->GetHandle() : km::Handle<km::GameObject>{};
    ad_.spinner =
        btnLoading.Get() ? btnLoading.Get()->GetGameObject()->GetHandle() : km::Handle<km::GameObject>{};
    ad_.needsInit = false;
    ad_.timeout = kTimeout;
    ad_.adTimeout = kTimeout;
    ad_.tag = std::string(GMSExt::REWARDEDAD_TAG_WEAPON);
    ad_.type = RewardedAdType::AD_2_WEAPON;
    ad_.report = RewardedAdButton::Report::EveryResult;
    ad_.tip = RewardedAdButton::Tip::Own;
    ad_.ownTip = [me] {
        AdRewardPanel* p = me.Get();
        if (!p) return;
        // The tip is made at the first failure and used again as long as its handle finds it. Its
        // currency comes from the row of the page on show, or is RewardAdView without a row.
        if (!p->NoEnoughCoin.Get()) {
            km::GameObject* tip = UnPackTemplates::Instantiate(std::string(ResourcePaths::TipPurchase));
            p->NoEnoughCoin = tip ? tip->GetHandle() : km::Handle<km::GameObject>{};
        }
        km::GameObject* tip = p->NoEnoughCoin.Get();
        if (PurchaseTip* t = tip ? tip->GetComponent<PurchaseTip>() : nullptr)
            t->OnCoinInsufficient(p->CurrWeaponItem
                                      ? static_cast<CurrencyType>(p->CurrWeaponItem->currentcyType)
                                      : CurrencyType::RewardAdView);
    };
    ad_.onGranted = [me] {
        if (AdRewardPanel* p = me.Get()) p->OnAdSuccess();
    };
    // Logged before the press, so the number of views does not yet count this ad.
    GMSExt::LogAd2Weapon(curAdWeaponId, curAdRewardCount, UIManager::GetAdRewardUnlockCount(curAdWeaponId));
    ad_.Press();
    // The play face stays: the loading button covers it.
    SetActiveOf(btnAd, true);
}

// Counts from the stored value, not from the member. With 5 views needed, a stored 4 becomes 5 and
// grants the weapon; a stored 2 becomes 3 and only starts the gap.
void AdRewardPanel::OnAdSuccess() {
    km::Preferences& prefs = km::Preferences::Instance();
    const int32_t views = prefs.GetInt(Global::adRewardCount, 0) + 1;
    prefs.SetInt(Global::adRewardCount, views);
    // The weapon being earned is the one granted, against its own number of views, whatever
    // page the carousel shows.
    const int32_t earned = curAdWeaponId;
    const int32_t needed = UIManager::GetAdRewardUnlockCount(earned);
    corvane::Player& player = corvane::Player::instance();
    if (needed <= views) {
        // These writes and SetWeaponOwn come before PickEarning and CoolDown, which read them
        // back: the start time begins the cool-down, and the zeroes with the new ownership let
        // another weapon be picked.
        prefs.SetInt(Global::adRewardTime, corvane::Utils::timestamp());
        prefs.SetInt(Global::adRewardCount, 0);
        prefs.SetInt(Global::adRewardWeapon, 0);
        player.SetWeaponOwn(earned);
        // Without a row the gain screen is left out, but the weapon is already owned.
        if (const corvane::WeaponDefine* row = RowOf(earned)) {
            if (AdRewardPanelGainWeapon* gain = gainWeapon.Get()) {
                gain->ShowWeapon(*row);
                IsOpenUnlockView = true;
                ShowCarousel(false);
            }
        }
        GMSExt::LogWeaponPurchase(earned);
        PickEarning();
        CoolDown();
        BuildCarousel();
        if (ScrollView3DUtil* s = ScrollViewUtil.Get()) s->SetIndex(0);
    } else {
        // Rereads the view just stored; the carousel stays as it is, since the weapon being earned
        // is the same.
        PickEarning();
        IsCountDown = false;
        SetActive(btnAdCd, true);
        // A page with another weapon keeps its 0 views.
        if (curWeaponId == curAdWeaponId) ShowViews(curAdRewardCount, sumAdRewardCount);
    }
    // The gap clock starts again at its full value, but only when no cool-down is running, as that
    // already blocks the ad button.
    if (!IsCountDown) {
        UIManager::AdRewardTime = UIManager::AdRewardCountDown;
        UIManager::IsAdRewardCd = true;
    }
    // Paid for each view, whether or not it completed a weapon.
    player.SetDollars(player.dollars() + UIManager::AdRewardDollars);
    SetText(dollarText, Global::CurrencyScaleConversion(player.dollars()));
    if (km::GameObject* root = flyDollarRoot.Get()) {
        if (km::GameObject* start = flyStart.Get())
            root->GetTransform().SetPosition(start->GetTransform().GetPosition());
        root->SetActive(true);
    }
}

// Only brings the carousel and arrows back; the gain screen hides through its own button. The
// cleared flag keeps a later BuildCarousel from hiding them again.
void AdRewardPanel::OnCloseGain() {
    IsOpenUnlockView = false;
    ShowCarousel(true);
}

// Closing loses no progress: views and the cool-down's start are in preferences, and the next
// OnShow works out the time left.
void AdRewardPanel::OnClickBack() {
    UIManager::onAdRewardToComplete = nullptr;
    for (auto& [index, model] : DicWeaponModel)
        km::GameObject::Destroy(model.Get());
    DicWeaponModel.clear();
    SetActive(flyDollarRoot, false);
    // The carousel is no child of the panel, so destroying the panel would leave it in the scene.
    km::GameObject::Destroy(Scrol3DContainer.Get());
    km::GameObject::Destroy(GetGameObject());
    // In the menu scene every opener destroyed the menu root first: build it again.
    if (Game::InMenuScene()) Game::OpenMenuRoot();
}

// Registers the widget handles and two operations by name. The run state, such as curAdWeaponId,
// stays out of the list because OnShow sets it.
KM_COMPONENT(
    AdRewardPanel, "AdRewardPanel", km::Field("btnAd", &AdRewardPanel::btnAd),
    km::Field("btnLoading", &AdRewardPanel::btnLoading), km::Field("btnBack", &AdRewardPanel::btnBack),
    km::Field("btnTip", &AdRewardPanel::btnTip), km::Field("btn_close", &AdRewardPanel::btn_close),
    km::Field("btnLeft", &AdRewardPanel::btnLeft), km::Field("btnRight", &AdRewardPanel::btnRight),
    km::Field("btnLock", &AdRewardPanel::btnLock), km::Field("btnCountDown", &AdRewardPanel::btnCountDown),
    km::Field("countDownText", &AdRewardPanel::countDownText), km::Field("btnAdCd", &AdRewardPanel::btnAdCd),
    km::Field("adCdText", &AdRewardPanel::adCdText), km::Field("dollarText", &AdRewardPanel::dollarText),
    km::Field("weaponName", &AdRewardPanel::weaponName),
    km::Field("weaponLevel", &AdRewardPanel::weaponLevel),
    km::Field("progressText", &AdRewardPanel::progressText),
    km::Field("progressBar", &AdRewardPanel::progressBar),
    km::Field("progressNodes", &AdRewardPanel::progressNodes), km::Field("tipBox", &AdRewardPanel::tipBox),
    km::Field("tipPageRifle", &AdRewardPanel::tipPageRifle),
    km::Field("tipPageShotgun", &AdRewardPanel::tipPageShotgun),
    km::Field("prepareText", &AdRewardPanel::prepareText),
    km::Field("bulletSpeedText", &AdRewardPanel::bulletSpeedText),
    km::Field("magnifyText", &AdRewardPanel::magnifyText),
    km::Field("capacityText", &AdRewardPanel::capacityText),
    km::Field("rangeText", &AdRewardPanel::rangeText), km::Field("titleText", &AdRewardPanel::titleText),
    km::Field("subTitleText", &AdRewardPanel::subTitleText),
    km::Field("flyDollarRoot", &AdRewardPanel::flyDollarRoot),
    km::Field("flyStart", &AdRewardPanel::flyStart), km::Field("flyEnd", &AdRewardPanel::flyEnd),
    km::Field("weaponUI", &AdRewardPanel::weaponUI), km::Field("gainWeapon", &AdRewardPanel::gainWeapon),
    km::Op("OnPlayAd", &AdRewardPanel::OnPlayAd), km::Op("OnClickBack", &AdRewardPanel::OnClickBack));
