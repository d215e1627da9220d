/*
 * Opens the battle HUD for a game type, wires it to the UI camera and shooter, and announces that
 * the root is ready. Init has to open the practice HUD before a room walk can finish, because the
 * walk ends through praView. WalkToTheEndOfRoom starts the movement, arm run and camera shake
 * together, while OnMoveOver undoes their lasting effects.
 */
#include "battle/root/Shoot.h"

#include <string>

#include "battle/root/LevelHelper.h"
#include "battle/view/PracticeShootView.h"
#include "battle/view/ShootView.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "frame/core/Core.h"
#include "frame/mvc/Notifications.h"
#include "frame/mvc/OrvexFacade.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "shooting/arm/ArmController.h"
#include "shooting/shooter/Shooter.h"

using QelCore::Core;

namespace {

// The HUD's canvas renders with the shoot root's UI camera, one unit in front of it.
void FitCanvas(km::GameObject* hud, km::Camera* uiCamera) {
    km::Canvas* canvas = hud->GetComponentInChildren<km::Canvas>(true);
    if (!canvas) return;
    // Without a UI camera the canvas gets an empty handle, replacing whatever camera the template
    // had set.
    canvas->worldCamera = uiCamera ? uiCamera->GetHandleAs<km::Camera>() : km::Handle<km::Camera>();
    canvas->planeDistance = 1.0f;
}

}  // namespace

void Shoot::Init(GameType gameType) {
    if (!Core::ResLoader) return;
    if (gameType != GameType::TargetPractice) {
        km::GameObject* hud = UnPackTemplates::Instantiate(std::string(ResourcePaths::PracticeShootRoot));
        if (hud) {
            FitCanvas(hud, uiCamera.Get());
            if (PracticeShootView* view = hud->GetComponentInChildren<PracticeShootView>(true)) {
                praView = view->GetHandleAs<PracticeShootView>();
                view->mTransShooter = mTranShooter;
                view->mShoot = GetHandleAs<Shoot>();
            }
        }
        // Sent even when the HUD could not be opened, so listeners must not take it as proof that
        // praView is set.
        OrvexFacade::Instance().SendNotification(Notify::kShootReady);
        return;
    }
    Qel::Data::PlayerProxy* proxy =
        Core::DCore ? Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    // A missing data core or proxy counts as cell 0 and so opens the ordinary panel, not the
    // dungeon one.
    const int32_t cell = proxy ? proxy->param().cellIndex : 0;
    const std::string_view path =
        cell <= 0 ? ResourcePaths::ShootRootPanelCompared : ResourcePaths::DungonShootRootPanel;
    km::GameObject* hud = UnPackTemplates::Instantiate(std::string(path));
    if (hud) {
        FitCanvas(hud, uiCamera.Get());
        if (ShootView* view = hud->GetComponentInChildren<ShootView>(true))
            view->mTransShooter = mTranShooter;
    }
    OrvexFacade::Instance().SendNotification(Notify::kShootReady);
    // A failed HUD stores an empty handle here, so LevelHelper does not keep pointing at the HUD
    // of an earlier battle.
    LevelHelper::shootRootPanelCompared() = hud ? hud->GetHandle() : km::Handle<km::GameObject>();
}

namespace {

// Resolves the chain from object to Shooter to arm at the time of the call and gives null when a
// link is absent, which callers treat as nothing to animate.
ArmController* ShooterArm(const km::Handle<km::GameObject>& shooterObj) {
    km::GameObject* obj = shooterObj.Get();
    Shooter* shooter = obj ? obj->GetComponent<Shooter>() : nullptr;
    return shooter ? shooter->armCtrl.Get() : nullptr;
}

}  // namespace

void Shoot::WalkToTheEndOfRoom(km::Transform* endPos, float moveSpeed, std::function<void()> callBack) {
    if (!endPos || moveSpeed <= 0.0f) {
        km::Log::Errorf("Shoot.WalkToTheEndOfRoom: {}", endPos ? "the speed must be above 0" : "no end");
        return;
    }
    // The check above keeps this division from a zero or negative speed. A distance of 6 at speed
    // 2 gives 3 s, so the fade below starts after 2 s, with a third of the move left.
    const double seconds = glm::distance(GetTransform().GetPosition(), endPos->GetPosition()) / moveSpeed;
    km::Tweens::Move(GetGameObject(), endPos->GetPosition(), seconds);
    if (ArmController* arm = ShooterArm(mTranShooter)) arm->OnPlayerMove(aniSpeed);
    if (isPlayCameraAni)
        if (km::ClipPlayer* shake = cameraAni.Get()) shake->Play(kCameraShakeClip);
    const km::Handle<Shoot> self = GetHandleAs<Shoot>();
    km::Tweens::DelayedCall(GetGameObject(), seconds / 1.5, [self, callBack = std::move(callBack)] {
        Shoot* root = self.Get();
        PracticeShootView* view = root ? root->praView.Get() : nullptr;
        if (!view) return;
        // The handle is resolved again because the root may disappear during the fade. Killing its
        // tweens stops a move still under way; callBack runs even if the root is gone.
        view->TransitionFx(true, [self, callBack] {
            if (Shoot* r = self.Get()) km::Tweens::Kill(r->GetGameObject());
            if (callBack) callBack();
        });
    });
}

void Shoot::OnMoveOver() {
    if (km::ClipPlayer* shake = cameraAni.Get())
        if (shake->IsPlaying(kCameraShakeClip)) shake->Stop(kCameraShakeClip);
    if (ArmController* arm = ShooterArm(mTranShooter)) arm->OnMoveOver();
    if (km::GameObject* obj = mTranShooter.Get()) obj->GetTransform().SetLocalPosition(glm::vec3(0.0f));
}

KM_COMPONENT(Shoot, "Shoot", km::Field("mTranShooter", &Shoot::mTranShooter),
             km::Field("guidePanel", &Shoot::guidePanel), km::Field("uiCamera", &Shoot::uiCamera),
             km::Field("cameraAni", &Shoot::cameraAni), km::Field("aniSpeed", &Shoot::aniSpeed),
             km::Field("isPlayCameraAni", &Shoot::isPlayCameraAni));
