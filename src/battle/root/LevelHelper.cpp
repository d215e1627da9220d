/*
 * Switches the arm, crosshair, drag input and HUD root together through ShowRig, so hiding and
 * showing stay symmetrical. ShowPlayer broadcasts only after the rig is back on, and IsInGame
 * reads the arm's own active flag.
 */
#include "battle/root/LevelHelper.h"

#include "battle/StaticObjectManager.h"
#include "engine/core/Resettable.h"
#include "engine/events/Messenger.h"
#include "frame/input/DragProcessor.h"
#include "ui/widgets/HandleSteps.h"

namespace {

void ShowRig(bool show) {
    SetActive(StaticObjectManager::goArm1(), show);
    SetActive(StaticObjectManager::goCrossHair1(), show);
    Qel::Util::DragProcessor::SetActivated(show);
    SetActive(LevelHelper::shootRootPanelCompared(), show);
}

}  // namespace

km::Handle<km::GameObject>& LevelHelper::shootRootPanelCompared() {
    // Built on first use; callers get a reference and assign the HUD through it.
    static km::Resettable<km::Handle<km::GameObject>> hud("LevelHelper", km::ResetLayer::Game);
    return *hud;
}

void LevelHelper::HidPlayer() {
    ShowRig(false);
}

void LevelHelper::ShowPlayer() {
    ShowRig(true);
    km::Messenger::Broadcast(kBlur);
    km::Messenger::Broadcast(kStart);
}

bool LevelHelper::IsInGame() {
    km::GameObject* arm = StaticObjectManager::goArm1().Get();
    return arm && arm->IsActiveSelf();
}
