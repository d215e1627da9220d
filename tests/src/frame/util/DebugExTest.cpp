/*
 * Checks the debug helper on three points: messages reach the log with a colour tag and the
 * matching level, one static switch silences both logging and line drawing, and drawn lines go
 * into a list of limited length. The switch and the line list are read straight from the class,
 * while log output is read back through the fixture's LogLines().
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "frame/util/DebugEx.h"
#include "support/EngineTest.h"

namespace {

using Qel::Util::DebugEx;

class DebugExTest : public km::test::EngineTest {};

TEST_F(DebugExTest, ColouredLinesAtTheirLevels) {
    DebugEx::Log("hello");
    DebugEx::Log("tinted", DebugEx::PURPLE);
    DebugEx::LogWarning("careful");
    DebugEx::LogError("broken");
    DebugEx::LogException(std::runtime_error("thrown"));
    // A fatal check, because the loop below indexes five entries and would read past the end of a
    // shorter log.
    ASSERT_EQ(LogLines().size(), 5u);
    // The exception is the odd one out: its text is logged at Error level with no colour tag.
    const std::pair<km::LogLevel, const char*> expected[] = {
        {km::LogLevel::Info, "<color=green>hello</color>"},
        {km::LogLevel::Info, "<color=purple>tinted</color>"},
        {km::LogLevel::Warning, "<color=yellow>careful</color>"},
        {km::LogLevel::Error, "<color=red>broken</color>"},
        {km::LogLevel::Error, "thrown"},
    };
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(LogLines()[i].level, expected[i].first);
        EXPECT_EQ(LogLines()[i].text, expected[i].second);
    }
}

TEST_F(DebugExTest, SwitchedOffWritesAndDrawsNothing) {
    DebugEx::EnableDebug = false;
    DebugEx::Log("a");
    DebugEx::LogWarning("b");
    DebugEx::LogError("c");
    DebugEx::LogException(std::runtime_error("d"));
    DebugEx::DrawLine({0, 0, 0}, {1, 1, 1});
    DebugEx::Break();  // no debugger attached: returns
    EXPECT_TRUE(LogLines().empty());
    EXPECT_TRUE(DebugEx::Lines().empty());
}

TEST_F(DebugExTest, ResetSwitchesItBackOn) {
    DebugEx::EnableDebug = false;
    DebugEx::Reset();
    EXPECT_TRUE(DebugEx::EnableDebug);
}

TEST_F(DebugExTest, DrawLineKeepsTheLatestLinesWithDefaults) {
    DebugEx::DrawLine({0, 0, 0}, {1, 0, 0});
    DebugEx::DrawLine({0, 0, 0}, {0, 1, 0}, {1, 0, 0, 1}, 2.5f, false);
    ASSERT_EQ(DebugEx::Lines().size(), 2u);
    EXPECT_EQ(DebugEx::Lines()[0].color, glm::vec4(1.0f));
    EXPECT_EQ(DebugEx::Lines()[0].duration, 0.0f);
    EXPECT_TRUE(DebugEx::Lines()[0].depthTest);
    EXPECT_EQ(DebugEx::Lines()[1].end, glm::vec3(0, 1, 0));
    EXPECT_FALSE(DebugEx::Lines()[1].depthTest);
    // Two lines are already stored, so kMaxLines more would make kMaxLines + 2. The size stops at
    // the cap while the newest line, with x at kMaxLines - 1, is still last, so older entries give
    // way.
    for (size_t i = 0; i < DebugEx::kMaxLines; ++i)
        DebugEx::DrawLine({0, 0, 0}, {static_cast<float>(i), 0, 0});
    EXPECT_EQ(DebugEx::Lines().size(), DebugEx::kMaxLines);
    EXPECT_EQ(DebugEx::Lines().back().end.x, static_cast<float>(DebugEx::kMaxLines - 1));
}

}  // namespace
