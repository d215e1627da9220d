/*
 * Runs the battle result screen, from the win or lose presentation to the prompt for the next
 * level. Awake copies the played and best levels, which showWinOrLose needs, so it has to run
 * first. A win prepares the first-clear reward, places the progress slider and then schedules the
 * slider step and the reward presentation; isUnlock carries the outcome of the preparation to the
 * slider step. The buttons then leave the screen, retry through the stored callback or go through
 * LevelSwitch, whose delayed prompt outlives the screen.
 */
#include "battle/screens/WinOrLosePanel.h"

#include <string>
#include <utility>
#include <vector>

#include "battle/time/CountdownSettlement.h"
#include "data/TableData.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/anim/CutClip.h"
#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "frame/async/CorvaneGame.h"
#include "frame/core/Core.h"
#include "frame/mvc/OrvexFacade.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "frame/util/UtilitySources.h"
#include "menu/GameView.h"
#include "menu/PhysicalContrl.h"
#include "menu/entry/EnterViewPanel.h"
#include "menu/rating/ToEvaluate.h"
#include "rewards/SuggestToBuyInfo.h"
#include "services/ads/AdManager.h"
#include "ui/UIManager.h"
#include "ui/widgets/HandleSteps.h"
#include "weapons/GivingWeaponsPanel.h"
#include "weapons/unlock/UnlockPanel3D.h"
#include "weapons/unlock/UnlockProgressInfo.h"

using Qel::Sound::SoundEnum;
using Qel::Sound::SoundManager;

namespace {

constexpr int32_t kTimeLimited = 1;  // ChallengeData ConstraintType Time
constexpr float kWinMusicDelay = 1.0f;
constexpr float kFailMusicDelay = 1.5f;
constexpr int32_t kParachuteLevel = 15;
constexpr int32_t kParachutesShownAtMost = 5;  // shown while today's count is at most this
constexpr float kParachuteSpeed = 0.2f;
constexpr float kJumpSpeed = 10000.0f;
constexpr float kStepSpeed = 0.2f;
// One level takes up seven frames of the slider's clip; SliderStep computes its range from this.
constexpr int32_t kStepFrames = 7;
constexpr float kEnterMapSpeed = 0.7f;
// Subtypes of currency rewards. In a weapon reward the same subType field holds the weapon id
// instead.
constexpr int32_t kDollarsSubType = 1;
constexpr int32_t kDiamondsSubType = 2;

Qel::Data::PlayerProxy* Proxy() {
    return QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
}

corvane::TableData* Tables() {
    return DataManager::Instance().csvData.get();
}

// Reads the proxy at each call, unlike the member MaxLevel, which keeps the value from Awake.
// Without a proxy the best level is 0.
int32_t BestLevel() {
    Qel::Data::PlayerProxy* proxy = Proxy();
    return proxy ? proxy->maxlevel() : 0;
}

const corvane::ChallengeDataDefine* Challenge(int32_t id) {
    corvane::TableData* tables = Tables();
    return tables ? tables->GetChallengeDataByID(id) : nullptr;
}

// A missing table or level row gives an empty list, which RewardPending treats as no reward.
std::vector<RewardedItem> RewardList(int32_t level) {
    corvane::TableData* tables = Tables();
    const corvane::LevelDefine* row = tables ? tables->GetLevelByID(level) : nullptr;
    return row ? RewardedItem::GetRewardedItem(row->rewardedItems) : std::vector<RewardedItem>{};
}

// Both overloads skip an empty handle, so a template may leave a button or label unset.
void Show(const km::Handle<km::GameObject>& obj, bool on) {
    if (km::GameObject* o = obj.Get()) o->SetActive(on);
}

void Show(const km::Handle<km::Button>& button, bool on) {
    if (km::Button* b = button.Get()) b->GetGameObject()->SetActive(on);
}

// The gift panel with its level and either the currency gift (weaponId 0) or a weapon gift.
void OpenGift(int32_t level, int32_t weaponId, bool isFree) {
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::GiveGiftsPanel));
    GivingWeaponsPanel* panel = obj ? obj->GetComponent<GivingWeaponsPanel>() : nullptr;
    if (!panel) return;
    // Stored before either give call, so that the panel already has its level when the gift is set
    // up.
    panel->level = level;
    if (weaponId == 0) {
        panel->isWeapon = false;
        panel->OnGiveCurrency();
    } else {
        panel->OnGiveWeapon(weaponId, isFree);
    }
}

