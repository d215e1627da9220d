/*
 * Draw, Lines and Clear share one vector behind S(), created on first use.
 */
#include "engine/render/DebugLines.h"

#include "engine/core/Resettable.h"

namespace km {
namespace {

std::vector<DebugLines::Line>& S() {
    static Resettable<std::vector<DebugLines::Line>> lines("km.render.debugLines", ResetLayer::Systems);
    return *lines;
}

}  // namespace

void DebugLines::Draw(const glm::vec3& start, const glm::vec3& end, const glm::vec4& color) {
    auto& lines = S();
    // Dropping before the push keeps the size at 1024; the erase shifts the other 1023 down.
    if (lines.size() >= kMaxLines) lines.erase(lines.begin());
    lines.push_back({start, end, color});
}

const std::vector<DebugLines::Line>& DebugLines::Lines() {
    return S();
}

void DebugLines::Clear() {
    S().clear();
}

}  // namespace km
