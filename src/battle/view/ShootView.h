#pragma once
// ShootView: the target-practice view of a match, on the shoot-root panel. So far the parts the
// shooter reaches, declared for the battle flow to complete: its pause control, the HUD's
// weapon-switch button and shot-preparation tip, the aim-cancel area and the dungeon
// bullets-run-out panel (the last three do nothing yet).

#include "battle/view/BaseShootView.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"

class PauseCtrl;
class UIProgressTip;

class ShootView : public BaseShootView {
public:
    km::Handle<PauseCtrl> pauseCtrl;
    // The HUD's weapon-switch button; the shooter sets whether it is interactable.
    km::Handle<km::Button> weaponDepot;
    km::Handle<UIProgressTip> uiProgressTip;
    // The object that carries the shooter, set by the shoot root when it opens the HUD.
    km::Handle<km::GameObject> mTransShooter;

    // Shows (true) or hides the aim-cancel area, its button wired to the shooter's cancel.
    void AimCancel(bool enable) {}
    // true shows the aim-cancel area; false hides it and its tip.
    void CancelBtnContrl(bool press) {}
    // The weapon in hand has used its dungeon bullets: the run-out panel and a weapon swap.
    void OnDungonBulletsRunout() {}
};
