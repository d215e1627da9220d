#pragma once
// EnemyTest: a test enemy that walks a circuit of four points on the navigation areas of its
// scene (scene "EnemyTestScene"), crosses the off-mesh links on a jump curve of its own and hops
// in place at the start of each circuit. It is a target behaviour with no hit reaction: `hit`
// takes 0 s and `death` 5 s when a hit record is given (else 0).
//
// When it starts: the agent's own link crossing is switched off; the circuit is groundPos,
// boxPos1, otherBoxPos, brithPos (boxPos2 is not on it); stepIndex 0 with a hop due; "StateIndex"
// 1, the agent sent to point 0 at speed 5.
//
// Every frame, the first case that applies after the hop check (stepIndex 0 with a hop due starts
// the routines "jump" and "changeWalk" and clears canJump):
//   1. On a link: on its first frame log "OffMeshLinkData link.name=<name>", play the animator
//      state "New State", "StateIndex" 12, and take the jump's ends (the agent's position; the
//      link's far end raised by the agent's base offset). offlinkDetla grows by the frame time;
//      while it is at most `duration` the object stands on the straight line between the ends at
//      f = offlinkDetla / duration, raised by curve(f). Once it passes `duration` the link is
//      completed (the agent puts the object on the far end), offlinkDetla is 0 and the next link
//      and the walking state are armed again. So a crossing lasts just over `duration` and its
//      last blended position falls short of the far end.
//   2. Arrived (no path being worked out, remaining distance at most the stopping distance): the
//      next point (after point 3: point 0, with a new hop due and jumpDetla 0), "StateIndex" 1,
//      the agent sent there, and the info line "navmesh stop..................... navAgent.
//      remainingDistance=<distance> navAgent.isOnOffMeshLink=<True|False>".
//   3. Otherwise, once after a link: "StateIndex" 1.
// Routines: "jump" waits 1 s, sets "StateIndex" 12 and speed 5, then each frame while jumpDetla
// is at most 1 adds curve(jumpDetla) to the object's height (so the heights of successive frames
// add up; an empty curve, value 0, never raises it) and grows jumpDetla by the frame time.
// "changeWalk" waits 2 s and sets "StateIndex" 1 and speed 5. "changeAtatck" (nothing starts it)
// waits 1.2 s, sets "StateIndex" 10, the trigger "Attack" and speed 5. "FaceToPlayer" (nothing
// starts it) stops the agent turning the object and turns it, over `duration` seconds by a
// spherical blend, to look along playerPos - own position on the ground plane; the last rotation
// set is the one before the blend reached 1.

#include <array>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Curve.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Handle.h"
#include "targets/behaviours/AnimationPlayer.h"

namespace km {
class Routine;
}

class EnemyTest : public AnimationPlayer {
public:
    enum class navState { ground = 0, jumpDone = 1, dropDone = 2, jumpOther = 3 };

    static constexpr int maxStepIndex = 4;

    km::NavMeshAgent* navAgent = nullptr;
    km::Handle<km::Animator> mAnimator;
    glm::vec3 groundPos{130.0f, -5.0f, -60.0f};
    glm::vec3 boxPos1{134.5f, 3.2f, -92.0f};
    glm::vec3 boxPos2{103.0f, 3.2f, -92.0f};
    glm::vec3 otherBoxPos{108.0f, 3.2f, -92.0f};
    glm::vec3 playerPos{115.0f, -3.0f, -27.0f};
    glm::vec3 brithPos{95.0f, 0.0f, -75.0f};
    bool isWalking = false;
    float duration = 0.8f;
    float offlinkDetla = 0.0f;
    km::Curve curve;
    std::array<glm::vec3, maxStepIndex> pathArray{};
    int stepIndex = -1;
    bool canJump = false;
    float jumpDetla = 0.0f;
    bool init1 = true;
    bool init3 = true;
    glm::vec3 startPos{0.0f};
    glm::vec3 endPos{0.0f};

    void Start() override;
    void Update() override;

    float hit(ShootResult* sr, ShootData* data, int life) override;
    float death(ShootResult* sr, ShootData* data) override;

    km::Routine jump();
    km::Routine changeWalk();
    km::Routine changeAtatck();
    km::Routine FaceToPlayer();

private:
    void SetState(int index);
};
