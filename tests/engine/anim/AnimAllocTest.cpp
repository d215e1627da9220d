// Steady-state animation frames allocate nothing.
#include <gtest/gtest.h>

#include "AnimSceneSupport.h"
#include "AnimTestSupport.h"
#include "engine/anim/AnimationSystem.h"
#include "support/AllocCounter.h"

namespace km::test {
namespace {

TEST_F(AnimTest, SteadyFramesWith500PlayersAnd100AnimatorsAllocateNothing) {
    // Receivers that allocate nothing themselves.
    int events = 0, writes = 0;
    AnimationHooks::SetEventInvoker(
        [&](GameObject&, std::string_view, const EventArg&) { return ++events > 0; });
    AnimationHooks::SetPropertySetter(
        [&](GameObject&, std::string_view, std::string_view, float) { return ++writes > 0; });
    BuildAnimatedScene(500, 100);
    ASSERT_EQ(AnimationSystem::PlayerCount(), 500u);
    ASSERT_EQ(AnimationSystem::AnimatorCount(), 100u);
    FrameLoop::Step(60);  // warm up: bindings made, lists at their steady size

    const int eventsBefore = events;
    size_t allocations;
    {
        AllocScope scope;
        FrameLoop::Step(100);
        allocations = scope.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(events, eventsBefore + 500);  // the frames did fire events
    EXPECT_GT(writes, 0);
}

}  // namespace
}  // namespace km::test
