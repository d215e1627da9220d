// Trace lines: one line per event, whatever the texts hold.
#include "engine/core/Trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        km::Trace::Reset();
        km::Trace::Enable([this](std::string_view line) { lines.emplace_back(line); });
    }
    // The sink captures this fixture, so it has to go before the fixture is destroyed.
    void TearDown() override { km::Trace::Reset(); }
    std::vector<std::string> lines;
};

TEST_F(TraceTest, ControlCharactersAndBackslashesAreEscapedSoEachEventIsOneLine) {
    struct Case {
        const char* name;
        std::string text;
        std::string escaped;
    };
    // The NUL byte is added as a string of length 1, because a string built from a plain literal
    // would end at it.
    const Case cases[] = {
        {"newline", "a\nb", "a\\nb"},
        {"carriage return", "a\rb", "a\\rb"},
        {"tab", "a\tb", "a\\tb"},
        {"other control", std::string("a\x01z\x1f", 4) + std::string(1, '\0') + "\x7f",
         "a\\x01z\\x1f\\x00\\x7f"},
        {"backslash", "C:\\saves\\n", "C:\\\\saves\\\\n"},
        {"plain text and UTF-8 stay", "Start \xd8\xa7 1.5", "Start \xd8\xa7 1.5"},
    };
    km::Trace::SetFrame(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        // The text goes through both argument places here and through the field before them in the
        // next call, so each place is checked for escaping.
        km::Trace::Emit("ui", c.text, c.text);
        km::Trace::Emit(c.text, "n");
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "f3 ui " + c.escaped + " " + c.escaped);
        EXPECT_EQ(lines[1], "f3 " + c.escaped + " n");
        for (const std::string& line : lines) {
            // The cast matters for UTF-8: a byte such as 0xd8 is negative where char is signed and
            // would count as below 0x20.
            for (char ch : line)
                EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) << "raw control character";
        }
    }
}

}  // namespace
