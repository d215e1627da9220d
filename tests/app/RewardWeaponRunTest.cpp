// The tenth level's reward weapon in a run on a folder that has started once: after the result
// screen of level 10 the weapon panel opens and plays its sound, weapon 82 is owned and in use for
// the rifles with its fragments complete, and no purchase is reported (a grant is not a buy).
// The same folder then takes money and a weapon state from the save tool.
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

class RewardWeaponRunTest : public EngineTest {
protected:
};

TEST_F(RewardWeaponRunTest, LevelTenGrantsItsWeaponAndTheToolSetsMoneyAndStates) {
    const std::filesystem::path dir = TempDir() / "p";
    const std::string persist = dir.string();
    ASSERT_TRUE(apptest::StartOnce(persist)) << "the first login";
    int code = -1;
    RunCommand(apptest::SavetoolCommand() + " usr " + persist + " --set level=9", code);
    ASSERT_EQ(code, 0);

    const std::string out = RunCommand(
        apptest::GameCommand(persist, " --autoplay perfect --autoplay-levels 1 --seconds 150 --trace"), code);
    ASSERT_EQ(code, 0) << out;
    const std::vector<std::string> lines = TraceEvents(out);
    const size_t result = apptest::IndexOf(lines, "ui open BattleResultPanel(Clone)");
    ASSERT_LT(result, lines.size()) << out;
    const size_t panel = apptest::IndexOf(lines, "ui open ModelShowPanel(Clone)", result);
    ASSERT_LT(panel, lines.size()) << out;
    EXPECT_LT(apptest::IndexOf(lines, "sound UI_LEVELUP 1", panel), lines.size()) << out;

    std::string record = RunCommand(apptest::SavetoolCommand() + " player " + persist, code);
    ASSERT_EQ(code, 0) << record;
    for (const char* entry : {"weapons {\n  key: 82\n  value: Own\n}", "weaponsInUse {\n  value: 82\n}",
                              "weaponFragments {\n  key: 82\n  value: 40\n}"})
        EXPECT_NE(record.find(entry), std::string::npos) << entry << "\n" << record;
    std::ifstream journal(dir / "localsdk" / "analytics.jsonl");
    const std::string events((std::istreambuf_iterator<char>(journal)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(events.empty());
    EXPECT_EQ(events.find("EVT_WEAPON_PURCHASE"), std::string::npos);

    RunCommand(apptest::SavetoolCommand() + " player " + persist + " --set dollars=1000 weapon.82=InStock",
               code);
    ASSERT_EQ(code, 0);
    record = RunCommand(apptest::SavetoolCommand() + " player " + persist, code);
    ASSERT_EQ(code, 0) << record;
    EXPECT_NE(record.find("dollars: 1000\n"), std::string::npos) << record;
    EXPECT_NE(record.find("weapons {\n  key: 82\n  value: InStock\n}"), std::string::npos) << record;
}

}  // namespace
}  // namespace km::test
