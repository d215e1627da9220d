#pragma once
// Shoot: the shoot root, on the shooting-scene object ("UnPack/ShootScene"). Once the battle
// loader has placed the scene and assembled the rig, Init opens the battle HUD, gives it the UI
// camera and the shooter, and sends "sready" (the match starts on it). It can also walk the player
// to the end of a room of the practice view. Main thread only.

#include <functional>

#include "data/progress/PlayerParameter.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/camera/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class PracticeShootView;

class Shoot : public km::Component {
public:
    static constexpr const char* kCameraShakeClip = "CameraMoveShakeAni";

    // The object that carries the Shooter.
    km::Handle<km::GameObject> mTranShooter;
    km::Handle<km::GameObject> guidePanel;
    // The camera the HUD canvas renders with.
    km::Handle<km::Camera> uiCamera;
    // Holds the clip "CameraMoveShakeAni".
    km::Handle<km::ClipPlayer> cameraAni;
    // The practice HUD once opened; none in target practice.
    km::Handle<PracticeShootView> praView;
    // The arm's run animation speed and the camera shake during a room walk.
    float aniSpeed = 1.0f;
    bool isPlayCameraAni = true;

    // Opens the HUD of the game type and sends "sready"; nothing without a resource loader.
    // Target practice: "UnPack/ShootRootPanelCompared" (or "Prefabs/UI/DungonShootRootPanel" for
    // a dungeon cell), its ShootView told the shooter, the HUD root kept in LevelHelper. Other
    // game types: "UnPack/Dungeon/PracticeShootRoot", its PracticeShootView kept in praView and
    // told the shooter and this root.
    void Init(GameType gameType);

    // The room walk: the root moves to endPos in d / moveSpeed seconds (d the distance to it), the
    // arm runs at aniSpeed and, with isPlayCameraAni, the camera shakes. After d / moveSpeed / 1.5
    // seconds the practice view's black fade runs and, once it is done, the root's tweens are
    // cancelled and callBack is called; without a practice view nothing more happens (callBack is
    // not called). A speed of 0 or less: one error line, no walk.
    void WalkToTheEndOfRoom(km::Transform* endPos, float moveSpeed, std::function<void()> callBack);
    // The end of a walk: the shake stops, the arm stops running and the shooter object goes back
    // to its parent's origin.
    void OnMoveOver();
};