// Holds only on the way from level 6 to level 7: the target row is 7 and the best level is exactly
// 6. Once the "AlreadyReceived" key exists, the gift is not offered again.
bool FirstCurrencyGift(int32_t rowId) {
    return rowId == 7 && BestLevel() == 6 && !km::Preferences::Instance().HasKey("AlreadyReceived");
}

// The level entry panel of level `level`; a passed time level hands on to the next row.
void OpenEntryPanel(int32_t level) {
    const corvane::ChallengeDataDefine* row = Challenge(level);
    // Moves on by one row at most: if level 12 is a passed time level, row 13 is taken even if
    // that is a time level too.
    if (row && BestLevel() >= row->ID && row->ConstraintType == kTimeLimited) row = Challenge(level + 1);
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::LeveLEnterInfo));
    EnterViewPanel* panel = obj ? obj->GetComponent<EnterViewPanel>() : nullptr;
    if (!panel) return;
    StageWrapperData wrapper;
    wrapper.challengeData = row;
    // Without a row the panel still gets the requested level as its stage id, and challengeData
    // stays null.
    wrapper.stageID = row ? row->ID : level;
    panel->showEnterView(wrapper, &WinOrLosePanel::worker);
}

void RatingStep(int32_t level, int32_t rowId) {
    const corvane::Player& player = corvane::Player::instance();
    // The gift checks are repeated here because NextLevelPrompt tests for the rating level before
    // its own gift checks; without them the rating prompt would take the place of a gift due on
    // the same level.
    if (FirstCurrencyGift(rowId)) {
        OpenGift(level, 0, false);
    } else if (rowId == 25 && !player.IsOwnWeapon(16)) {
        OpenGift(level, 16, false);
    } else {
        km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::EvaluationOfPromptNew));
        if (ToEvaluate* prompt = obj ? obj->GetComponent<ToEvaluate>() : nullptr) prompt->level = level;
    }
}

}  // namespace

void WinOrLosePanel::Awake() {
    if (km::ClipPlayer* own = GetGameObject()->GetComponent<km::ClipPlayer>())
        animation = own->GetHandleAs<km::ClipPlayer>();
    // The canvas changes camera only if an object named "CameraShop" with a camera is found;
    // otherwise it keeps its own.
    if (km::Canvas* canvas = GetGameObject()->GetComponent<km::Canvas>())
        if (km::GameObject* shop = km::GameObject::Find("CameraShop"))
            if (km::Camera* cam = shop->GetComponent<km::Camera>())
                canvas->worldCamera = cam->GetHandleAs<km::Camera>();
    Qel::Data::PlayerProxy* proxy = Proxy();
    // Copies that stay fixed while the screen is open. The win presentation compares them to tell
    // a newly reached level from a replay of an older one.
    currLevel = proxy ? proxy->param().choosenFieldID : 0;
    MaxLevel = proxy ? proxy->maxlevel() : 0;
    if (!Global::isCnVersion())
        for (const km::Handle<km::GameObject>& label : {go_curr_EN, go_next_EN, go_countdown_EN})
            Show(label, true);
}

