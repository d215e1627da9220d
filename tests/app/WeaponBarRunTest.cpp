// The machine gun and the weapon button on the test range, end to end: a held machine gun on
// lane 8 fires in the burst rhythm until the challenge's shots are spent, one end of track per
// shot; the weapon button opens the weapon panel, which lists the owned rifle with its bullets
// and closes on a background tap after its closing clip.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunCommand.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using apptest::RunCommand;

class WeaponBarRunTest : public EngineTest {
protected:
    std::vector<std::string> Run(const std::string& script, int frames) {
        const std::string persist = (TempDir() / "p").string();
        std::filesystem::create_directories(persist);
        int code = -1;
        const std::string out =
            RunCommand(std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist +
                           " --scene TestRange --trace --frames " + std::to_string(frames) + " --input " +
                           KM_SOURCE_DIR + "/tests/app/fixtures/" + script,
                       code);
        EXPECT_EQ(code, 0) << out;
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        return lines;
    }
    // Frames of the lines whose text after the frame starts with `prefix`.
    static std::vector<int> FramesOf(const std::vector<std::string>& lines, const std::string& prefix) {
        std::vector<int> out;
        for (const auto& l : lines) {
            const auto space = l.find(' ');
            if (l.starts_with("f") && space != std::string::npos &&
                l.compare(space + 1, prefix.size(), prefix) == 0)
                out.push_back(std::stoi(l.substr(1, space - 1)));
        }
        return out;
    }
};

TEST_F(WeaponBarRunTest, AHeldMachineGunOnLaneEightFiresInBurstsUntilTheShotsAreSpent) {
    const auto lines = Run("testrange-machinegun.input", 420);
    const std::vector<int> records = FramesOf(lines, "shot record 1 MG30 ");
    ASSERT_EQ(records.size(), 7u) << "the challenge grants seven";
    EXPECT_EQ(FramesOf(lines, "shot record ").size(), 7u);
    // Three shots 0.15 s apart (a new projectile batch may hold one back a few frames), 0.5 s,
    // three more, 0.5 s, the seventh.
    const auto gap = [&](size_t i) { return records[i + 1] - records[i]; };
    for (size_t i : {0u, 1u, 3u, 4u}) {
        EXPECT_GE(gap(i), 9) << i;
        EXPECT_LE(gap(i), 16) << i;
    }
    for (size_t i : {2u, 5u}) {
        EXPECT_GE(gap(i), 30) << i;
        EXPECT_LE(gap(i), 32) << i;
    }
    // One end of track per record, each before the next record.
    const std::vector<int> ends = FramesOf(lines, "shot end");
    ASSERT_EQ(ends.size(), records.size());
    for (size_t i = 0; i < ends.size(); ++i) {
        EXPECT_GT(ends[i], records[i]);
        if (i + 1 < records.size()) {
            EXPECT_LT(ends[i], records[i + 1]);
        }
    }
    for (const auto& l : lines)
        EXPECT_EQ(l.find(" error "), std::string::npos) << l;
}

TEST_F(WeaponBarRunTest, TheWeaponButtonOpensThePanelWithTheOwnedRifleAndABackgroundTapClosesIt) {
    const auto lines = Run("testrange-weaponbar.input", 220);
    const std::vector<int> opened = FramesOf(lines, "ui open WeaponSystermNew(Clone)");
    const std::vector<int> closed = FramesOf(lines, "ui close WeaponSystermNew(Clone)");
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_EQ(closed.size(), 1u);
    // The background is tapped at frame 160; the closing clip lasts 0.3 s.
    EXPECT_GE(closed[0], 160 + 18);
    // The dump after the opening clip: one shown item, the fresh record's rifle 81 with its 12.
    int shownItems = 0;
    std::vector<std::string> counts;
    bool inPanel = false;
    for (const auto& l : lines) {
        if (l.starts_with("WeaponSystermNew(Clone)")) inPanel = true;
        if (!inPanel) continue;
        const auto at = l.find_first_not_of(' ');
        if (at == std::string::npos) continue;
        if (l.compare(at, 17, "WeaponItem(Clone)") == 0 && l.find("(inactive)") == std::string::npos)
            ++shownItems;
        if (l.compare(at, 6, "Count ") == 0) counts.push_back(l.substr(l.find("text(\"") + 6, 2));
    }
    EXPECT_EQ(shownItems, 1);
    EXPECT_EQ(counts, std::vector<std::string>({"12"}));
}

}  // namespace
}  // namespace km::test
