// The gift pop-up end to end in its developer scene, on a folder that has started once: the
// scripted tap takes the free gift of weapon 16, level 25's entry panel opens 0.8 s later
// although the pop-up is gone, its Play starts level 25, and the record holds 16 owned and in
// use for the rifles.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/RunCommand.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using apptest::RunCommand;

class GiftRunTest : public EngineTest {};

// The frame of the first trace line that is exactly `event` (after the frame), -1 without one.
int FrameOf(const std::string& out, const std::string& event) {
    size_t pos = 0;
    while ((pos = out.find(" " + event + "\n", pos)) != std::string::npos) {
        const size_t start = out.rfind('\n', pos);
        const size_t begin = start == std::string::npos ? 0 : start + 1;
        if (out[begin] == 'f' && out.find(' ', begin) == pos)
            return std::stoi(out.substr(begin + 1, pos - begin - 1));
        ++pos;
    }
    return -1;
}

TEST_F(GiftRunTest, TheFreeGiftOfSixteenLeadsOnToLevelTwentyFive) {
    const std::string persist = (TempDir() / "p").string();
    ASSERT_TRUE(apptest::StartOnce(persist)) << "the first login";
    int code = -1;
    const std::string out =
        RunCommand(apptest::GameCommand(persist, " --scene GiftTest --seconds 6 --trace --input " +
                                                     std::string(KM_SOURCE_DIR) +
                                                     "/tests/app/fixtures/gift-weapon.input"),
                   code);
    ASSERT_EQ(code, 0) << out;
    const int gift = FrameOf(out, "ui open GiveGiftsPanel(Clone)");
    ASSERT_GE(gift, 0) << out;
    // The tap's frame is the one that closes the pop-up (its button destroys it).
    const int tap = FrameOf(out, "ui close GiveGiftsPanel(Clone)");
    const int entry = FrameOf(out, "ui open LeveLEnterInfo(Clone)");
    const int load = FrameOf(out, "battle load 25 0 False");
    ASSERT_GT(tap, gift) << out;
    EXPECT_GE(entry - tap, 48) << "0.8 s after the tap\n" << out;
    EXPECT_GT(load, entry) << out;
    EXPECT_EQ(out.find("\nerror "), std::string::npos) << out;

    const std::string record = RunCommand(apptest::SavetoolCommand() + " player " + persist, code);
    ASSERT_EQ(code, 0) << record;
    EXPECT_NE(record.find("weapons {\n  key: 16\n  value: Own\n}"), std::string::npos) << record;
    EXPECT_NE(record.find("weaponsInUse {\n  value: 16\n}"), std::string::npos) << record;
}

}  // namespace
}  // namespace km::test
