/*
 * Steps particle emitters that sit in a shared list while they are enabled. OnEnable adds a system
 * and asks for the frame callback; that callback advances each listed system, which scales its
 * step, moves its clock, and then lets Emit move, drop and create particles. playing_ and paused_
 * are never both true, and StopSelf clears both together with the clock and the particles.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ActiveList.h"
#include "engine/core/FrameSystems.h"
#include "engine/core/Resettable.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace km {

namespace {

struct ParticleState {
    ActiveList<ParticleSystem> systems;
    PhaseSystem system;
};

ParticleState& State() {
    static Resettable<ParticleState> state("km.render.particles", ResetLayer::Systems);
    return *state;
}

}  // namespace

template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    // This system is handled first, even without a GameObject. The walk below then starts at the
    // children, so another ParticleSystem on the same object is not reached.
    f(*this);
    GameObject* root = GetGameObject();
    if (!root) return;
    Transform& t = root->GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i) {
        t.GetChild(i)->GetGameObject()->VisitSubtree(false, [&](const GameObject& o) {
            for (size_t c = 0; c < o.GetComponentCount(); ++c)
                if (auto* ps = dynamic_cast<ParticleSystem*>(o.GetComponentAt(c))) f(*ps);
            return false;
        });
    }
}

void ParticleSystem::PlaySelf() {
    // Resuming leaves time_, toEmit_ and the particles alone, so the effect continues where it
    // froze. Calling this on a system that is already playing changes nothing.
    if (paused_) {
        paused_ = false;
        playing_ = true;
        return;
    }
    if (!playing_) {
        playing_ = true;
        time_ = 0.0;
        toEmit_ = 0.0;
        // Estimates the steady population: rate 10 and lifetime 5 give 50, so room for 51 is
        // reserved. Negative settings count as 0, and from a million up nothing is reserved and
        // the vector grows as needed.
        const double room = std::ceil(static_cast<double>(std::max(emission.rateOverTime, 0.0f)) *
                                      static_cast<double>(std::max(main.startLifetime, 0.0f)));
        if (room > 0.0 && room < 1e6) particles_.reserve(static_cast<size_t>(room) + 1);
    }
}

void ParticleSystem::StopSelf() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0;
    toEmit_ = 0.0;
    particles_.clear();
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) { p.StopSelf(); });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        if (p.playing_) {
            p.playing_ = false;
            p.paused_ = true;
        }
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        ++p.clears_;
        p.particles_.clear();
    });
}

void ParticleSystem::Emit(double dt) {
    const float lifetime = main.startLifetime;
    // Existing particles move before new ones are added, so a new one keeps age 0 and its emission
    // point until the next step.
    for (Particle& p : particles_) {
        p.position += p.velocity * static_cast<float>(dt);
        p.age += static_cast<float>(dt);
    }
    // The negated comparison also drops a particle when its age or the lifetime is NaN. The
    // lifetime is read anew each step, so shortening it affects particles already alive.
    std::erase_if(particles_, [lifetime](const Particle& p) { return !(p.age < lifetime); });
    if (!emission.enabled || !(emission.rateOverTime > 0.0f) || !(lifetime > 0.0f)) return;
    // Only the part of the step past startDelay emits: with a delay of 1, time_ at 1.05 and dt
    // 0.1, that is 0.05 s, which at rate 10 adds 0.5 to toEmit_.
    const double emitting = std::min(dt, time_ - static_cast<double>(main.startDelay));
    if (emitting <= 0.0) return;
    toEmit_ += emitting * static_cast<double>(emission.rateOverTime);
    const glm::vec3 at = GetGameObject() ? GetTransform().GetPosition() : glm::vec3(0.0f);
    // Whole particles are taken out and the fraction stays: 2.3 emits two and leaves 0.3 for the
    // next step.
    for (; toEmit_ >= 1.0; toEmit_ -= 1.0)
        particles_.push_back(Particle{at, glm::vec3(0.0f), 0.0f});
}

void ParticleSystem::Advance(double scaledDt, double realDt) {
    if (!playing_ || paused_) return;
    const double dt = (main.useUnscaledTime ? realDt : scaledDt) * static_cast<double>(main.simulationSpeed);
    time_ += dt;
    Emit(dt);
    // Finishing goes through StopSelf, so particles still alive at that moment are removed too.
    // This comes after Emit because it resets time_, which Emit reads.
    if (!main.loop && Time::Reached(time_, static_cast<double>(main.startDelay) + main.duration)) StopSelf();
}

void ParticleSystem::OnEnable() {
    ParticleSystems::Add(this);
    // Each system applies its own playOnAwake when enabled, so children are left out here.
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    StopSelf();
    ParticleSystems::Remove(this);
}

void ParticleSystems::Advance(double scaledDt, double realDt) {
    State().systems.ForEach([&](ParticleSystem& p) { p.Advance(scaledDt, realDt); });
}

size_t ParticleSystems::Count() {
    return State().systems.Size();
}

void ParticleSystems::Add(ParticleSystem* p) {
    auto& s = State();
    s.systems.Add(p);
    // Requested on every add, not just the first, so the callback is asked for again after Reset
    // has forgotten it.
    s.system.Ensure(FramePhase::Animation, "particles", kParticlePhaseOrder,
                    [] { ParticleSystems::Advance(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
}

void ParticleSystems::Remove(ParticleSystem* p) {
    State().systems.Remove(p);
}

void ParticleSystems::Reset() {
    auto& s = State();
    s.systems.Clear();
    s.system.Forget();
}

}  // namespace km
