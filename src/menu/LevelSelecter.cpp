#include "menu/LevelSelecter.h"

#include <algorithm>
#include <string>

#include "battle/result/BattleResultPanel.h"
#include "battle/root/LevelHelper.h"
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
#include "frame/startup/Global.h"
#include "menu/carousel/LevelsMaker.h"
#include "menu/entry/EnterViewPanel.h"
#include "rewards/RewardRandomInfo.h"

namespace {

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
    for (const km::Handle<km::Button>& b : {btnStart, btn_AdReward, btn_WeaponShop})
        if (km::Button* button = b.Get()) button->interactable = interactable;
}

void LevelSelecter::FadeIn() {
    if (km::GameObject* m = mask.Get()) m->SetActive(true);
    if (km::Animator* a = animator.Get()) a->SetTrigger(kFadeIn);
    SetButtons(false);
}

void LevelSelecter::FadeOut() {
    if (km::GameObject* m = mask.Get()) m->SetActive(false);
    if (km::Animator* a = animator.Get()) a->SetTrigger(kFadeOut);
    SetButtons(true);
}

void LevelSelecter::Awake() {
    const km::Handle<LevelSelecter> me = GetHandleAs<LevelSelecter>();
    if (km::Button* b = btnStart.Get())
        b->OnClick().Add([me] {
            if (LevelSelecter* s = me.Get()) s->ClickStart();
        });
}

void LevelSelecter::ClickStart() {
    LevelsMaker* maker = LevelsMaker::instance();
    const int level = maker ? maker->selectIndex : 0;
    if (level == Global::assessmentLevel()) {
        UnPackTemplates::Instantiate(std::string(ResourcePaths::EvaluationOfPromptNew));
        return;
    }
    EnterViewPanel::OnLevelEnter(level);
}

void LevelSelecter::ShowWinOrLoss() {
    using Qel::Loader::ResCacheMode;
    const km::Handle<LevelSelecter> me = GetHandleAs<LevelSelecter>();
    Qel::Loader::ResLoaderMgr::Instance().LoadAsync(
        std::string(ResourcePaths::BattleResultPanel), "", ResCacheMode::No_Cache | ResCacheMode::Template, {},
        [me](const km::AssetRef& asset, const std::string&, const std::string&) {
            if (LevelSelecter* s = me.Get()) s->loadFinished(asset);
        });
}

void LevelSelecter::loadFinished(const km::AssetRef& asset) {
    IsAutoEnter() = false;
    if (km::GameObject* root = St().root.Get()) root->SetActive(true);
    Qel::Data::PlayerProxy* proxy = CarouselPlayer();
    const Qel::Data::PlayerShootParam result = proxy ? proxy->shootParam() : Qel::Data::PlayerShootParam{};
    if (proxy && result.winLose == WinOrLose::Win) proxy->changeParam(proxy->param().gameType);
    LoadNext();
    auto tmpl = std::dynamic_pointer_cast<const km::Template>(asset);
    if (!tmpl) {
        km::Log::Errorf("LevelSelecter.loadFinished: no template {}", ResourcePaths::BattleResultPanel);
        return;
    }
    km::GameObject* panel = km::Instantiate(*tmpl);
    if (!panel) return;
    km::UiTrace::OnInstantiated(panel);
    km::Transform& self = GetGameObject()->GetTransform();
    if (self.GetChildCount() > 0) self.GetChild(0)->GetGameObject()->SetActive(false);
    panel->GetTransform().SetParent(&self, false);
    panel->GetTransform().SetAsLastSibling();
    // Game type 0 is the only one that loads a battle; the others have no result screen here.
    if (proxy && proxy->param().gameType != GameType::TargetPractice) return;
    if (BattleResultPanel* screen = panel->GetComponent<BattleResultPanel>()) screen->ShowWinOrLose(result, nullptr);
}

void LevelSelecter::LoadNext() {
    Global::currLevel(std::max(Global::currLevel(), 1));
    RewardRandomInfo::Reset(Global::currLevel());
    Global::currLevel(Global::currLevel() + 1);
    Qel::Data::PlayerProxy* proxy = CarouselPlayer();
    if (LevelsMaker* maker = LevelsMaker::instance())
        maker->Refresh((proxy ? proxy->param().choosenFieldID : 0) + 1);
}

void LevelSelecter::OnEnable() {
    if (!IsAutoEnter()) return;
    IsAutoEnter() = false;
    HidLevelSelecter();
    LevelHelper::ShowPlayer();
}

KM_COMPONENT(LevelSelecter, "LevelSelecter", km::Field("btnStart", &LevelSelecter::btnStart),
             km::Field("btn_AdReward", &LevelSelecter::btn_AdReward),
             km::Field("btn_WeaponShop", &LevelSelecter::btn_WeaponShop),
             km::Field("animator", &LevelSelecter::animator), km::Field("mask", &LevelSelecter::mask));
