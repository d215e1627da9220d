#pragma once
// ArrowObject: the projectile of every weapon (arrows and bullets alike), on the root of an arrow
// template. The shooter hands it a finished shot record and the follow camera; the arrow then
//   1. flies from the record's fire point to its end point over the record's flight time (game
//      time), along the record's quadratic curve, or straight when a recorded target lets it
//      through;
//   2. applies each hit to its target once the flight clock reaches the hit's time, at most one
//      per frame and in list order (a hit whose target is gone from the round is skipped with
//      one warning line);
//   3. at the end puts its head on the end point (sunk in, shifted or bouncing off a hard
//      surface) and hands over to the camera (LocalMoveCamera::OnCollision);
//   4. for the shotgun, raises the camera's end of track itself in the frame after its last hit
//      was applied (two frames after the launch frame without hits), and is destroyed 5 s of real
//      time after landing when it is still active.
// A flight time of 0 or less (or not a number) lands at the end point in the flight's first step.
// An arrow that is still inactive in the scene when launched logs one error line, applies its
// record's hits at once in list order, lands at the end point and hands over as usual.
//
// The shotgun's spread is the arrow plus fake arrows (ArrowObject without a record) carried as
// its children during the flight. Each launch starts a flight of its own and stops none; an
// arrow never goes back to its pool.
//
// Trace (kind `shot`): `shot hit <index> <hit collider's object name, '?' when gone>` as a hit is
// applied, `shot land <bounce|sink|shift|none>` at the end of a flight, `shot end` when the arrow
// raises the end of track (whether a callback is set or not). Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/ClipPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "shooting/record/EnvMaterials.h"
#include "shooting/record/WeaponType.h"

class ArrowDecals;
class LocalMoveCamera;
class ShootData;
class ShootResult;
class ShadowProjector;
class TargetManager;
class TargetObject;

class ArrowObject : public km::Component {
public:
    // How a flight ended on its end point (the `shot land` word).
    enum class Landing { bounce, sink, shift, none };
    // Seconds of real time before a shotgun arrow or a released fake arrow is destroyed.
    static constexpr float kDestroyDelay = 5.0f;

    // Twice the distance from the centre node to the head, measured at creation.
    float mArrowLength = 0.0f;
    // The holder the arrow had at launch.
    km::Handle<km::GameObject> mParent;
    // ---- template parts (required: head, head tail, centre, model, rigid body) ----
    km::Handle<km::GameObject> arrowHeader;
    km::Handle<km::GameObject> arrowHeaderTail;
    km::Handle<km::GameObject> arrowCenter;
    // The model with the clips "Arrow_Rotate" and "Hit"; its node is what sinks in or shifts.
    km::Handle<km::ClipPlayer> arrowAnim;
    km::Handle<km::Rigidbody> arrowRigid;
    // Optional; enabled only while the arrow bounces.
    km::Handle<km::Collider> arrowCollider;
    // The arrow row's hit effect ("Prefabs/Effect/<name>"); empty for none.
    std::string mHitEffectPrefabName;
    // Target of the shot's last hit (set by the shooter), and its hit point.
    TargetObject* final_to = nullptr;
    // Optional shadow projector (template); it goes under the arrow when the arrow sticks.
    km::Handle<ShadowProjector> shadowTarget;
    glm::vec3 targetPos{0.0f};
    // The record being flown and the follow camera of the shot.
    std::shared_ptr<ShootData> mShootData;
    km::Handle<LocalMoveCamera> mCam;
    // Optional effects.
    km::Handle<km::GameObject> decalEffect;
    km::Handle<km::GameObject> tailEffect;
    km::Handle<km::GameObject> flyEffect;
    // Optional fading sprite decal.
    km::Handle<ArrowDecals> arrowDecals;
    // The world pose kept by keepTrans (rotation as Euler angles).
    glm::vec3 bRotation{0.0f};
    glm::vec3 bPos{0.0f};
    // The shotgun's fake arrows (absent for other weapons; a slot may be empty) and the weapon's
    // holders (holder 0 carries the arrow, holder i + 1 the fake arrow of slot i).
    std::optional<std::vector<km::Handle<ArrowObject>>> fakeArrows;
    std::vector<km::Handle<km::GameObject>> fakeParents;
    bool mIsRotate = true;
    WeaponType weaponType = WeaponType::Riflt;