void WinOrLosePanel::Start() {
    const km::Handle<WinOrLosePanel> me = GetHandleAs<WinOrLosePanel>();
    // Buttons of the win and lose layouts share handlers; EnterLevelOnClick tells the outcomes
    // apart by param_.
    BindClick(btnBack, me, &WinOrLosePanel::BackBtnOnClick);
    BindClick(fail_Home, me, &WinOrLosePanel::BackBtnOnClick);
    BindClick(CurrentLevelBtn, me, &WinOrLosePanel::EnterLevelOnClick);
    BindClick(NextLevelBtn, me, &WinOrLosePanel::EnterLevelOnClick);
    BindClick(nextLevelBtnCountDown, me, &WinOrLosePanel::EnterLevelOnClick);
    BindClick(replay_Win, me, &WinOrLosePanel::ReplayOnClick);
    BindClick(btnReward, me, &WinOrLosePanel::OnClickReward);
    const corvane::ChallengeDataDefine* row = Challenge(currLevel);
    // After a time level, the countdown button takes the place of both the next and the replay
    // button.
    if (row && row->ConstraintType == kTimeLimited) {
        Show(NextLevelBtn, false);
        Show(replay_Win, false);
        Show(nextLevelBtnCountDown, true);
    }
    SetCurrency();
}

void WinOrLosePanel::OnDestroy() {
    // Releases the retry callback and its captures before the covered screen is looked up.
    doJob = nullptr;
    km::Transform* parent = GetGameObject()->GetTransform().GetParent();
    if (!parent || parent->GetChildCount() == 0) return;
    km::GameObject* under = parent->GetChild(0)->GetGameObject();
    km::ClipPlayer* ani = under ? under->GetComponent<km::ClipPlayer>() : nullptr;
    // If the clip cannot be started, its speed is left alone.
    if (!ani || !ani->Play(kEnterMapAni)) return;
    if (km::AnimationState* s = ani->GetState(kEnterMapAni)) s->SetSpeed(kEnterMapSpeed);
}

void WinOrLosePanel::showWinOrLose(const Qel::Data::PlayerShootParam& param, std::function<void()> tryMore) {
    param_ = param;
    // An outcome that is neither Lose nor Win plays nothing and only stores the callback.
    if (param_.winLose == WinOrLose::Lose) {
        if (km::Text* t = txtScoreFail.Get()) t->SetText(std::to_string(param_.score));
        PlayMusic(false);
        if (km::ClipPlayer* a = animation.Get()) a->Play(kFailAni);
    } else if (param_.winLose == WinOrLose::Win) {
        PlayMusic(true);
        PlayParachuteAni(currLevel);
        // Has to come before the delayed steps below: SliderStep reads isUnlock, and
        // PresentFirstClear uses the reward type and sums prepared here.
        SetupFirstClear();
        // Clearing level 9 with a best level of 9 places the slider at 9, and SliderStep then
        // plays that step. Replaying level 5 with a best level of 9 places it at 10, with no step
        // to play.
        ShowSlider(currLevel == MaxLevel ? currLevel : MaxLevel + 1);
        if (km::ClipPlayer* a = winAni.Get()) a->Play(kWinAni);
        const km::Handle<WinOrLosePanel> me = GetHandleAs<WinOrLosePanel>();
        // The handle is resolved when the delay ends, so the step is dropped if the screen is gone
        // by then.
        km::Tweens::DelayedCall(GetGameObject(), kSliderStepDelay, [me] {
            if (WinOrLosePanel* p = me.Get()) p->SliderStep();
        });
        km::Tweens::DelayedCall(GetGameObject(), kPresentDelay, [me] {
            if (WinOrLosePanel* p = me.Get()) p->PresentFirstClear();
        });
    }
    doJob = std::move(tryMore);
}

void WinOrLosePanel::PlayMusic(bool win) {
    SoundManager::Instance().PlaySoundfx(win ? SoundEnum::SE_CLASSIC_RESULT_WIN : SoundEnum::SE_RESULT_LOSE,
                                         false);
    // The music follows even when the screen is already gone.
    km::Tweens::DelayedCall(win ? kWinMusicDelay : kFailMusicDelay, [] {
        SoundManager::Instance().PlayBGM(static_cast<int>(SoundEnum::BGM_LOBBY), true);
    });
}

