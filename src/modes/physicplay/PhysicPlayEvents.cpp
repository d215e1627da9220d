/*
 * Builds, sends and traces the messages that link the props. Release lists and row ids are read
 * from a target's shape data, and the trace texts render the arguments of both events.
 */
#include "modes/physicplay/PhysicPlayEvents.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/core/Trace.h"
#include "engine/events/Messenger.h"
#include "targets/model/TargetData.h"
#include "targets/model/TargetObject.h"

namespace physicplay {

// With ids {3, 7}, row 3 is released and row 4 is not; no list and an empty list both answer true.
bool RigiBodyList::Releases(int32_t id) const {
    return !ids || ids->empty() || std::find(ids->begin(), ids->end(), id) != ids->end();
}

std::string TraceText(const RigiBodyList& list) {
    if (!list.ids) return "-";
    return fmt::format("{}", fmt::join(*list.ids, ","));
}

std::string TraceText(const BlastPoint& p) {
    return fmt::format("{:g},{:g},{:g}", p.position.x, p.position.y, p.position.z);
}

// The ids are copied, so the list does not depend on the target staying alive during a broadcast.
RigiBodyList OwnList(const TargetObject* target) {
    const TargetData* data = target ? target->m_shape.Get() : nullptr;
    if (!data || data->openRigiBody.empty()) return {};
    return {data->openRigiBody};
}

// The shape's row wins; the ID in the target's own data is the fallback.
int32_t RowId(const TargetObject* target) {
    if (!target) return 0;
    if (const TargetData* data = target->m_shape.Get()) return data->targetDataID;
    return target->m_targetData.ID;
}

void BroadcastOpen(const RigiBodyList& list) {
    km::Messenger::Broadcast<RigiBodyList>(kOpenAllRigibody, list);
}

void BroadcastBoom(const glm::vec3& position, float range, float power) {
    km::Messenger::Broadcast<BlastPoint, float, float>(kBoomDestroy, BlastPoint{position}, range, power);
}

void TracePhysics(std::string_view what, const TargetObject* target, std::string_view how) {
    // Returns before any text is built when tracing is off.
    if (!km::Trace::Enabled()) return;
    const std::string row = std::to_string(RowId(target));
    km::Trace::Emit("physics", what, how.empty() ? row : row + " " + std::string(how));
}

}  // namespace physicplay
