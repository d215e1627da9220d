/*
 * Keeps one overlay in static state and drives it through two cycles: the cover over a field load,
 * and the return from a battle. FadeIn locks the buttons and sets covered_; FadeOut clears it,
 * seats the carousel and unlocks them; while uncovered, Update recomputes Start from StartReady.
 * The return runs from ShowWinOrLoss to loadFinished, which copies the match record before
 * LoadNext moves the level on. The auto-enter flag is shared by showing, enabling and
 * loadFinished, so the order in which it is read, cleared and followed by SetActive matters.
 */
#include "menu/LevelSelecter.h"

#include <algorithm>
#include <string>

#include "battle/StaticObjectManager.h"
#include "battle/result/BattleResultPanel.h"
#include "battle/root/LevelHelper.h"
#include "battle/settle/SettlePanelOfGolds.h"
#include "data/progress/PlayerProxy.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/events/Messenger.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiTrace.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "menu/carousel/LevelsMaker.h"
#include "menu/entry/EnterViewPanel.h"
#include "rewards/RewardRandomInfo.h"
#include "services/ads/weaponoffer/AdRewardPanel.h"
#include "ui/UIManager.h"
#include "ui/widgets/HandleSteps.h"

namespace {

// CreateLevelSelecter records root and instance together. When either handle no longer resolves,
// ShowLevelSelecter builds a new overlay; autoEnter is kept apart from both and survives that.
struct OverlayState {
    km::Handle<km::GameObject> root;
    km::Handle<LevelSelecter> instance;
    bool autoEnter = false;
};
OverlayState& St() {
    static km::Resettable<OverlayState> state("LevelSelecter", km::ResetLayer::Game);
    return *state;
}

// Loads the template, keeps the instance across scene loads and records it.
void CreateLevelSelecter() {
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::LevelSelecter));
    if (!obj) return;
    km::SceneManager::KeepAcrossLoads(obj);
    St().root = obj->GetHandle();
    LevelSelecter* selecter = obj->GetComponent<LevelSelecter>();
    St().instance = selecter ? selecter->GetHandleAs<LevelSelecter>() : km::Handle<LevelSelecter>();
}

}  // namespace

bool& LevelSelecter::IsAutoEnter() {
    return St().autoEnter;
}

LevelSelecter* LevelSelecter::Current() {
    return St().instance.Get();
}

LevelSelecter* LevelSelecter::ShowLevelSelecter() {
    if (!St().instance.Get() || !St().root.Get()) CreateLevelSelecter();
    // Read before SetActive, because OnEnable clears the flag when the root becomes active; tested
    // after it, an automatic entry could send the message too.
    if (!IsAutoEnter()) km::Messenger::Broadcast(kBlurOpen);
    if (km::GameObject* root = St().root.Get()) root->SetActive(true);
    return Current();
}

void LevelSelecter::HidLevelSelecter() {
    if (km::GameObject* root = St().root.Get()) root->SetActive(false);
}

LevelSelecter* LevelSelecter::Instance() {
    if (!Current()) ShowLevelSelecter();
    return Current();
}

void LevelSelecter::SetButtons(bool interactable) {
    for (const km::Handle<km::Button>& b : {btn_AdReward, btn_WeaponShop})
        if (km::Button* button = b.Get()) button->interactable = interactable;
    // Start is not enabled on the caller's word alone. When FadeOut passes true while the selected
    // level differs from the loaded one, the other two buttons open and Start stays locked.
    if (km::Button* start = btnStart.Get()) start->interactable = interactable && StartReady();
}

bool LevelSelecter::StartReady() {
    LevelsMaker* maker = LevelsMaker::instance();
    if (!maker) return true;
    Qel::Data::PlayerProxy* proxy = CarouselPlayer();
    // With level 7 loaded, selecting 8 gives false; going back to 7 gives true again once no load
    // is running. A carousel without a player proxy gives false, as there is no loaded level to
    // compare with.
    return proxy && maker->selectIndex == proxy->param().choosenFieldID && !StaticObjectManager::IsLoading();
}