void WinOrLosePanel::PlayParachuteAni(int32_t level) {
    // Hidden first, so that each early return below leaves the reward button off.
    Show(btnReward, false);
    if (level < kParachuteLevel || !AdManager::HasLoadedRewardedAd()) return;
    const int32_t count = UIManager::RewardExhibitionCount();
    if (count > kParachutesShownAtMost) return;
    // The first clear of level 15 skips the digit rule and the draw, but still needs a loaded ad
    // and a count within the limit.
    const bool sure = level == kParachuteLevel && BestLevel() == kParachuteLevel;
    if (!sure) {
        // Levels ending in 6 or 0, such as 16 and 20, do not show the parachute unless the case is
        // sure.
        const int32_t digit = level % 10;
        if (digit == 6 || digit == 0) return;
        // Passes only for draws from 1 to 2.5. With an even spread that is 1.5 / 9.01, or about
        // one time in six.
        if (corvane::UtilitySources::Range(1.0f, 10.01f) > 2.5f) return;
    }
    // Counted when the offer is shown, whether or not the player takes it.
    UIManager::RewardExhibitionCount(count + 1);
    Show(btnReward, true);
    if (km::ClipPlayer* a = animation.Get()) {
        a->Play(kParachuteAni);
        if (km::AnimationState* s = a->GetState(kParachuteAni)) s->SetSpeed(kParachuteSpeed);
    }
}

// A gain count of 0 marks the reward as not yet given. PresentFirstClear sets it to 1, so a replay
// of the level finds nothing pending.
bool WinOrLosePanel::RewardPending() const {
    return corvane::Player::instance().GetLevelRewardGainCount(currLevel) == 0 &&
           !RewardList(currLevel).empty();
}

void WinOrLosePanel::SetupFirstClear() {
    if (!RewardPending()) return;
    const std::vector<RewardedItem> items = RewardList(currLevel);
    // The first item decides the type for the whole list, so a row must not mix currency and
    // weapons. RewardPending has already ruled out an empty list.
    if (items.front().type == RewardedItemType::CurrencyItem) {
        itemType = RewardedItemType::CurrencyItem;
        dollarsReward = 0;
        diamondReward = 0;
        // Items of the same subtype add up: 100 and 50 dollars with 5 diamonds give 150 and 5. An
        // unknown subtype is logged and left out.
        for (const RewardedItem& item : items) {
            if (item.subType == kDollarsSubType)
                dollarsReward += item.num;
            else if (item.subType == kDiamondsSubType)
                diamondReward += item.num;
            else
                km::Log::Info("can not found this type of reward");
        }
    } else {
        itemType = RewardedItemType::WeaponItem;
        std::vector<int32_t> weapons;
        // Weapons that are earned through ads are left out of the unlock display.
        for (const RewardedItem& item : items)
            if (!UIManager::IsAdRewardWeapon(item.subType)) weapons.push_back(item.subType);
        if (UnlockPanel3D* unlock = unlockPanel3D.Get()) unlock->BatchActive(weapons);
    }
    isUnlock = true;
    // The three buttons stay hidden until the last step of PresentFirstClear shows them again.
    SetRewardButtons(false);
}

void WinOrLosePanel::SetRewardButtons(bool shown) {
    Show(replay_Win, shown);
    Show(NextLevelBtn, shown);
    Show(btnBack, shown);
}

