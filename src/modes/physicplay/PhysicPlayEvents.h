#pragma once
// The two events that chain physics-play props together, their argument types and the `physics`
// trace lines of the props.
//
// "OPEN_ALL_RIGIBODY" (RigiBodyList): release the bodies of the listed props (TargetData row ids);
// no list, or an empty one, releases every prop. Its trace text is the ids joined by "," ("-" for
// no list).
// "BOOM_DESTROY" (BlastPoint, float range, float power): an explosion; the position reads "x,y,z".
//
// Listeners mark both events permanent, so a scene load keeps them; each listener goes with its
// component. Broadcasts nest: a listener may broadcast again while a broadcast is delivered.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

class TargetObject;

namespace physicplay {

inline constexpr const char* kOpenAllRigibody = "OPEN_ALL_RIGIBODY";
inline constexpr const char* kBoomDestroy = "BOOM_DESTROY";

struct RigiBodyList {
    std::optional<std::vector<int32_t>> ids;  // none: every prop

    // True when the list releases the prop of row `id`.
    bool Releases(int32_t id) const;
};
std::string TraceText(const RigiBodyList& list);

struct BlastPoint {
    glm::vec3 position{0.0f};
};
std::string TraceText(const BlastPoint& p);

// The target's own release list (TargetData.openRigiBody); none when it has none.
RigiBodyList OwnList(const TargetObject* target);
// The target's TargetData row id; 0 without one.
int32_t RowId(const TargetObject* target);

void BroadcastOpen(const RigiBodyList& list);
void BroadcastBoom(const glm::vec3& position, float range, float power);

// `physics <what> <row> [how]`.
void TracePhysics(std::string_view what, const TargetObject* target, std::string_view how = {});

}  // namespace physicplay
