#pragma once
// AimController: the finger turns the weapon and the body, and the aim assist's nearest target.
// A component of the shooting rig, on its aim pivot.
//
// While a draw is on (BeginTouch to EndTouch) its late update, after every component's update,
// runs one of three input paths on the first touch's movement of the frame (dx, dy pixels):
//   - inertia (rifles and bows; shotguns and machine guns when the A/B switch noSistance is
//     off): the movement adds to a turning velocity, (-xRotValue dy gainY, yRotValue dx gainX)
//     x TouchDeltaRev x 0.15 x 2, which decays by (1 - dt / 2.5) a frame until below 0.0005;
//     the left hand turns the yaw the other way;
//   - shotgun and machine gun: (-dy, dx) x 0.05 x the weapon's sensitivity plus the recoil,
//     for either hand, without inertia.
// Gains (x for yaw, y for pitch) are (0.5, 0) at start, (0.45, 0.4) after OnPull and (1, 1)
// after OnAim until the next OnPull. The aim pivot stays inside its free range; what passes the
// range turns the body pivot (the left hand's yaw the other way), held around the level's
// starting angle, and the main camera turns with the body. Nothing happens in a frame without a
// finger down (a machine gun's recoil still runs).
//
// Before moving, each such frame reports the aim ratio, the distance from the nearest live real
// target's centre to the aim line (through the eye, along scope -> eye) in the target's plane,
// over the target's radius, to OnDetect with the touch position. A target with another
// target-tagged collider behind it (no farther than the eye is in front) is skipped; the
// strictly nearest wins, a tie keeps the earlier; with no winner the previous result is
// reported again (the largest float before any). The result is kept for the component's life and
// holds its target by handle, so a destroyed target still gives the stored figure.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "data/progress/PlayerParameter.h"
#include "engine/camera/Camera.h"
#include "engine/events/ListenerHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class PlayerInfo;
class TargetManager;
class TargetObject;

class AimController : public km::Component {
public:
    enum class State : int32_t { BEGIN_TOUCH = 0, END_TOUCH = 1 };

    // The nearest-target result.
    struct TargetPlan_Projection {
        // World distance from the target's centre to the aim line's crossing of its plane.
        float min_distance = 0.0f;
        // The target's object and centre, and its radius when it won; null before any winner.
        km::Handle<km::GameObject> nearTarObj;
        km::Handle<km::GameObject> nearTarCentre;
        float nearTarRadius = 0.0f;
        bool HasTarget() const { return !nearTarObj.IsNull(); }
    };

    static constexpr float Resistance_Time = 2.5f;
    static constexpr float Approximate = 0.0005f;
    static constexpr float kNoTarget = std::numeric_limits<float>::max();

    // ---- set on the rig template ----
    // The aim pivot (turned by the aim) and the body pivot (turned past the free range).
    km::Handle<km::GameObject> m_aimTrans;
    km::Handle<km::GameObject> m_parentTrans;
    // The main 3D camera.
    km::Handle<km::Camera> m_3dCamera;

    // ---- set by the shooter once the match's load bits are complete ----
    km::Handle<km::GameObject> eye;
    km::Handle<km::GameObject> scope;
    std::shared_ptr<TargetManager> targetMgr;
    std::function<Hand()> curHandLike;
    // The nearest-target report (ratio, touch position); the shooter binds it when it is made.
    std::function<void(float, glm::vec3)> OnDetect;

    // ---- state ----
    std::shared_ptr<PlayerInfo> curPlayer;
    glm::vec3 velocity{0.0f};
    glm::vec3 mRecoilVelocity{0.0f};
    glm::vec3 axisRevVelocity{0.0f};
    State m_state = State::BEGIN_TOUCH;
    float xRotValue = 0.0f;
    float yRotValue = 0.0f;
    float m_touchTimeMul = 0.0f;
    glm::vec3 lastRotation{0.0f};
    float m_min_x_rot_value = 0.0f;
    float m_max_x_rot_value = 0.0f;
    float m_min_y_rot_value = 0.0f;
    float m_max_y_rot_value = 0.0f;
    // Body pitch and yaw ranges (min, max), relative to shooterInitAngle.
    glm::vec2 m_ClampAngleX{-10.0f, 10.0f};
    glm::vec2 m_ClampAngleY{-20.0f, 20.0f};
    // Half the recoil's duration; x: yaw jitter per frame, y: pitch kick rate (degrees a second).
    float mRecoilOffsetTime = 0.0f;
    bool mIsRecoilUpdate = false;
    glm::vec2 mRecoilOffset{0.2f, 1.0f};
    float mRecoilOffsetDeltaTime = 0.0f;
    glm::vec3 shooterInitAngle;

    AimController();

    // Binds the controller to a match: the pitch range (min_x, max_x) and yaw range (min_y,
    // max_y) of the aim pivot, the body ranges from the game type and weapon, and the level's
    // starting angle when its row lists one.
    void Init(float min_x_rot, float max_x_rot, float min_y_rot, float max_y_rot,
              std::shared_ptr<PlayerInfo> player);
    void BeginTouch();
    void OnPull() { axisRevVelocity.x = 0.45f, axisRevVelocity.y = 0.4f; }
    void OnAim() { axisRevVelocity.x = 1.0f, axisRevVelocity.y = 1.0f; }
    void EndTouch();
    void OnReset();
    // A machine-gun shot's recoil: climbs for mRecoilOffsetTime, then comes back as long.
    void ShootWithRecoil();
    void ResetRecoilVelocity();
    void InitOffsetData(const glm::vec2& offset, float offsetTime);
    glm::vec3 GetPlayerCenter() const;
    // GetPlayerCenter plus a random (x in +-rangeOffset.x, y in -+rangeOffset.y, 0).
    glm::vec3 GetPlayerTargetPos(const glm::vec2& rangeOffset) const;
    // Tweens the aim pivot's pitch to angel.x over dur seconds; lastRotation (angel, roll).
    void OnFingerCover(const glm::vec2& angel, float dur);
    // Euler angles turning the scope -> eye direction into the target centre -> eye direction
    // (pitch and yaw in (-180, 180], roll 0).
    glm::vec3 autoAiming(const TargetPlan_Projection& proj) const;

    // The nearest-target search (cal false returns the kept result unchanged).
    const TargetPlan_Projection& findMiniProjection(bool cal);
    // The aim range and the body turn for `hand`, then the aim pivot takes lastRotation.
    void CheckRotRange(Hand hand);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    enum class Path { None, Inertia, Shotgun, Machinegun };
    void UpdateRecoil(float dt);

    std::optional<TargetPlan_Projection> _projRound;
    // The round's candidates, kept from frame to frame.
    std::vector<TargetObject*> candidates_;
    km::ListenerHandle beginBreath_;
    km::ListenerHandle stopBreath_;
};
