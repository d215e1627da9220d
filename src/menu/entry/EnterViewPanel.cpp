/*
 * Shows a chosen level's entry and turns the panel's buttons into a lottery roll, a close or a
 * start. Showing an entry looks up a stored lottery result first, because the entrance step reads
 * isHasTrial to set up Play and the roller. The entry and its loader stay in the panel, and
 * OnClickPlay later picks its route by whether a loader was given. A watched roll ad sets the
 * shared IsOpenRollerAD flag, which Play reads and the next panel's Awake clears. The olderForm_
 * flag switches the same methods to EnterViewPanelBak's rules.
 */
#include "menu/entry/EnterViewPanel.h"
#include "menu/entry/EnterViewPanelBak.h"
#include "menu/entry/EntrySteps.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "battle/root/LevelHelper.h"
#include "data/TableData.h"
#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/events/Messenger.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "frame/async/CorvaneGame.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "menu/LevelSelecter.h"
#include "menu/PhysicalContrl.h"
#include "rewards/RandomDrawManager.h"
#include "rewards/RewardRandomInfo.h"
#include "services/ads/AdManager.h"
#include "services/bridge/GMSExt.h"
#include "ui/UIEnum.h"
#include "ui/tips/PurchaseTip.h"
#include "ui/widgets/HandleSteps.h"

namespace {

void SetUsable(const km::Handle<km::Button>& button, bool on) {
    if (km::Button* b = button.Get()) b->interactable = on;
}

// The native size is taken after the sprite is set, since it depends on the picture being shown.
void ShowSprite(const km::Handle<km::Image>& image, const km::SpriteRef& sprite) {
    km::Image* img = image.Get();
    if (!img) return;
    img->SetSprite(sprite);
    img->SetNativeSize();
}

// Can be null when the table data is not there, so callers check the result before using it.
corvane::TableData* Tables() {
    return DataManager::Instance().csvData.get();
}

}  // namespace

EnterViewPanel* EnterViewPanel::OnLevelEnter(int32_t level) {
    Global::currLevel(level);
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::LeveLEnterInfo));
    EnterViewPanel* panel = obj ? obj->GetComponent<EnterViewPanel>() : nullptr;
    if (!panel) return nullptr;
    km::SceneManager::KeepAcrossLoads(obj);
    StageWrapperData entry;
    corvane::TableData* tables = Tables();
    // Without tables, or without a row for the level, challengeData is null and showEnterView
    // takes its stage branch with stageID and stageInsertIndex 0.
    entry.challengeData = tables ? tables->GetChallengeDataByID(level) : nullptr;
    // The null loader is what later sends Play to OnClickEnter instead of OnEnterLevel.
    panel->showEnterView(entry, nullptr);
    if (km::GameObject* controller = km::GameObject::FindWithTag("GameController"))
        obj->GetTransform().SetParent(controller->GetTransform().GetParent(), false);
    // Anchors and local position are relative to the parent, so they are set after the reparenting
    // above; (0,0) to (1,1) ties the panel to its parent's corners.
    if (km::RectTransform* rect = km::GetRectTransform(obj)) {
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
    }
    obj->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    return panel;
}

void EnterViewPanel::Awake() {
    entrysteps::BindButtons(*this);
    // The flag is shared, not per panel: left set, a roll watched on an earlier panel would let
    // this one skip the interstitial.
    if (!olderForm_) AdManager::IsOpenRollerAD() = false;
}

// Fills the panel from one entry. With a row, the row's ID drives everything; without one, stageID
// selects the lottery result and stageInsertIndex stands in for the level number when compared
// with getAwardLevel. mChallengeID is written only in the row branch.
void EnterViewPanel::showEnterView(const StageWrapperData& wrapperData, Loader worker) {
    if (!olderForm_)
        if (km::Image* tip = unlockTip.Get()) tip->SetSprite(Global::isCnVersion() ? lvTip_Cn : lvTip_En);
    int32_t aniLevel = 0;
    if (const corvane::ChallengeDataDefine* row = wrapperData.challengeData) {
        SetActive(StageIcon, false);
        if (km::Text* caption = StageNum.Get()) caption->SetText(fmt::format("STAGE {}", row->ID));
        mChallengeID = row->ID;
        if (olderForm_) {
            if (TargetInfo* info = targetInfo.Get()) info->initScores(&wrapperData);
        } else {
            if (row->ConstraintType == 1)
                if (km::Image* stripe = horizontalStripe.Get()) stripe->SetSprite(horizontalStripeRed);
            CheckTrialWeapon(row->ID);
        }
        // The ratio lives on the shared Player, so it is put back to 1 here; otherwise a bonus
        // from an earlier level would carry into this one.
        corvane::Player::instance().SetShotgunRangeRatio(1.0f);
        SetWeaponType(row->ID);
        aniLevel = row->ID;
    } else {
        CheckTrialWeapon_stage(wrapperData.stageID);
        ShowSprite(weaponType, gatlin);
        if (km::Text* caption = StageNum.Get()) caption->SetText("");
        SetActive(StageIcon, true);
        aniLevel = wrapperData.stageInsertIndex;
    }
    // Has to follow the CheckTrialWeapon calls above, because it reads the isHasTrial they set.
    EnterAniPlay(aniLevel);
    // The entry is copied because the caller's may be a local, as in OnLevelEnter. The copy still
    // holds only a pointer to the row, so the row must outlive the panel.
    wrapperData_ = wrapperData;
    mLoadWoker = std::move(worker);
}

