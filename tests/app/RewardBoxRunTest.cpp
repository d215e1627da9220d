// The reward box in its developer scene, on a folder that has started once at best level 20: the
// box opens, its ad button plays a rewarded ad from the local SDK, the journal holds the box's
// events and the record holds more than before.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/RunCommand.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using apptest::RunCommand;
using apptest::TraceEvents;

class RewardBoxRunTest : public EngineTest {
protected:
    // The sum of every number the record prints for its dollars and fragment maps.
    static long Rewards(const std::string& record) {
        long sum = 0;
        bool inFragments = false;
        size_t pos = 0;
        while (pos < record.size()) {
            const size_t end = record.find('\n', pos);
            const std::string line =
                record.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            pos = end == std::string::npos ? record.size() : end + 1;
            if (line.find("ragments {") != std::string::npos ||
                line.find("FragmentCollected {") != std::string::npos)
                inFragments = true;
            else if (line == "}")
                inFragments = false;
            if (line.rfind("dollars: ", 0) == 0) sum += std::stol(line.substr(9));
            if (inFragments && line.find("value: ") != std::string::npos)
                sum += std::stol(line.substr(line.find("value: ") + 7));
        }
        return sum;
    }
};

TEST_F(RewardBoxRunTest, TheBoxsAdButtonPlaysARewardedAdAndTheRecordGains) {
    const std::filesystem::path dir = TempDir() / "p";
    const std::string persist = dir.string();
    ASSERT_TRUE(apptest::StartOnce(persist)) << "the first login";
    int code = -1;
    RunCommand(apptest::SavetoolCommand() + " usr " + persist + " --set level=20", code);
    ASSERT_EQ(code, 0);
    std::string record = RunCommand(apptest::SavetoolCommand() + " player " + persist, code);
    ASSERT_EQ(code, 0) << record;
    const long before = Rewards(record);

    const std::string out =
        RunCommand(apptest::GameCommand(persist, " --scene RewardBoxTest --seconds 30 --trace --input " +
                                                     std::string(KM_SOURCE_DIR) +
                                                     "/tests/app/fixtures/reward-box.input"),
                   code);
    ASSERT_EQ(code, 0) << out;
    const std::vector<std::string> lines = TraceEvents(out);
    const size_t box = apptest::IndexOf(lines, "ui open RewardBox(Clone)");
    ASSERT_LT(box, lines.size()) << out;
    EXPECT_LT(apptest::IndexOf(lines, "sdk showRewardedAd", box), lines.size()) << out;

    std::ifstream journal(dir / "localsdk" / "analytics.jsonl");
    const std::string events((std::istreambuf_iterator<char>(journal)), std::istreambuf_iterator<char>());
    for (const char* name : {"EVT_REWARDBOX_OPEN", "EVT_REWARDBOX_REQUEST", "EVT_RWD_REWARD_BOX"})
        EXPECT_NE(events.find(name), std::string::npos) << name;

    record = RunCommand(apptest::SavetoolCommand() + " player " + persist, code);
    ASSERT_EQ(code, 0) << record;
    EXPECT_GT(Rewards(record), before) << record;
}

}  // namespace
}  // namespace km::test
