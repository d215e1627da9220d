#pragma once
// GamePredata: the shooting tuning values, filled at start-up from row 1 of the configuration
// table "GameConfig" (before "startup" is sent). Arms and the battle loader overwrite some of them
// later. A plain-object singleton; main thread only.

#include <glm/vec2.hpp>

#include "frame/core/Singleton.h"
#include "frame/util/TransformCross.h"

// A value record of two floats.
struct FloatRange {
    float Min = 0.0f;
    float Max = 0.0f;
};

class GamePredata : public Singleton<GamePredata> {
public:
    TransformCross CrosshairTrans;
    FloatRange CameraHorizontalFreeRange;
    FloatRange CameraVerticalFreeRange;
    FloatRange HumanHorizontalFreeArea;
    FloatRange HumanVerticalFreeArea;
    float EyeCamReadyFOV = 0.0f;
    float EyeCamReadyPosZ = 0.0f;
    float ScopeFOVMax = 0.0f;  // not in the table row; set by the arm
    float ScopeFOVMin = 0.0f;  // not in the table row; set by the arm
    glm::vec2 HumanRotRatio{0.0f};
    float BulletFlyRatio = 0.0f;
    float ShootingPreparationSpeed = 0.0f;
    float ShootingFocusDelay = 0.0f;
    float ShootingFocusDuration = 0.0f;
    int ShotgunShrapnels = 0;
    float ShotgunRange = 0.0f;
    float ShotgunSensitivity = 0.0f;
    float CsGunSensitivity = 0.0f;

    // Copies GameConfig row 1 into the fields (list entries through the checked reads). Without
    // a table set or the row, one error line and the fields keep their values.
    void InitData();

private:
    friend class Singleton<GamePredata>;
    GamePredata() = default;
};