// Looks up the lottery result stored for this level. With none, the roller is set up to exhibit
// the level's prizes; otherwise it shows the result as already won and isHasTrial is set, even if
// the roller itself is gone.
void EnterViewPanel::CheckTrialWeapon(int32_t challengeID) {
    RandomDrawManager* roller = randomManager.Get();
    const int32_t result = RewardRandomInfo::GetRewardItemID(challengeID);
    const LotteryResults type = RewardRandomInfo::GetRewardType(result);
    if (type == LotteryResults::RewardNone) {
        if (roller) roller->SetExhibitionInfo(challengeID);
        return;
    }
    if (roller) roller->OnHaveBeenRewarded(type, result);
    isHasTrial = true;
}

// The counterpart for entries without a row, keyed by stageID instead of the challenge ID.
void EnterViewPanel::CheckTrialWeapon_stage(int32_t stageID) {
    RandomDrawManager* roller = randomManager.Get();
    const int32_t result = RewardRandomInfo::GetRewardItemID_stage(stageID);
    if (RewardRandomInfo::GetRewardType(result) == LotteryResults::RewardNone) {
        if (roller) roller->SetExhibitionInfo_stage(stageID);
        return;
    }
    if (roller) roller->OnHaveBeenRewarded_stage(result);
    isHasTrial = true;
}

void EnterViewPanel::SetWeaponType(int32_t challengeID) {
    // Argument order matters: commonWeapon is the picture for fittedWeapon 0 and sprayer the one
    // for 2.
    entrysteps::ShowWeaponKind(weaponType, challengeID, commonWeapon, sprayer);
}

// Sets the opening state by comparing level with getAwardLevel. With 13, level 12 plays the tip
// and the default clip and returns; level 13 shows Play only if a result is stored; level 14 shows
// Play at once.
void EnterViewPanel::EnterAniPlay(int32_t level) {
    const int32_t award = getAwardLevel;
    const bool unlockHint = !olderForm_;
    if (level < award) {
        if (unlockHint) SetActive(goUnlock, true);
        if (RandomDrawManager* roller = randomManager.Get()) roller->PlayTipAni();
        if (km::ClipPlayer* a = mainAni.Get()) a->Play();
        return;
    }
    if (level == award) {
        if (km::Button* p = btnPlay.Get()) p->GetGameObject()->SetActive(isHasTrial);
        SetUsable(btnAD, false);
        if (unlockHint) SetActive(goUnlock, true);
    } else {
        if (km::Button* p = btnPlay.Get()) p->GetGameObject()->SetActive(true);
        if (unlockHint) SetActive(goUnlock, false);
    }
    if (km::Image* ring = lightCircul.Get())
        km::Tweens::RotateAroundLocal(ring->GetGameObject(), {0.0f, 0.0f, 1.0f}, 360.0f, 5.0).SetLoops(-1);
    if (km::ClipPlayer* a = mainAni.Get()) a->Play(kEnterAni);
    // A stored result is already on display from CheckTrialWeapon, so the roller's entrance is
    // played only when there is none.
    if (!isHasTrial)
        if (RandomDrawManager* roller = randomManager.Get()) roller->PlayEnterAni(level, award);
}

