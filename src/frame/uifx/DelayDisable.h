#pragma once
// DelayDisable: a pooled one-shot hit effect. PlayEff places it (z replaced by `z` when EnableZ),
// turns its forward axis along the shot's final hit normal with a random roll in [0, 180) whole
// degrees, shows the shot mark, plays the particle systems and stops them `delay` seconds of game
// time later; StopEff hands the object back to the object pool when `usePool` is set.

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Timers.h"

namespace km {
class GameObject;
class ParticleSystem;
}  // namespace km
class ShootData;

class DelayDisable : public km::Component {
public:
    float delay = 0.0f;
    float z = 0.0f;
    bool EnableZ = true;
    km::Handle<km::GameObject> shotMark;
    std::vector<km::Handle<km::ParticleSystem>> mPs;
    bool usePool = false;
    bool isZombieFire = false;
    bool isPlaying = false;

    // Virtual: an effect kind may add to the play and the stop.
    virtual void PlayEff(const glm::vec3& pos, const ShootData* shootData, bool local);
    void PlayEffOnly();
    virtual void StopEff();

    void OnDestroy() override;

protected:
    void ScheduleStop();

private:
    km::TimerHandle stopTimer_;
};
