#pragma once
// LevelHelper: shows and hides the player's rig (the held arm model and crosshair) and the
// battle HUD while the level carousel or a menu covers the field. Main thread only.

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class LevelHelper {
public:
    static constexpr const char* kBlur = "Blur";
    static constexpr const char* kStart = "START";

    // The HUD root the shoot root last opened in target practice; none before the first battle.
    static km::Handle<km::GameObject>& shootRootPanelCompared();

    // Deactivates the held arm model and crosshair, switches drag input off and deactivates the
    // HUD root; whatever is not held is skipped.
    static void HidPlayer();
    // Activates them, switches drag input on, then broadcasts "Blur" and "START".
    static void ShowPlayer();
    // An arm model is held and is itself active.
    static bool IsInGame();
};