void WinOrLosePanel::PresentFirstClear() {
    // Nothing has marked the reward as given since SetupFirstClear, so a first clear still passes
    // here.
    if (!RewardPending()) return;
    float x = 0.0f;
    // Levels up to 20 open the cover on the first slider, 21 to 80 the cover on the second, and
    // higher ones the box on the second.
    if (currLevel <= 20) {
        if (UnlockProgressInfo* s = sliderOne.Get()) x = s->PlayAni(TreasureBoxAni::CoverOpen);
    } else if (UnlockProgressInfo* s = sliderSecond.Get()) {
        x = s->PlayAni(currLevel <= 80 ? TreasureBoxAni::CoverOpen : TreasureBoxAni::BoxOpen);
    }
    km::GameObject* self = GetGameObject();
    // The value from PlayAni times the rest: with x = 3 the box sound comes after 1 s, the second
    // sound after 1.5 s and the reward after 3.1 s. Without a slider x stays 0 and the reward
    // follows after 0.1 s.
    km::Tweens::DelayedCall(self, x / 3.0f,
                            [] { SoundManager::Instance().PlaySoundfx(SoundEnum::SE_OPEN_BOX, false); });
    km::Tweens::DelayedCall(
        self, x / 2.0f, [] { SoundManager::Instance().PlaySoundfx(SoundEnum::SE_MISSION_BRONZE, false); });
    const km::Handle<WinOrLosePanel> me = GetHandleAs<WinOrLosePanel>();
    km::Tweens::DelayedCall(self, x + 0.1f, [me] {
        WinOrLosePanel* p = me.Get();
        if (!p) return;
        if (UnlockPanel3D* unlock = p->unlockPanel3D.Get()) {
            unlock->GetGameObject()->SetActive(true);
            if (p->itemType == RewardedItemType::CurrencyItem)
                unlock->RewardCurrency(p->dollarsReward, p->diamondReward);
            else
                unlock->PopupAni();
        }
        // Outside the unlock panel check, so the buttons come back even when that panel is absent.
        corvane::Player::instance().SetLevelRewardGainCount(p->currLevel, 1);
        p->SetRewardButtons(true);
    });
}

void WinOrLosePanel::ShowSlider(int32_t level) {
    UnlockProgressInfo* slider = level > 20 ? sliderSecond.Get() : sliderOne.Get();
    if (!slider) return;
    const int32_t endFrame = slider->SetButtonInfo(level);
    km::ClipPlayer* ani = slider->GetGameObject()->GetComponent<km::ClipPlayer>();
    if (!ani) return;
    sliderAnimation = ani->GetHandleAs<km::ClipPlayer>();
    // The cut runs from frame 0 to the frame for this level. At speed 10000 it reaches its end
    // almost at once, so the slider appears already in position.
    if (km::AnimationState* jump = km::AddCutClip(*ani, ani->GetClip(), kJumpClip, 0, endFrame)) {
        ani->Play(kJumpClip);
        jump->SetSpeed(kJumpSpeed);
    }
    slider->GetGameObject()->SetActive(true);
}

void WinOrLosePanel::SliderStep() {
    km::ClipPlayer* ani = sliderAnimation.Get();
    // Only a level equal to the best one gets a step; for a replay ShowSlider has already placed
    // the slider one past the best level.
    if (currLevel == MaxLevel && ani) {
        // The slider restarts every 10 levels up to 20 and every 20 levels after that. A remainder
        // of 0 means the last step, not the first: level 7 plays frames 42 to 49, level 20 frames
        // 63 to 70, level 33 frames 84 to 91 and level 40 frames 133 to 140.
        const int32_t a = currLevel <= 20 ? 10 : 20;
        const int32_t n = kStepFrames * (currLevel % a == 0 ? a : currLevel % a);
        if (km::AnimationState* step = km::AddCutClip(*ani, ani->GetClip(), kStepClip, n - kStepFrames, n)) {
            step->SetSpeed(kStepSpeed);
            ani->Play(kStepClip);
        }
    }
    // With a first-clear reward to present, the purchase tips are skipped so that the two do not
    // compete.
    if (isUnlock) return;
    const km::Handle<WinOrLosePanel> me = GetHandleAs<WinOrLosePanel>();
    km::Tweens::DelayedCall(GetGameObject(), kTipsDelay, [me] {
        if (WinOrLosePanel* p = me.Get()) p->ShowPurchaseTips();
    });
}

