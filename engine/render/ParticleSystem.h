#pragma once
// ParticleSystem: an effect emitter (headless: playback state and live particles without
// pictures). It advances in the frame's animation phase (ParticleSystems, order
// kParticlePhaseOrder) by scaled time (real time with main.useUnscaledTime), times
// main.simulationSpeed. A system that does not loop stops "playing" once its time reaches
// main.duration (plus main.startDelay); a looping one plays until stopped.
//
// Live particles: while playing, past main.startDelay and with emission enabled, the system emits
// emission.rateOverTime particles a second (fractions carry over to the next step), each at the
// system's position with a velocity of zero. Every step moves each particle by its velocity and
// ages it; a particle lives main.startLifetime seconds. Particles() gives them to read and write
// (a wind pushing them sets their velocity). Stop and Clear remove them; Pause freezes them. Room
// for rateOverTime x startLifetime particles is made when the system starts playing, so a steady
// emitter allocates nothing per step.
//
// Play / Stop / Pause / Clear act on this system and, with withChildren (the default), on every
// particle system of the active objects below it. Play on a paused system resumes it; on a
// stopped one starts from time 0. With main.playOnAwake (default true) each enable plays the
// system (this one only); disabling stops it.

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace km {

struct ParticleMain {
    float duration = 5.0f;  // seconds
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    float startLifetime = 5.0f;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
};

struct ParticleEmission {
    bool enabled = true;
    float rateOverTime = 10.0f;
};

struct Particle {
    glm::vec3 position{0.0f};  // world
    glm::vec3 velocity{0.0f};  // world units per second
    float age = 0.0f;          // seconds since emitted
};

class ParticleSystem : public Component {
public:
    ParticleMain main;
    ParticleEmission emission;

    // How many particles are alive now (the emitted ones younger than main.startLifetime).
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    std::vector<Particle>& Particles() { return particles_; }
    const std::vector<Particle>& Particles() const { return particles_; }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Pause(bool withChildren = true);
    // Removes the live particles (counted by ClearCount()).
    void Clear(bool withChildren = true);
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return paused_; }
    bool IsStopped() const { return !playing_ && !paused_; }
    // Seconds since the system started playing (0 when stopped).
    float GetTime() const { return static_cast<float>(time_); }
    int ClearCount() const { return clears_; }

    // One step (the animation phase calls it with scaled and real seconds).
    void Advance(double scaledDt, double realDt);

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class F>
    void ForTree(bool withChildren, F&& f);
    void PlaySelf();
    void StopSelf();

    bool playing_ = false;
    bool paused_ = false;
    void Emit(double dt);

    double time_ = 0.0;
    double toEmit_ = 0.0;
    int clears_ = 0;
    std::vector<Particle> particles_;
};

// Advances every enabled particle system once per frame; registers its frame-phase callback when
// the first system is enabled. Registered with the ServiceRegistry ("km.render.particles").
class ParticleSystems {
public:
    static void Advance(double scaledDt, double realDt);
    static size_t Count();
    static void Add(ParticleSystem* p);
    static void Remove(ParticleSystem* p);
    static void Reset();
};

}  // namespace km