// Chooses between locked hint, free roll and paid roll with the same limits as EnterAniPlay. A row
// entry is judged by its ID, an entry without a row by stageInsertIndex: with award level 13, an
// entry without a row at index 13 has id 0, fails the id tests and still gets the free roll
// through noRow.
void EnterViewPanel::OnClickAd() {
    const int32_t id = mChallengeID;
    const int32_t award = getAwardLevel;
    const bool noRow = wrapperData_ && !wrapperData_->challengeData;
    const int32_t insert = wrapperData_ ? wrapperData_->stageInsertIndex : 0;
    RandomDrawManager* roller = randomManager.Get();
    if ((id > 0 && id < award) || (noRow && insert < award)) {
        if (roller) roller->PlayTipAni();
        return;
    }
    if (id == award || (noRow && insert == award)) {
        // Both buttons are locked before the roll starts, so a second tap cannot start another and
        // Play cannot leave in the middle of it.
        SetUsable(btnAD, false);
        SetUsable(btnPlay, false);
        if (roller) roller->PlayRandomAni();
        return;
    }

    SetUsable(btnPlay, false);
    const km::Handle<EnterViewPanel> me = GetHandleAs<EnterViewPanel>();
    // The older form reports on the ad's answer; this one on every accepted tap.
    const auto report =
        olderForm_ ? RewardedAdButton::Report::EveryResult : RewardedAdButton::Report::Request;
    // The ad is configured anew on each paid tap. The true keeps the lock on success, so Play is
    // not released between the ad's end and the roll.
    entrysteps::SetUpRollerAd(rollerAd_, *this, report, true, [me] {
        EnterViewPanel* p = me.Get();
        if (!p) return;
        // Locking the ad button here, not on the tap, leaves it available for another try when the
        // ad fails.
        SetUsable(p->btnAD, false);
        if (RandomDrawManager* r = p->randomManager.Get()) r->PlayRandomAni();
        if (!p->olderForm_) AdManager::IsOpenRollerAD() = true;
    });
    rollerAd_.Press();
}

void EnterViewPanel::TipOfNoEnoughCoin() {
    RewardedAdButton::ShowPurchaseTip(NoEnoughCoin);
}

void EnterViewPanel::CloseSelf() {
    entrysteps::CloseAfterClip(GetGameObject(), mainAni, kDisappearAni);
}

// When the stamina check fails it has already destroyed the panel, so the loader must not run and
// callers must resolve their handle again before using the panel.
void EnterViewPanel::OnEnterLevel() {
    if (entrysteps::StaminaExhausted(GetGameObject())) return;
    if (wrapperData_ && mLoadWoker) mLoadWoker(*wrapperData_);
}

void EnterViewPanel::OnClickPlay() {
    if (olderForm_) {
        // The older form loads, opens the battle screen and stays open; no gate, no lock.
        OnEnterLevel();
        km::Messenger::Broadcast(kUiOpen, UIEnum(UIEnum::Battle));
        if (mChallengeID > 0) GMSExt::LogLevelStart(mChallengeID);
        return;
    }
    // One press per panel: the gate answers a little later, and a second tap would enter twice.
    km::Button* playButton = btnPlay.Get();
    // The button's interactable flag doubles as the pressed marker, so no separate field is
    // needed.
    if (playButton && !playButton->interactable) return;
    SetUsable(btnPlay, false);
    const km::Handle<EnterViewPanel> me = GetHandleAs<EnterViewPanel>();
    // Shared by the direct route and the ad gate. It captures a handle because the panel may be
    // gone by the time the gate answers.
    const auto enter = [me] {
        EnterViewPanel* p = me.Get();
        if (!p) return;
        if (p->mLoadWoker) {
            // An opener with a loader starts its level itself; the panel only closes.
            p->OnEnterLevel();
            // Resolved again because OnEnterLevel may have destroyed the panel on empty stamina,
            // or the loader may have.
            if ((p = me.Get())) km::GameObject::Destroy(p->GetGameObject());
            return;
        }
        p->OnClickEnter();
    };
    if (AdManager::IsOpenRollerAD()) {
        enter();
        return;
    }
    AdManager::TryPlayInterstitialAd(enter, InterstitialAdType::LEVEL_BEGIN);
}

void EnterViewPanel::OnClickEnter() {
    LevelSelecter::HidLevelSelecter();
    LevelHelper::ShowPlayer();
    // Entries without a row leave mChallengeID at 0 and log no level start.
    if (mChallengeID > 0) GMSExt::LogLevelStart(mChallengeID);
    // Destroying the panel comes last, since the line above still reads its fields.
    km::GameObject::Destroy(GetGameObject());
}

void EnterViewPanel::OnPlayBoxOpenAni() {
    entrysteps::PlayBoxOpenClip(GetGameObject(), ani);
}