// Also registered as an Op, so the balances can be refreshed by name after they change.
void WinOrLosePanel::SetCurrency() {
    const corvane::Player& player = corvane::Player::instance();
    if (km::Text* t = CoinTxt.Get()) t->SetText(Global::CurrencyScaleConversion(player.dollars()));
    if (km::Text* t = diamondTxt.Get()) t->SetText(Global::CurrencyScaleConversion(player.diamonds()));
}

void WinOrLosePanel::ShowPurchaseTips() {
    if (SuggestToBuyInfo* s = suggestToBuy.Get()) s->ExhibitionPurchasable();
}

void WinOrLosePanel::SetScrollViewActive(bool able) {
    if (UnlockPanel3D* unlock = unlockPanel3D.Get()) unlock->SetscrollView3DActive(able);
}

bool WinOrLosePanel::getWeaponState(int32_t weaponId) const {
    corvane::TableData* tables = Tables();
    const corvane::WeaponDefine* row = tables ? tables->GetWeaponByid(weaponId) : nullptr;
    // Only the presence of a key with the weapon's name counts, not its value. An unknown id gives
    // false.
    return row && km::Preferences::Instance().HasKey(row->name);
}

int32_t WinOrLosePanel::CalculateStartFram(int32_t vaule, int32_t level) {
    // A vaule of 0 would make the modulo undefined, so level is used as it is. The result counts
    // from 0 within a group: (10, 13) gives 2, (10, 20) gives 9 and (0, 7) gives 6.
    const int32_t r = vaule == 0 ? level : level % vaule;
    return (r == 0 ? vaule : r) - 1;
}

void WinOrLosePanel::worker(const StageWrapperData& wrapperData) {
    // The same start as the rating prompt's: ENTER_LEVEL_CS without a row, else the guarded load.
    ToEvaluate::worker(wrapperData);
}

void WinOrLosePanel::ShowParentContent() {
    km::Transform* parent = GetGameObject()->GetTransform().GetParent();
    if (parent && parent->GetChildCount() > 0) parent->GetChild(0)->GetGameObject()->SetActive(true);
}

void WinOrLosePanel::BackBtnOnClick() {
    // While isUnlockWeapon is set, the button closes only the unlock panel and this screen stays
    // open.
    if (isUnlockWeapon) {
        if (UnlockPanel3D* unlock = unlockPanel3D.Get()) km::GameObject::Destroy(unlock->GetGameObject());
        return;
    }
    // The covered screen is shown before this one goes, so OnDestroy finds it active when it
    // starts the entry animation.
    ShowParentContent();
    GetGameObject()->SetActive(false);
    km::GameObject::Destroy(GetGameObject());
    OrvexFacade::Instance().SendNotification("ready");
}

void WinOrLosePanel::EnterLevelOnClick() {
    ShowParentContent();
    if (param_.winLose == WinOrLose::Win) {
        LevelSwitch(currLevel + 1);
    } else if (PhysicalContrl::physicalVaule() <= 0) {
        LevelSwitch(currLevel);
    } else if (doJob) {
        doJob();
    }
}

void WinOrLosePanel::ReplayOnClick() {
    ShowParentContent();
    // Replays only after a win; a loss retries through EnterLevelOnClick.
    if (param_.winLose == WinOrLose::Win && doJob) doJob();
}

void WinOrLosePanel::OnClickReward() {
    CountdownSettlement* s = settle.Get();
    // Hidden even without a settlement panel, so the reward can be claimed only once.
    Show(btnReward, false);
    if (!s) return;
    s->GetGameObject()->SetActive(true);
    s->isWinPanel = true;
    // The back reference and the win flag are in place before the currency is worked out and the
    // entry animation starts.
    s->winOrLose = GetHandleAs<WinOrLosePanel>();
    s->ThreeStarCurrency(currLevel);
    s->PalyEnterAni();
}

void WinOrLosePanel::LevelSwitch(int32_t level) {
    Global::currLevel(level);
    // The prompt can be scheduled before this screen is destroyed because its delayed call
    // captures only two integers and nothing of the screen.
    NextLevelPrompt(level);
    GetGameObject()->SetActive(false);
    km::GameObject::Destroy(GetGameObject());
    OrvexFacade::Instance().SendNotification("ready");
}

