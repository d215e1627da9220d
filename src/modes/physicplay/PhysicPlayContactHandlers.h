#pragma once
// The contact handlers of the physics-play breakables. Each sits on one body of a prop (its object
// carries the rigid body and the collider) and holds the prop's breakable in `breakCtrl`; it reacts
// to the start of each collision of that body. A speed is the length of the velocity a body came
// into the contact with (before the physics step solved it). Every
// break goes through PhysicPlayBreakCtrl::DeathTarget with the first contact point and its normal.
//
// - PhysicPlayCollusionHandler (landing): on the layer "Ground" faster than dropGroundSpeed it
//   raises dust (the big cloud and "ph_rock_fall_down" for two or more contact points, else the
//   small ones) and from then on ignores every contact. Its first contact (not with pieces) while
//   faster than openRigiSpeed broadcasts the prop's release list once, when the list is not empty.
// - PhysicPlayDropBreakHandler: counts contacts only after "OPEN_ALL_RIGIBODY" released its prop,
//   never from pieces or from another drop-break prop. Once it has moved farther than
//   fallOffHeight from where it was released (the full distance), any contact breaks it;
//   otherwise ground or wall while faster than 0.1 (when isGroundBreak), or a body heavier than 1
//   faster than poundSpeed. It breaks once.
// - PhysicPlayBoomCollusionHandler (blast contact): while the prop's model shows, breaks it once
//   when either body is faster than poundSpeed; never against pieces or an insulator prop.
// - PhysicPlayRollCollusionHandler (boulder): smashes, once, the prop of a drop-break handler on
//   an object tagged "ice" it hits at 0.3 or faster.
// The blast-contact and boulder handlers play "ph_rockRoll" looped at their first contact (once,
// when the prop's rollSoundTime is above 0) and stop it rollSoundTime seconds of game time later;
// destroying the handler before then stops it at once. Main thread only.

#include <memory>

#include <glm/glm.hpp>

#include "engine/content/Template.h"
#include "engine/events/ListenerHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "modes/physicplay/PhysicPlayEvents.h"

namespace km {
class Rigidbody;
}
class PhysicPlayBreakCtrl;

namespace physicplay {

// The rolling sound of one handler: started at most once, stopped after its time or when the
// handler goes.
class RollSound {
public:
    void Start(float seconds);
    // Cancels a pending stop and stops the sound it started.
    void Cancel();
    bool Started() const { return started_; }

private:
    km::RoutineHandle stop_;
    bool started_ = false;
    std::shared_ptr<bool> playing_;  // shared with the pending stop
};

}  // namespace physicplay

class PhysicPlayCollusionHandler : public km::Component {
public:
    float dropGroundSpeed = 2.0f;
    float openRigiSpeed = 0.3f;
    km::Handle<PhysicPlayBreakCtrl> breakCtrl;
    bool mCollision = false;
    bool mSendOpenRigi = false;
    km::TemplateRef mDustEffect_big;
    km::TemplateRef mDustEffect_small;
    km::Handle<km::Rigidbody> mRigi;

    static constexpr const char* kDustBig = "Prefabs/Effect/fx_DustFog";
    static constexpr const char* kDustSmall = "Prefabs/Effect/fx_DustFog_small";

    void Awake() override;
    void OnContactEnter(const km::ContactInfo& info) override;

private:
    void Dust(const glm::vec3& at, bool big);
};

class PhysicPlayDropBreakHandler : public km::Component {
public:
    bool mCollision = false;
    km::Handle<km::Rigidbody> mRigi;
    km::Handle<PhysicPlayBreakCtrl> breakCtrl;
    bool IsCheckCollision = false;
    float mPoundSpeed = 0.0f;
    float mFallOffHeight = 0.0f;
    bool mIsGroundBreak = true;
    glm::vec3 mOriginPos{0.0f};  // where it was released
    bool mFallDone = false;

    void OnOpenRigibody(const physicplay::RigiBodyList& list);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnContactEnter(const km::ContactInfo& info) override;

private:
    void CopyFromProp();
    km::Subscription open_;
};

class PhysicPlayBoomCollusionHandler : public km::Component {
public:
    bool mCollision = false;
    km::Handle<km::Rigidbody> mRigi;
    km::Handle<PhysicPlayBreakCtrl> breakCtrl;
    float mPoundSpeed = 0.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnContactEnter(const km::ContactInfo& info) override;

private:
    physicplay::RollSound mSoundCor;
};

class PhysicPlayRollCollusionHandler : public km::Component {
public:
    km::Handle<PhysicPlayBreakCtrl> breakCtrl;
    km::Handle<km::Rigidbody> mRigi;
    bool mCollision = false;
    float viewRadius = 8.0f;      // not used by the game
    float viewAngleStep = 40.0f;  // not used by the game

    void Awake() override;
    void OnDestroy() override;
    void OnContactEnter(const km::ContactInfo& info) override;

private:
    physicplay::RollSound mSoundCor;
};
