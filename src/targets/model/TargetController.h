#pragma once
// TargetController: the optional settings component of a target template: what kind of target
// it is, the obstacle cue it brings, which colliders score and how much, whether it is the
// level's crown target, whether the follow camera may track a shot into it, and the countdown
// that destroys it when its control animation ends.
//
// Countdown: DestoryDelay(sec, callback) arms it; every fixed step while it runs it loses the
// step's time, and once below 0 it calls the callback, then OnAutoDestory (as it is after the
// callback returned: a callback that clears OnAutoDestory silences it), then goes idle (largest
// value, disabled, callback dropped; a countdown armed again from inside those calls is
// cleared with them). So a countdown armed with 0 or less fires at the next fixed step, never
// inside DestoryDelay. Switching `destoryTimerEnable` off holds it; on again resumes it.
//
// Score zones: `colliders`, each with the points of a hit on it; GetScore takes the first entry
// of a collider (0 when none lists it, and for no collider).

#include <cstdint>
#include <functional>
#include <limits>
#include <tuple>
#include <vector>

#include "engine/content/FieldTraits.h"
#include "engine/content/RecordField.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace corvane {

// One scored collider of a target.
struct TargetColliderEntity {
    km::Handle<km::Collider> collider;
    int32_t score = 0;
};

class TargetController : public km::Component {
public:
    // The kind of target.
    enum class ObstacleType : int {
        None = 0,
        // The protected figure.
        Woman = 1,
        Bee = 2,
        // Its death sets off an explosion over the round's real targets.
        OilDrum = 3,
        // An obstacle that revives at once.
        CSObstacle = 4,
        CSMonster = 5,
        CSMonsterBullet = 6,
    };
    // The obstacle cue shown for the target.
    enum class TargetPromptType : int { None = 0, CanAttack = 1, ForbidAttack = 2 };
    // Declared with the controller; no field holds it.
    enum class CameraTrackType : int { NoCameraTrack = 0, HalfTrack = 1, PercentTrack = 2, Random = 3 };

    // Activation arms the countdown when set.
    bool autoDestoryOnAnimEnd = false;
    // Called when the countdown ends (the match's handler, set at spawn).
    std::function<void()> OnAutoDestory;
    // Seconds left of the countdown.
    float _destoryCD = std::numeric_limits<float>::max();
    // The one-shot callback given with the countdown.
    std::function<void()> _customCallback;
    // The countdown runs only while set.
    bool destoryTimerEnable = false;
    ObstacleType TcType = ObstacleType::None;
    bool CameraFollow = true;
    // Least seconds before a shot at this obstacle fails the match.
    float DelayMatchedTime = 3.0f;
    TargetPromptType promptType = TargetPromptType::None;
    std::vector<TargetColliderEntity> colliders;
    bool _isCrownTarget = false;

    bool IsCrownTarget() const { return _isCrownTarget; }

    // Arms the countdown: `sec` seconds, then `callback` once.
    void DestoryDelay(float sec, std::function<void()> callback);
    // Rescales the running countdown after the control animation's speed changed: of the full
    // countdown `preTime`, the part after the start delay `delayTime` is the animation's, and
    // only what is left of that part is divided by the new ratio; a start delay still ahead stays
    // whole. A ratio that is not a positive number logs one line and changes nothing.
    void OnSpeedChanged(float animSpeedRatio, float preTime, float delayTime);
    // Enables or disables every listed collider.
    void ActiveCollider(bool activeFlag);
    // Points of a hit on `col`: the first entry that lists it; 0 when none does or `col` is null.
    int32_t GetScore(const km::Collider* col) const;

    void FixedUpdate() override;
};

// Names for documents.
KM_ENUM_NAMES(TargetController::ObstacleType, {"None", TargetController::ObstacleType::None},
              {"Woman", TargetController::ObstacleType::Woman}, {"Bee", TargetController::ObstacleType::Bee},
              {"OilDrum", TargetController::ObstacleType::OilDrum},
              {"CSObstacle", TargetController::ObstacleType::CSObstacle},
              {"CSMonster", TargetController::ObstacleType::CSMonster},
              {"CSMonsterBullet", TargetController::ObstacleType::CSMonsterBullet});
KM_ENUM_NAMES(TargetController::TargetPromptType, {"None", TargetController::TargetPromptType::None},
              {"CanAttack", TargetController::TargetPromptType::CanAttack},
              {"ForbidAttack", TargetController::TargetPromptType::ForbidAttack});

}  // namespace corvane

template <>
struct km::RecordLayout<corvane::TargetColliderEntity> {
    using S = corvane::TargetColliderEntity;
    static constexpr auto kMembers =
        std::make_tuple(Member("collider", &S::collider), Member("score", &S::score));
};
template <>
struct km::FieldTraits<corvane::TargetColliderEntity> : km::RecordTraits<corvane::TargetColliderEntity> {};