void LevelSelecter::FadeIn() {
    // Stops Update from recomputing Start while the mask is up, so the lock set below holds until
    // FadeOut.
    covered_ = true;
    if (km::GameObject* m = mask.Get()) m->SetActive(true);
    if (km::Animator* a = animator.Get()) a->SetTrigger(kFadeIn);
    SetButtons(false);
}

void LevelSelecter::FadeOut() {
    covered_ = false;
    if (km::GameObject* m = mask.Get()) m->SetActive(false);
    if (km::Animator* a = animator.Get()) a->SetTrigger(kFadeOut);
    LevelsMaker* maker = LevelsMaker::instance();
    Qel::Data::PlayerProxy* proxy = CarouselPlayer();
    // Seating has to come before SetButtons(true), since StartReady compares the same two values:
    // with 5 selected and 3 loaded, Start stays locked unless the selection moves to 3.
    if (maker && proxy && maker->selectIndex != proxy->param().choosenFieldID)
        maker->SeatLevel(proxy->param().choosenFieldID);
    // A result screen left by its Replay does not show the first child again: a field placed
    // under the overlay with no screen over it brings the buttons back.
    km::Transform& self = GetGameObject()->GetTransform();
    bool screenUp = false;
    // Child 0 is the button panel, so the search begins at 1. IsAlive leaves out a result screen
    // that is no longer alive but still listed as a child, which would otherwise keep the buttons
    // hidden.
    for (int i = 1; i < self.GetChildCount(); ++i) {
        km::GameObject* child = self.GetChild(i)->GetGameObject();
        if (child->IsAlive() &&
            (child->GetComponent<BattleResultPanel>() || child->GetComponent<SettlePanelOfGolds>()))
            screenUp = true;
    }
    if (!screenUp && self.GetChildCount() > 0) self.GetChild(0)->GetGameObject()->SetActive(true);
    SetButtons(true);
}

void LevelSelecter::Update() {
    if (covered_) return;
    // Nothing tells this class when the selection or the load state changes, so both are polled.
    if (km::Button* start = btnStart.Get()) start->interactable = StartReady();
}

void LevelSelecter::Awake() {
    const km::Handle<LevelSelecter> me = GetHandleAs<LevelSelecter>();
    BindClick(btnStart, me, &LevelSelecter::ClickStart);
    BindClick(btn_AdReward, me, &LevelSelecter::EnterAdReward);
    BindClick(btn_WeaponShop, me, &LevelSelecter::OnClickWeaponShop);
}

void LevelSelecter::ClickStart() {
    // Checked again on the press, because interactable is refreshed only once a frame and the
    // state may have changed since.
    if (!StartReady()) return;
    LevelsMaker* maker = LevelsMaker::instance();
    // 0 is used when there is no carousel, the one case where StartReady passes without comparing
    // levels.
    const int level = maker ? maker->selectIndex : 0;
    if (level == Global::assessmentLevel()) {
        UnPackTemplates::Instantiate(std::string(ResourcePaths::EvaluationOfPromptNew));
        return;
    }
    EnterViewPanel::OnLevelEnter(level);
}

namespace {
// The button sound on the effects group, once, at its row's volume (1).
void ButtonSound() {
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::UI_BUTTON, false);
}
}  // namespace

void LevelSelecter::EnterAdReward() {
    ButtonSound();
    UIManager::CancelCurrCoroutine();
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::AdRewardPanel));
    if (!obj) return;
    km::SceneManager::KeepAcrossLoads(obj);
    if (AdRewardPanel* panel = obj->GetComponent<AdRewardPanel>()) panel->OnShow(-1);
}

void LevelSelecter::OnClickWeaponShop() {
    UIManager::CancelCurrCoroutine();
    ButtonSound();
    if (km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::BackpackPanelNew)))
        km::SceneManager::KeepAcrossLoads(obj);
    // LoadNext raises this 0 to 1 before using it, so if nothing else sets the level, the next
    // result resets the reward record of level 1 and leaves the counter at 2.
    Global::currLevel(0);
    UIManager::HandleTempCurrency();
}

