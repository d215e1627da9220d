// The extra-shots offer watched by the automatic player on an empty persistent folder: a filled
// ad closes the offer on its earned reward before any match end; with no fill the offer's own
// tip comes about 2 s after the watch, and its continue then ends level 1 as a fail.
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

struct Line {
    long frame;
    std::string event;
};

class OfferRunTest : public EngineTest {
protected:
    static std::string Game() { return std::string(KM_BINARY_DIR) + "/app/kestrelmark"; }
    std::vector<Line> Run(const std::string& name, const std::string& extra) {
        const std::string dir = (TempDir() / name).string();
        std::filesystem::create_directories(dir);
        int code = -1;
        const std::string out =
            RunCommand(Game() + " --persist " + dir +
                           " --autoplay miss --autoplay-offer watch --seconds 15 --trace --quiet" + extra,
                       code);
        EXPECT_EQ(code, 0) << out;
        std::vector<Line> lines;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);)
            if (l.size() > 1 && l[0] == 'f' && std::isdigit(static_cast<unsigned char>(l[1])))
                lines.push_back({std::stol(l.substr(1)), l.substr(l.find(' ') + 1)});
        return lines;
    }
    // Index of the first line at or after `from` that starts with `want`, or -1.
    static int Find(const std::vector<Line>& lines, const std::string& want, int from = 0) {
        for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i)
            if (lines[i].event.rfind(want, 0) == 0) return i;
        return -1;
    }
};

TEST_F(OfferRunTest, AWatchedOfferClosesOnTheRewardOrShowsItsTipWithoutAnAd) {
    {
        SCOPED_TRACE("fill");
        const std::vector<Line> lines = Run("fill", "");
        const int open = Find(lines, "ui open AdArrow(Clone)");
        const int show = Find(lines, "sdk showRewardedAd", open);
        const int earned = Find(lines, "sdk triggerRewardedAdEarnedReward", show);
        const int close = Find(lines, "ui close AdArrow(Clone)", earned);
        const int dismissed = Find(lines, "sdk triggerRewardedAdDismissed", earned);
        ASSERT_GE(open, 0);
        ASSERT_GE(show, 0);
        ASSERT_GE(earned, 0);
        ASSERT_GE(close, 0);
        ASSERT_GE(dismissed, 0);
        EXPECT_EQ(lines[close].frame, lines[earned].frame) << "the offer closes on the earned reward";
        const int end = Find(lines, "battle end 1");
        EXPECT_TRUE(end < 0 || end > close);
    }
    {
        SCOPED_TRACE("nofill");
        const std::vector<Line> lines = Run("nofill", " --sdk fill=nofill");
        const int open = Find(lines, "ui open AdArrow(Clone)");
        const int tip = Find(lines, "ui open TipPurchase(Clone)", open);
        const int end = Find(lines, "battle end 1 Fail 0", tip);
        ASSERT_GE(open, 0);
        ASSERT_GE(tip, 0);
        ASSERT_GE(end, 0);
        EXPECT_EQ(Find(lines, "sdk showRewardedAd"), -1);
        EXPECT_EQ(Find(lines, "battle end", open), end);
        // The watch is tapped a few frames after the offer opens; the provider gives up 2 s later.
        const long afterOpen = lines[tip].frame - lines[open].frame;
        EXPECT_GE(afterOpen, 120);
        EXPECT_LE(afterOpen, 120 + 15);
        // The offer's continue, 6 s after the watch, ends the match.
        EXPECT_GE(Find(lines, "ui close AdArrow(Clone)", end), 0);
    }
}

}  // namespace
}  // namespace km::test
