// Which events a step of playback crosses, for every wrap mode and direction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ClipEvents.h"

namespace km {
namespace {

std::string Crossed(WrapMode wrap, double from, double to, bool includeStart) {
    // Clip of length 1 with events at 0, 0.5 and 1.
    const std::vector<AnimationEvent> events = {{0.0f, "a", {}}, {0.5f, "b", {}}, {1.0f, "c", {}}};
    std::string out;
    ForEachCrossedEvent(events, 1.0, wrap, from, to, includeStart, [&](const AnimationEvent& e) {
        out += e.function;
        return true;
    });
    return out;
}

TEST(ClipEventsTest, CrossingsPerWrapMode) {
    struct Case {
        WrapMode wrap;
        double from, to;
        bool includeStart;
        const char* expected;
    } cases[] = {
        {WrapMode::Once, 0.0, 0.1, true, "a"},   // the start point counts on the first step
        {WrapMode::Once, 0.0, 0.1, false, ""},   // ... and only then
        {WrapMode::Once, 0.1, 0.5, false, "b"},  // (from, to]
        {WrapMode::Once, 0.5, 0.6, false, ""},
        {WrapMode::Once, 0.0, 5.0, true, "abc"},  // one big step jumps over all of them
        {WrapMode::Once, 1.0, 0.4, false, "b"},   // backwards: [to, from)
        {WrapMode::Once, 0.6, -1.0, false, "ba"},
        {WrapMode::Once, 0.3, 0.3, true, ""},  // no step, no event
        {WrapMode::ClampForever, 2.0, 3.0, false, ""},
        {WrapMode::Loop, 0.9, 1.1, false, "ca"},  // end of one cycle, start of the next
        {WrapMode::Loop, 0.2, 2.6, false, "bcabcab"},
        {WrapMode::Loop, 2.6, 1.4, false,
         "bacb"},  // backwards: 2.5, 2.0 ("a" of cycle 2, "c" of cycle 1), 1.5
        {WrapMode::PingPong, 0.2, 1.9, false, "bcb"},  // out to the turn (1.0) and half way back
        {WrapMode::PingPong, 1.9, 2.1, false, "a"},    // the return to the start
    };
    for (const auto& c : cases)
        EXPECT_EQ(Crossed(c.wrap, c.from, c.to, c.includeStart), c.expected)
            << WrapModeName(c.wrap) << " " << c.from << " -> " << c.to;
}

TEST(ClipEventsTest, StopsWhenTheCallbackSaysSo) {
    const std::vector<AnimationEvent> events = {{0.1f, "a", {}}, {0.2f, "b", {}}};
    int calls = 0;
    ForEachCrossedEvent(events, 1.0, WrapMode::Once, 0.0, 1.0, false, [&](const AnimationEvent&) {
        ++calls;
        return false;
    });
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace km
