#pragma once
// LocalMoveCamera: the projectile-follow camera ("Trackor" in the rig, beside the eye holder). It
// films a shot from launch to impact and decides when the shot is over:
//   - OnTrackEx (the shooter, right after the launch) starts a track, only from status None:
//     `Look` (placed once behind the start, looking at the aim point), `FollowHalf` (a straight
//     move from beside the start to beside the aim point, looking at the arrow's head) or
//     `Follow` (along a curve through the start, middle and aim point). The shotgun always gets
//     Look, the machine gun no track (Invalid); other weapons draw one candidate uniformly:
//     FollowHalf past depth 35 and Follow past 55 for a shot with hits and no exploding fruit,
//     Look always. A second OnTrackEx without OnReset only stores the follow flag.
//   - OnCollision (the projectile at the end of its flight) plays the struck material's impact
//     effects and sound, sticks, parks or returns the arrow and holds the view: 0.2 s then 1 s
//     (0.5 s through penetrable hits; 0.5 s for the shotgun, end of frame + 0.01 s for the
//     machine gun; at once once the arrow is hidden). Without a target the miss move runs
//     instead: 0.6 s after a FollowHalf track, else none.
//   - then raises CameraTrackFinished, for every weapon but the shotgun (whose arrow raises it).
// Where the camera would pass its depth limit it only moves a tenth of the remaining way each
// frame (MagicNum::TRACTOR_FACTOR) instead of jumping. Durations compare through
// km::Time::Reached, so a hold of n frames' time ends in exactly that frame.
//
// The impact effects ("Prefabs/Effect/<material>", grass .. brick) are loaded by
// loadEnvCollisionFx, 5 instances each, and replayed at every impact.
//
// Trace (kind `shot`): `shot track <Invalid|FollowHalf|Follow|Look>` when a track starts, `shot
// end` when the camera raises the end of track (whether a callback is set or not). Routines run
// on the camera's object, on game time. Main thread only.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "data/progress/PlayerParameter.h"
#include "engine/camera/Camera.h"
#include "engine/content/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "shooting/record/EnvMaterials.h"

class ArrowObject;
class DelayDisable;
class ShootData;
class ShootResult;
class TargetManager;
class TargetObject;

class LocalMoveCamera : public km::Component {
public:
    enum class status { None = 0, Track = 1, Focus = 2 };
    enum class TrackMethod { Invalid = 0, FollowHalf = 1, Follow = 2, Look = 3 };
    static constexpr std::array<std::string_view, 4> kTrackMethodNames = {"Invalid", "FollowHalf", "Follow",
                                                                          "Look"};
    // Instances of each material's impact effect.
    static constexpr int FX_CAP = 5;
    // Depths beyond which a shot with hits may be filmed by FollowHalf / Follow.
    static constexpr float kFollowHalfDepth = 35.0f;
    static constexpr float kFollowDepth = 55.0f;

    status curStatus = status::None;
    glm::vec3 m_startPos{0.0f};
    glm::vec3 m_midPos{0.0f};
    glm::vec3 m_targetPos{0.0f};
    float m_maxTrackerZ = 0.0f;
    km::Handle<km::GameObject> m_arrowHeadTrans;
    TrackMethod m_trackMethod = TrackMethod::Invalid;
    // The camera component on this object (set on the template).
    km::Handle<km::Camera> curCamera;
    float m_startAddHeight = 2.0f;
    float m_startSide_MinRange = 4.0f;
    float m_startSideRange = 8.0f;
    float m_destAddHeight = -0.5f;
    // Saved on the camera object.
    float m_destSideRange = 2.0f;
    glm::vec3 m_lastLookAtPos{0.0f};
    glm::vec3 m_direction{0.0f, 0.0f, 1.0f};
    float m_targetLength = 0.0f;
    glm::vec3 m_windPos{0.0f};
    float m_moveTime = 0.0f;
    float m_fGroundMaxHeight = 0.0f;
    km::RoutineHandle CorTrack;
    glm::vec3 original_world_Pos{0.0f};
    // End of a shot's track; invoked once per shot by whoever ends it.
    std::function<void()> CameraTrackFinished;
    std::map<EnvMaterials, std::array<km::Handle<DelayDisable>, FX_CAP>> Fx_Dic;
    std::map<EnvMaterials, km::TemplateRef> mPrefabDict;
    bool _followActive = false;

    // The tracks a shot may get (before the weapon's own rule), in the order FollowHalf, Follow,
    // Look, for a track aimed at `targetPos`.
    static std::vector<TrackMethod> TrackCandidates(const ShootData& data, const glm::vec3& targetPos);

    // Starts the track of a launched shot (`target` is not used).
    void OnTrackEx(std::shared_ptr<ShootData> data, km::GameObject* arrowHeadTrans, TargetManager* targetMgr,
                   TargetObject* target, bool followActive);
    // The catch-fire effect of one machine-gun hit (`hit` is not used).
    void PlayCatchFireFx(const ShootData& shootData, const ShootResult& hit);
    // Status None, the camera back home and its component disabled.
    void OnReset();
    // The camera's current place becomes its home.
    void SetOriginalPos();
    // Loads the impact effects of every material (`gameType` is not used).
    void loadEnvCollisionFx(GameType gameType);
    // Loads the catch-fire template into mPrefabDict (nothing in the game calls it).
    void LoadEnvCollisionFXFromPool();
    // The arrow ended its flight; `target` is its final target, may be none.
    virtual void OnCollision(TargetObject* target, ArrowObject* arrow, std::shared_ptr<ShootData> data,
                             TargetManager* targetMgr);
    virtual void OnMiss() {}

    // A cut to m_targetPos + R·offset, only after a Look track, off an exploding fruit and not
    // on the miss object.
    void CloseUpShot(const glm::vec3& offset, const ShootData& sd);
    // The arrow's hit clip, then the material's effects (one for the rifle and the machine gun,
    // all five otherwise) spread over up to 0.2 s, each followed by the material's sound.
    void playMaterialSE(const std::shared_ptr<ShootData>& data, ArrowObject* arrow, EnvMaterials mat);
    // Parks an arrow under the field's child "ground" (top level without one), layer "Default".
    static void attachToField(ArrowObject* arrow);

    void Awake() override;
    void OnDestroy() override;

private:
    friend class CameraRoutines;
    // R: the rotation looking along m_direction.
    glm::quat TrackRotation() const;
    void RaiseTrackFinished();
};
