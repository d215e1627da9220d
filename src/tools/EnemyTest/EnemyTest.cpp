/*
 * Moves a navigation agent round a closed list of points and sets its position by hand on off-mesh
 * links. Update works as a small state machine over stepIndex, canJump, init1 and init3, while the
 * coroutines it starts share jumpDetla, the animator's state index and the agent's speed with it.
 * Start has to run first, since it fills pathArray and finds the agent. The coroutines resolve a
 * handle again after each wait, so they end quietly once the component is gone.
 */
#include "tools/EnemyTest/EnemyTest.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/schedule/Routine.h"
#include "engine/time/Time.h"

namespace {

constexpr const char* kStateIndex = "StateIndex";
constexpr float kSpeed = 5.0f;

float FrameTime() {
    return static_cast<float>(km::Time::DeltaTime());
}

}  // namespace

void EnemyTest::SetState(int index) {
    if (km::Animator* a = mAnimator.Get()) a->SetInteger(kStateIndex, index);
}

void EnemyTest::Start() {
    navAgent = GetGameObject()->GetComponent<km::NavMeshAgent>();
    // If this stayed on, the agent would cross the link by itself while Update also sets the
    // position.
    if (navAgent) navAgent->autoTraverseOffMeshLink = false;
    pathArray = {groundPos, boxPos1, otherBoxPos, brithPos};
    stepIndex = 0;
    canJump = true;
    SetState(1);
    if (navAgent) {
        navAgent->SetDestination(pathArray[0]);
        navAgent->speed = kSpeed;
    }
}

void EnemyTest::Update() {
    // stepIndex stays 0 for many frames, so canJump is what limits the two routines to one start
    // per circuit.
    if (stepIndex == 0 && canJump) {
        km::Routines::Start(GetGameObject(), jump(), "jump");
        km::Routines::Start(GetGameObject(), changeWalk(), "changeWalk");
        canJump = false;
    }
    if (!navAgent) return;
    if (navAgent->isOnOffMeshLink()) {
        // The ends are taken only on the first frame of a link. The position changes below, so a
        // start read every frame would creep along with the object.
        if (init1) {
            const km::OffMeshLinkData link = navAgent->currentOffMeshLinkData();
            km::Log::Infof("OffMeshLinkData link.name={}", link.name);
            if (km::Animator* a = mAnimator.Get()) a->Play("New State");
            SetState(12);
            startPos = GetTransform().GetPosition();
            endPos = link.endPos + glm::vec3(0.0f, navAgent->baseOffset, 0.0f);
            init1 = false;
        }
        offlinkDetla += FrameTime();
        if (offlinkDetla <= duration) {
            // With duration 0.8 and offlinkDetla 0.2, f is 0.25: a quarter of the way along the
            // line, raised by the curve's value at 0.25.
            const float f = offlinkDetla / duration;
            GetTransform().SetPosition(startPos + (endPos - startPos) * f +
                                       glm::vec3(0.0f, curve.Evaluate(f), 0.0f));
            return;
        }
        navAgent->CompleteOffMeshLink();
        offlinkDetla = 0.0f;
        init1 = true;
        init3 = true;
        return;
    }
    if (!navAgent->pathPending() && navAgent->remainingDistance() <= navAgent->stoppingDistance) {
        stepIndex += 1;
        // The last index is 3, so a step to 4 wraps to 0.
        if (stepIndex > maxStepIndex - 1) {
            stepIndex = 0;
            canJump = true;
            // The previous hop leaves this above 1; without the reset the next jump routine would
            // end at its first check.
            jumpDetla = 0.0f;
        }
        SetState(1);
        navAgent->SetDestination(pathArray[static_cast<size_t>(stepIndex)]);
        km::Log::Infof(
            "navmesh stop..................... navAgent.remainingDistance={} navAgent.isOnOffMeshLink={}",
            navAgent->remainingDistance(), navAgent->isOnOffMeshLink() ? "True" : "False");
        return;
    }
    // init3 also starts out true, so this runs once on the first ordinary frame even without a
    // link before it.
    if (init3) {
        SetState(1);
        init3 = false;
    }
}