void WinOrLosePanel::NextLevelPrompt(int32_t level) {
    corvane::TableData* tables = Tables();
    const int32_t rows = tables ? static_cast<int32_t>(tables->ChallengeData.size()) : 0;
    // Keeps the step past the final level inside the table: with 60 rows, level 60 becomes 59.
    if (level >= rows) level = rows - 1;
    const corvane::ChallengeDataDefine* row = Challenge(level);
    const int32_t rowId = row ? row->ID : level;
    // Drops a prompt that is still waiting, so that two quick switches do not open two panels.
    UIManager::CancelCurrCoroutine();
    UIManager::cor = corvane::Game::DelayedCall(
        [level, rowId] {
            const corvane::Player& player = corvane::Player::instance();
            // The Chinese version on Android has its own branch, which does not lead to the rating
            // step. In both branches gifts for rows 25 and 38 are offered only while the weapon is
            // not owned, and the entry panel is the fallback.
            if (Global::isCnVersion() && km::Application::OnAndroid()) {
                if (FirstCurrencyGift(rowId))
                    OpenGift(level, 0, false);
                else if (rowId == 25 && !player.IsOwnWeapon(16))
                    OpenGift(level, 16, true);
                else if (rowId == 38 && !player.IsOwnWeapon(2))
                    OpenGift(level, 2, true);
                else
                    OpenEntryPanel(level);
            } else if (rowId == Global::assessmentLevel()) {
                RatingStep(level, rowId);
            } else if (rowId == 25 && !player.IsOwnWeapon(16)) {
                OpenGift(level, 16, true);
            } else if (rowId == 38 && !player.IsOwnWeapon(2)) {
                OpenGift(level, 2, true);
            } else {
                OpenEntryPanel(level);
            }
            UIManager::CancelCurrCoroutine();
        },
        kPromptDelay);
}

// Templates fill these members by the quoted names, so the strings must stay as they are when a
// member is renamed.
KM_COMPONENT(WinOrLosePanel, "WinOrLosePanel", km::Field("animation", &WinOrLosePanel::animation),
             km::Field("txtScoreFail", &WinOrLosePanel::txtScoreFail),
             km::Field("replay_Win", &WinOrLosePanel::replay_Win),
             km::Field("CurrentLevelBtn", &WinOrLosePanel::CurrentLevelBtn),
             km::Field("NextLevelBtn", &WinOrLosePanel::NextLevelBtn),
             km::Field("nextLevelBtnCountDown", &WinOrLosePanel::nextLevelBtnCountDown),
             km::Field("winAni", &WinOrLosePanel::winAni), km::Field("fail_Home", &WinOrLosePanel::fail_Home),
             km::Field("unlockPanel3D", &WinOrLosePanel::unlockPanel3D),
             km::Field("view", &WinOrLosePanel::view), km::Field("sliderOne", &WinOrLosePanel::sliderOne),
             km::Field("sliderSecond", &WinOrLosePanel::sliderSecond),
             km::Field("btnBack", &WinOrLosePanel::btnBack),
             km::Field("go_curr_EN", &WinOrLosePanel::go_curr_EN),
             km::Field("go_next_EN", &WinOrLosePanel::go_next_EN),
             km::Field("go_countdown_EN", &WinOrLosePanel::go_countdown_EN),
             km::Field("btnReward", &WinOrLosePanel::btnReward), km::Field("settle", &WinOrLosePanel::settle),
             km::Field("suggestToBuy", &WinOrLosePanel::suggestToBuy),
             km::Field("diamondTxt", &WinOrLosePanel::diamondTxt),
             km::Field("CoinTxt", &WinOrLosePanel::CoinTxt),
             km::Op("SetCurrency", &WinOrLosePanel::SetCurrency),
             km::Op("ShowPurchaseTips", &WinOrLosePanel::ShowPurchaseTips));