    float CurrArrowLength() const { return mArrowLength; }
    // Positions of the head / the back of the head in the arrow's local space.
    glm::vec3 getHeadDiffPosFromCenter() const;
    glm::vec3 getHeadTailDiffPosFromCenter() const;

    // Launches the flight (velocity is not used: the record sets the timing).
    void Shoot(std::shared_ptr<ShootData> data, TargetManager* targetMgr, float velocity,
               LocalMoveCamera* camera);
    void keepTrans();
    void restoreTrans();
    // Lands the arrow on endPos; returns how.
    Landing tryPhysicalCollision(EnvMaterials hitted, HitObjectType objType, bool hitRealTarget,
                                 const glm::vec3& endPos);
    // Moves the arrow by (maxDistance - |currentPos - startPos|) x k x (right - up), k = 0.005
    // past 50 units, else 0.03; nothing once the distance reaches maxDistance.
    void HandlerFakeArrowPos(const glm::vec3& startPos, const glm::vec3& currentPos, float maxDistance);

    // ---- rigid body ----
    void OpenArrowRigid(const glm::vec3& forceVec);
    void CloseArrowRigid();

    // ---- effects and marks ----
    void ShowArrowEffect();
    void HideArrowEffect(bool closeRigid);
    void ShowDecal(const glm::vec3& hitPos, const glm::vec3& hitNormal);
    // Each fake arrow's marks near hitPos, then the arrow's own decal placed again (only with a
    // decal object and a fake-arrow array).
    void ShowFakeArrowDecal(const glm::vec3& hitPos, const glm::vec3& hitNormal);

    // ---- fake arrows ----
    bool InitFakeArrowArray(int size);
    void AddFakeArrow(ArrowObject* fake, const std::vector<km::Handle<km::GameObject>>& parents);
    void HideFakeArrow();
    void ShowFakeArrow();
    void AddSubArrowObject();
    void HideFakeArrowEffect();
    void AttachFakeArrow_HitTarget();
    void AttachFakeArrow_Miss();
    void ChangeFakeArrowLayer();
    void OpenFakeArrowRigid(const glm::vec3& force, const glm::vec3& arrowPos);
    void CloseFakeArrowRigid();
    void ResetSubArrowObject();

    // Sticks the arrow into final_to at the record's last hit (the machine gun's first obstacle
    // hit when it has one, the arrow moved there): parented into the target, layer "Default", the
    // fake arrows released beside it, the shadow projector (when present) put under the arrow,
    // keeping its world pose. Other weapons then hide the arrow inside a living animated
    // character target, keep it without marks in a dead one, and show the marks everywhere else.
    // Nothing without a hit or final_to.
    void PlayHitAnimation(const ShootData& data);

    // Back under the holder (not for the shotgun) and hidden, when the arrow has no parent.
    void ResetParent();
    void ChangeChildLayer(std::string_view layer_name);
    void ChangeChildLayer(int layer);
    // Destroys this object `seconds` of real time from now (a routine on the arrow).
    void DealyDestory(float seconds);
    void SetArrowInfo(std::string hitEffectName, bool rotate);

    void Awake() override;
    void OnDisable() override;

private:
    friend class ArrowFlight;
    // One hit of the record at `index` applied to its target (when found).
    void ApplyHit(ShootData& data, ShootResult& hit, int index);
    // End of a flight: landing, hand-over, the shotgun's delayed destruction.
    void EndFlight(const std::shared_ptr<ShootData>& data, const glm::vec3& end);
    void RaiseTrackFinished();
    // Destroys `victim` `seconds` of real time from now, by a routine on this arrow.
    void DestroyLater(km::GameObject* victim, float seconds);
    km::Transform* Model() const;
    // Fake arrows present, in slot order.
    template <class F>
    void EachFake(F&& f);

    TargetManager* targetMgr_ = nullptr;
};
