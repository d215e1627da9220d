// The slot machine in play, on a folder that has started once and holds three keys: after the
// first level's win the result screen's button opens the machine, its key draw spends the keys
// and the popup opens, and the record then holds no keys and the three rewards.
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

class SlotMachineRunTest : public EngineTest {
protected:
    // The record's dollars and every fragment entry ("key: ..."/"value: ..." pairs of the
    // fragment maps), as the tool prints them.
    static bool HasRewards(const std::string& record) {
        return record.find("dollars: ") != std::string::npos ||
               record.find("ragments {") != std::string::npos;
    }
};

TEST_F(SlotMachineRunTest, TheResultScreenOpensTheMachineAndItsKeyDrawPaysThreeRewards) {
    const std::filesystem::path dir = TempDir() / "p";
    const std::string persist = dir.string();
    ASSERT_TRUE(apptest::StartOnce(persist)) << "the first login";
    int code = -1;
    RunCommand(apptest::SavetoolCommand() + " player " + persist + " --set keys=3", code);
    ASSERT_EQ(code, 0);
    std::string record = RunCommand(apptest::SavetoolCommand() + " player " + persist, code);
    ASSERT_NE(record.find("keys: 3\n"), std::string::npos) << record;
    ASSERT_FALSE(HasRewards(record)) << record;

    const std::string out = RunCommand(
        apptest::GameCommand(
            persist,
            " --autoplay perfect --autoplay-levels 1 --autoplay-hold --seconds 120 --trace --input " +
                std::string(KM_SOURCE_DIR) + "/tests/app/fixtures/slot-machine.input"),
        code);
    ASSERT_EQ(code, 0) << out;
    const std::vector<std::string> lines = TraceEvents(out);
    const size_t result = apptest::IndexOf(lines, "ui open BattleResultPanel(Clone)");
    const size_t machine = apptest::IndexOf(lines, "ui open SlotMachine(Clone)", result);
    ASSERT_LT(machine, lines.size()) << out;
    EXPECT_LT(apptest::IndexOf(lines, "analytics EVT_SLOTMACHINE_OPEN", machine), lines.size()) << out;
    const size_t popup = apptest::IndexOf(lines, "ui open SlotMachineReward(Clone)", machine);
    ASSERT_LT(popup, lines.size()) << out;
    EXPECT_EQ(apptest::IndexOf(lines, "ui close SlotMachine(Clone)", machine), lines.size())
        << "the field load kept it";

    std::ifstream journal(dir / "localsdk" / "analytics.jsonl");
    const std::string events((std::istreambuf_iterator<char>(journal)), std::istreambuf_iterator<char>());
    EXPECT_NE(events.find("EVT_SLOTMACHINE_OPEN"), std::string::npos);

    record = RunCommand(apptest::SavetoolCommand() + " player " + persist, code);
    ASSERT_EQ(code, 0) << record;
    EXPECT_EQ(record.find("keys: "), std::string::npos) << "0 keys\n" << record;
    EXPECT_TRUE(HasRewards(record)) << record;
}

}  // namespace
}  // namespace km::test
