#pragma once
// WindEffect: pushes the live particles of the particle systems in its object and below it
// (collected when it is made) sideways with the round's wind, once: when it starts with at least
// one system, it reads WindManager's getActivatedWind, sets the x velocity of every live particle
// of the first system to wind.x x 2 (y and z kept), waits three frames, does the next system, and
// ends after the last. Main thread only.

#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"

class WindEffect : public km::Component {
public:
    static constexpr float REV_WIND_FORCE = 2.0f;
    static constexpr int kFramesBetweenSystems = 3;

    std::vector<km::Handle<km::ParticleSystem>> windParticles;

    void Awake() override;
    void Start() override;

private:
    km::Routine Push();
};

// WindBuffChangeAni: a floating label: whenever its object is enabled it moves to the height of
// initPos (x and z kept) and deactivates its object 0.5 s later; every frame it rises along its
// own up axis at 0.1 units a second.
class WindBuffChangeAni : public km::Component {
public:
    static constexpr float kRiseSpeed = 0.1f;
    static constexpr float kShownSeconds = 0.5f;

    km::Handle<km::GameObject> initPos;

    void OnEnable() override;
    void Update() override;
};