void LevelSelecter::ShowWinOrLoss() {
    using Qel::Loader::ResCacheMode;
    // The load finishes later, when the overlay may be gone. The callback therefore holds a
    // handle, and a result that finds no overlay is dropped.
    const km::Handle<LevelSelecter> me = GetHandleAs<LevelSelecter>();
    Qel::Loader::ResLoaderMgr::Instance().LoadAsync(
        std::string(ResourcePaths::BattleResultPanel), "", ResCacheMode::No_Cache | ResCacheMode::Template,
        {}, [me](const km::AssetRef& asset, const std::string&, const std::string&) {
            if (LevelSelecter* s = me.Get()) s->loadFinished(asset);
        });
}

void LevelSelecter::loadFinished(const km::AssetRef& asset) {
    // Must be cleared before SetActive: with the flag still set, OnEnable would hide the overlay
    // again and show the player instead of the result.
    IsAutoEnter() = false;
    if (km::GameObject* root = St().root.Get()) root->SetActive(true);
    Qel::Data::PlayerProxy* proxy = CarouselPlayer();
    // A copy taken before changeParam and LoadNext run, so the screen reports the match just
    // played even if they alter the proxy's record.
    const Qel::Data::PlayerShootParam result = proxy ? proxy->shootParam() : Qel::Data::PlayerShootParam{};
    if (proxy && result.winLose == WinOrLose::Win) proxy->changeParam(proxy->param().gameType);
    LoadNext();
    km::Transform& self = GetGameObject()->GetTransform();
    km::GameObject* first = self.GetChildCount() > 0 ? self.GetChild(0)->GetGameObject() : nullptr;
    // A null asset and one of another type both give a null tmpl, and so end in the same error
    // branch as a failed instantiation.
    auto tmpl = std::dynamic_pointer_cast<const km::Template>(asset);
    km::GameObject* panel = tmpl ? km::Instantiate(*tmpl) : nullptr;
    if (!panel) {
        km::Log::Errorf("LevelSelecter.loadFinished: no template {}", ResourcePaths::BattleResultPanel);
        if (first) first->SetActive(true);
        return;
    }
    km::UiTrace::OnInstantiated(panel);
    if (first) first->SetActive(false);
    panel->GetTransform().SetParent(&self, false);
    // Keeps the button panel at index 0, which is how this method and FadeOut find it.
    panel->GetTransform().SetAsLastSibling();
    // Game type 0 is the only one that loads a battle; the others hand the record to the
    // settlement panel of their type.
    if (proxy && proxy->param().gameType != GameType::TargetPractice) {
        if (SettlePanelOfGolds* settle = panel->GetComponent<SettlePanelOfGolds>())
            settle->showWinOrLose(result, nullptr);
        return;
    }
    // Also reached without a proxy; the screen then gets a default-constructed record.
    if (BattleResultPanel* screen = panel->GetComponent<BattleResultPanel>())
        screen->ShowWinOrLose(result, nullptr);
}

// Two counters advance separately: Global's current level and the carousel's level, which is
// derived from the loaded field. With a current level of 4 and field 9 loaded, the reward record
// of 4 is reset, the current level becomes 5 and the carousel is refreshed to 10.
void LevelSelecter::LoadNext() {
    Global::currLevel(std::max(Global::currLevel(), 1));
    // Has to precede the increment, or the record of the coming level would be reset instead of
    // the played one's.
    RewardRandomInfo::Reset(Global::currLevel());
    Global::currLevel(Global::currLevel() + 1);
    Qel::Data::PlayerProxy* proxy = CarouselPlayer();
    if (LevelsMaker* maker = LevelsMaker::instance())
        maker->Refresh((proxy ? proxy->param().choosenFieldID : 0) + 1);
}

void LevelSelecter::OnEnable() {
    if (!IsAutoEnter()) return;
    // Cleared before hiding, so the flag is spent on this one activation and the next
    // ShowLevelSelecter leaves the overlay visible.
    IsAutoEnter() = false;
    HidLevelSelecter();
    LevelHelper::ShowPlayer();
}

KM_COMPONENT(LevelSelecter, "LevelSelecter", km::Field("btnStart", &LevelSelecter::btnStart),
             km::Field("btn_AdReward", &LevelSelecter::btn_AdReward),
             km::Field("btn_WeaponShop", &LevelSelecter::btn_WeaponShop),
             km::Field("animator", &LevelSelecter::animator), km::Field("mask", &LevelSelecter::mask));
