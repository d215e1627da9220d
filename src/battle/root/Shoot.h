#pragma once
// Shoot: the shoot root, on the shooting-scene object ("UnPack/ShootScene"). Once the battle
// loader has placed the scene and assembled the rig, Init opens the battle HUD, gives it the UI
// camera and the shooter, and sends "sready" (the match starts on it). Main thread only.

#include "data/progress/PlayerParameter.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/camera/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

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
    float aniSpeed = 1.0f;
    bool isPlayCameraAni = true;

    // Opens the HUD of the game type and sends "sready"; nothing without a resource loader.
    // Target practice: "UnPack/ShootRootPanelCompared" (or "Prefabs/UI/DungonShootRootPanel" for
    // a dungeon cell), its ShootView told the shooter, the HUD root kept in LevelHelper. Other
    // game types: "UnPack/Dungeon/PracticeShootRoot".
    void Init(GameType gameType);
};