// Changes the weapon in use only if a candidate passes; a missing row, table or level, or no
// candidate with enough bullets, leaves it as it was.
void EnterViewPanel::EquipBestWeapon(const StageWrapperData& e) {
    const corvane::ChallengeDataDefine* row = e.challengeData;
    corvane::TableData* tables = Tables();
    if (!row || !tables) return;
    const int32_t won = RewardRandomInfo::GetRewardItemID(row->ID);
    if (RewardRandomInfo::GetRewardType(won) == LotteryResults::RewardWeapon) return;
    const corvane::LevelDefine* level = tables->GetLevelByID(row->ID);
    if (!level) return;
    corvane::Player& player = corvane::Player::instance();
    const int32_t t = level->fittedWeapon;
    const int32_t u = player.GetWeaponInUse(t);
    // Kind 2 goes on only while weapon 61 is in use and kind 0 only while 81 is, so a weapon the
    // player picked is kept. Other kinds are not held back here.
    if ((t == 2 && u != 61) || (t == 0 && u != 81)) return;
    std::vector<const corvane::WeaponDefine*> candidates;
    for (const corvane::WeaponDefine& w : tables->Weapon)
        if (w.isCommon > 0 && w.weaponType == t && player.IsWeaponOwn(w.id)) candidates.push_back(&w);
    // Highest orderNum first, with ties in table order. For orderNum 3, 5, 5 with 10, 2 and 6
    // bullets, the first 5 is passed over for having fewer than 4 and the second is equipped.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto* a, const auto* b) { return a->orderNum > b->orderNum; });
    for (const corvane::WeaponDefine* w : candidates) {
        if (player.GetWeaponBulletCount(w->id) >= 4) {
            player.SetWeaponInUse(w->id);
            return;
        }
    }
}

// The body runs after the base's default of 13 is in place, so 500 replaces it.
EnterViewPanelBak::EnterViewPanelBak() : EnterViewPanel(true) {
    getAwardLevel = 500;
}

namespace {

// Both forms have the same fields and operations.
template <class Panel>
bool RegisterEntryPanel(const char* name) {
    // The member pointers name EnterViewPanel for both forms; this works because EnterViewPanelBak
    // derives from it and adds no fields.
    return km::ComponentRegistry::Register<Panel>(
        name, km::Field("StageNum", &EnterViewPanel::StageNum),
        km::Field("btnClose", &EnterViewPanel::btnClose), km::Field("btnPlay", &EnterViewPanel::btnPlay),
        km::Field("loading", &EnterViewPanel::loading), km::Field("play", &EnterViewPanel::play),
        km::Field("lightCircul", &EnterViewPanel::lightCircul),
        km::Field("mainAni", &EnterViewPanel::mainAni), km::Field("ani", &EnterViewPanel::ani),
        km::Field("btnAD", &EnterViewPanel::btnAD),
        km::Field("getAwardLevel", &EnterViewPanel::getAwardLevel),
        km::Field("weaponType", &EnterViewPanel::weaponType), km::Field("sprayer", &EnterViewPanel::sprayer),
        km::Field("commonWeapon", &EnterViewPanel::commonWeapon),
        km::Field("gatlin", &EnterViewPanel::gatlin),
        km::Field("horizontalStripe", &EnterViewPanel::horizontalStripe),
        km::Field("horizontalStripeRed", &EnterViewPanel::horizontalStripeRed),
        km::Field("randomManager", &EnterViewPanel::randomManager),
        km::Field("goUnlock", &EnterViewPanel::goUnlock), km::Field("unlockTip", &EnterViewPanel::unlockTip),
        km::Field("lvTip_Cn", &EnterViewPanel::lvTip_Cn), km::Field("lvTip_En", &EnterViewPanel::lvTip_En),
        km::Field("StageIcon", &EnterViewPanel::StageIcon),
        km::Field("targetInfo", &EnterViewPanel::targetInfo), km::Op("CloseSelf", &EnterViewPanel::CloseSelf),
        km::Op("OnClickAd", &EnterViewPanel::OnClickAd), km::Op("OnClickPlay", &EnterViewPanel::OnClickPlay));
}

// Initialising these constants performs the registration during static initialisation; nothing
// reads the values, hence maybe_unused.
[[maybe_unused]] const bool kEnterViewPanelRegistered = RegisterEntryPanel<EnterViewPanel>("EnterViewPanel");
[[maybe_unused]] const bool kEnterViewPanelBakRegistered =
    RegisterEntryPanel<EnterViewPanelBak>("EnterViewPanelBak");

}  // namespace
