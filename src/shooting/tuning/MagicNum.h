/*
 * Holds fixed numbers as static members of a struct, so they are read by name without making an
 * object. The scalars are compile-time constants; the two vectors are inline objects, one copy
 * shared by the whole program. Nothing here comes from a table or changes at run time, so a new
 * value needs a rebuild of the code that uses it.
 */
#pragma once
// MagicNum: the named constants of the shooting side.

#include <glm/vec3.hpp>

struct MagicNum {
    static constexpr float TRACTOR_FACTOR = 0.1f;
    static constexpr float WIND_FACTOR_IN_REALITY = 0.526f;
    static constexpr float ARROW_FLY_MAXIMUM_SOUND = 50.0f;
    static constexpr float MISS_TARGET_OFSSET = 130.0f;
    static constexpr float TRACT_CAMERA_OFFSET_HEIGHT = 2.0f;
    static constexpr float TRACT_CAMERA_OFFSET_Z = -10.0f;
    static constexpr float TRACK_DISTANCE = 30.0f;
    static constexpr float TRACK_CAMERA_START_DELAY = 0.2f;
    static constexpr float TRACK_CAMERA_TRACK_DURATION = 1.5f;
    static constexpr float TRACK_CAMERA_MISS_TARGET_DURATION = 0.6f;
    static constexpr float DRAW_CAMERA_FOV = 34.0f;
    static constexpr float ARROW_FLIGHT_ROTATE_SPEED = 3.0f;
    static constexpr int BOW_LOOSE_FRAME = 3;
    static constexpr int DARTS_LOOSE_FRAME = 8;
    static constexpr float Render_Disappear_Radio_In = 1.5f;
    static constexpr float Render_Disappear_Radio_Out = 3.5f;
    static constexpr float Finger_AimCenter_Distance = 6.0f;
    static constexpr float AIM_MAX_ROTATE_SPEED = 0.5f;
    static constexpr float ShootReadySpark = 3.5f;
    static constexpr float CrossHair_Radius = 0.1f;
    static constexpr int UI_ASSISTANT_MOVEX = 20;
    static constexpr float Camera_Height = 5.0f;
    static constexpr float Min_AUDIO_INVERVAL = 0.12f;
    static constexpr int GRAVITY_RADIAN_COEFFICIENT = 80;
    // The aim controller's initial shooter angle, and the shooter's in actual combat.
    static inline const glm::vec3 ShooterInitAngle{0.0f, 0.0f, 0.0f};
    // Differs from ShooterInitAngle only in x, 6 against 0. Both are const but not constexpr, so
    // they can't stand where the language asks for a constant expression.
    static inline const glm::vec3 ShooterInitAngleSpecial{6.0f, 0.0f, 0.0f};
};
