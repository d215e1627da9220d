/*
 * Keeps the enabled clip players and animators in two lists and advances them from one callback in
 * the frame loop. Adding a component also makes sure that callback is registered, so the first one
 * to join starts the system.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/ActiveList.h"
#include "engine/core/FrameSystems.h"
#include "engine/core/Resettable.h"
#include "engine/time/Time.h"

namespace km {
namespace {

struct AnimState {
    ActiveList<ClipPlayer> players;
    ActiveList<Animator> animators;
    PhaseSystem system;
};

AnimState& State() {
    static Resettable<AnimState> state("km.anim.system", ResetLayer::Systems);
    return *state;
}

void EnsureSystem() {
    State().system.Ensure(FramePhase::Animation, "animation", kAnimationPhaseOrder,
                          [] { AnimationSystem::Advance(Time::DeltaTime()); });
}

}  // namespace

void AnimationSystem::Advance(double dt) {
    auto& s = State();
    // Players run first, so an animator that writes the same property in this pass writes after
    // them.
    s.players.ForEach([dt](ClipPlayer& p) { p.Advance(dt); });
    s.animators.ForEach([dt](Animator& a) { a.Advance(static_cast<float>(dt)); });
}

size_t AnimationSystem::PlayerCount() {
    return State().players.Size();
}
size_t AnimationSystem::AnimatorCount() {
    return State().animators.Size();
}

void AnimationSystem::Add(ClipPlayer* p) {
    State().players.Add(p);
    EnsureSystem();
}
void AnimationSystem::Remove(ClipPlayer* p) {
    State().players.Remove(p);
}
void AnimationSystem::Add(Animator* a) {
    State().animators.Add(a);
    EnsureSystem();
}
void AnimationSystem::Remove(Animator* a) {
    State().animators.Remove(a);
}

void AnimationSystem::Reset() {
    auto& s = State();
    s.players.Clear();
    s.animators.Clear();
    // Dropping the token makes the next Add register the callback again; otherwise Ensure would
    // see a held token and skip it.
    s.system.Forget();
}

}  // namespace km
