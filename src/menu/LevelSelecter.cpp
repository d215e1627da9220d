#include "menu/LevelSelecter.h"

#include <string>

#include "battle/root/LevelHelper.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Resettable.h"
#include "engine/events/Messenger.h"
#include "engine/scene/SceneManager.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"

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