float EnemyTest::hit(ShootResult*, ShootData*, int) {
    return 0.0f;
}

float EnemyTest::death(ShootResult* sr, ShootData*) {
    return sr ? 5.0f : 0.0f;
}

km::Routine EnemyTest::jump() {
    const km::Handle<EnemyTest> self = GetHandleAs<EnemyTest>();
    co_await km::WaitSeconds{1.0};
    if (EnemyTest* e = self.Get()) {
        e->SetState(12);
        if (e->navAgent) e->navAgent->speed = kSpeed;
    }
    for (;;) {
        EnemyTest* e = self.Get();
        // The value 1 itself still counts: with frames of 0.25 s the curve is added at 0, 0.25,
        // 0.5, 0.75 and 1, five times.
        if (!e || e->jumpDetla > 1.0f) co_return;
        km::Transform& t = e->GetTransform();
        t.SetPosition(t.GetPosition() + glm::vec3(0.0f, e->curve.Evaluate(e->jumpDetla), 0.0f));
        e->jumpDetla += FrameTime();
        co_await km::WaitFrames{1};
    }
}

km::Routine EnemyTest::changeWalk() {
    const km::Handle<EnemyTest> self = GetHandleAs<EnemyTest>();
    // Started together with jump, whose 1 s wait and roughly 1 s of hopping fill these 2 s, so
    // walking resumes at about the landing.
    co_await km::WaitSeconds{2.0};
    if (EnemyTest* e = self.Get()) {
        e->SetState(1);
        if (e->navAgent) e->navAgent->speed = kSpeed;
    }
}

km::Routine EnemyTest::changeAtatck() {
    const km::Handle<EnemyTest> self = GetHandleAs<EnemyTest>();
    co_await km::WaitSeconds{1.2};
    if (EnemyTest* e = self.Get()) {
        e->SetState(10);
        if (km::Animator* a = e->mAnimator.Get()) a->SetTrigger("Attack");
        if (e->navAgent) e->navAgent->speed = kSpeed;
    }
}

km::Routine EnemyTest::FaceToPlayer() {
    const km::Handle<EnemyTest> self = GetHandleAs<EnemyTest>();
    EnemyTest* e = self.Get();
    if (!e) co_return;
    if (e->navAgent) e->navAgent->updateRotation = false;
    const glm::quat from = e->GetTransform().GetRotation();
    const glm::vec3 own = e->GetTransform().GetPosition();
    // The zero height difference keeps the enemy upright. Both rotations are fixed before the
    // loop, so a later change of playerPos is not followed.
    const glm::quat to = km::math::LookRotation({e->playerPos.x - own.x, 0.0f, e->playerPos.z - own.z});
    float t = 0.0f;
    while (t < 1.0f) {
        e = self.Get();
        if (!e) co_return;
        e->GetTransform().SetRotation(km::math::Slerp(from, to, t));
        // With duration 0.8, a frame of 0.02 s adds 0.025, so the turn takes about 40 frames. Link
        // crossings use the same duration.
        t += FrameTime() / e->duration;
        co_await km::WaitFrames{1};
    }
}

// navAgent is not among the fields because Start looks it up on the object.
KM_COMPONENT(EnemyTest, "EnemyTest", km::Field("mAnimator", &EnemyTest::mAnimator),
             km::Field("groundPos", &EnemyTest::groundPos), km::Field("boxPos1", &EnemyTest::boxPos1),
             km::Field("boxPos2", &EnemyTest::boxPos2), km::Field("otherBoxPos", &EnemyTest::otherBoxPos),
             km::Field("playerPos", &EnemyTest::playerPos), km::Field("brithPos", &EnemyTest::brithPos),
             km::Field("isWalking", &EnemyTest::isWalking), km::Field("duration", &EnemyTest::duration),
             km::Field("curve", &EnemyTest::curve));
