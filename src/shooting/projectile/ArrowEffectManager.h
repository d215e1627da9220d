#pragma once
// ArrowEffectManager: a cache of one trail effect per arrow state (both states use
// "Prefabs/Effect/Arrow_Effect_Trail"). preLoadWhenArrowOK makes the effects once (until ClearAll):
// each template is loaded at once (not cached) and instantiated, and its ArrowFxDelay, or else its
// DelayDisable, is stopped and kept for the state; an instance without either is destroyed and
// nothing is kept for that state. playArrowFx hangs a kept ArrowFxDelay under a parent and plays
// it; for `fly` the effect's local rotation is reset and it is turned to look at the world point
// -offset. A state with no live effect (none kept, or its object gone with its scene) gets the one
// error line "playArrowFx arrowFxCached is not has DelayDisable state=<state>" and nothing else.
// The effects belong to the scene that was current at the preload. Main thread only.

#include <cstdint>
#include <map>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/Handle.h"

class DelayDisable;
namespace km {
class Transform;
}

enum class ArrowState : int32_t { fly = 0, hit = 1 };
std::string_view ArrowStateName(ArrowState state);

class ArrowEffectManager {
public:
    // The effect path of each state.
    static const std::map<ArrowState, std::string_view>& arrowFxPath();

    void preLoadWhenArrowOK();
    void playArrowFx(ArrowState state, km::Transform* parent, const glm::vec3& offset);
    void stopArrowFx(ArrowState state);
    // Destroys every kept effect, empties the cache and allows a new preload.
    void ClearAll();

    bool isPreloadFinshed() const { return isPreloadFinshed_; }
    // The live effect kept for a state, or null.
    DelayDisable* cached(ArrowState state) const;

private:
    std::map<ArrowState, km::Handle<DelayDisable>> arrowFxCached_;
    bool isPreloadFinshed_ = false;
};
