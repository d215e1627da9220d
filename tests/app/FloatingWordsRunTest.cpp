// Level 6 end to end (committed script): after Start and Play, one shotgun shot by touch at the
// level's starting aim takes its three rings, and the HUD floats one combo word over them, parked
// once it has risen.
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

class FloatingWordsRunTest : public EngineTest {
protected:
    // The committed script's run from a player whose best level is 5 (its trace and dumps).
    std::string RunLevelSix() {
        const std::string persist = (TempDir() / "p").string();
        std::filesystem::create_directories(persist);
        int code = -1;
        RunCommand(std::string(KM_BINARY_DIR) + "/bin/savetool usr " + persist + " --set level=5", code);
        EXPECT_EQ(code, 0);
        const std::string out = RunCommand(std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " +
                                               persist + " --seconds 200 --trace --input " + KM_SOURCE_DIR +
                                               "/tests/app/fixtures/level6-combo.input",
                                           code);
        EXPECT_EQ(code, 0) << out;
        return out;
    }
    // The UI dumps of a run's output: the runs of lines between trace lines.
    static std::vector<std::vector<std::string>> Dumps(const std::string& out) {
        std::vector<std::vector<std::string>> dumps;
        bool inDump = false;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            const bool trace =
                line.size() > 1 && line[0] == 'f' && std::isdigit(static_cast<unsigned char>(line[1]));
            if (trace) {
                inDump = false;
                continue;
            }
            if (!inDump) dumps.emplace_back();
            inDump = true;
            dumps.back().push_back(line);
        }
        return dumps;
    }
    // The dumped lines of objects named `name` under the HUD root.
    static std::vector<std::string> InHud(const std::vector<std::string>& dump, const std::string& name) {
        std::vector<std::string> found;
        bool inHud = false;
        for (const std::string& line : dump) {
            if (!line.empty() && line[0] != ' ') inHud = line.starts_with("ShootRootPanelCompared(Clone) ");
            const auto at = line.find_first_not_of(' ');
            if (inHud && at != std::string::npos && line.compare(at, name.size() + 1, name + " ") == 0)
                found.push_back(line.substr(at));
        }
        return found;
    }
};

TEST_F(FloatingWordsRunTest, OneShotgunShotAtTheStartingAimTakesTheThreeRings) {
    const std::string out = RunLevelSix();
    EXPECT_NE(out.find(" battle ready 6\n"), std::string::npos) << out;
    EXPECT_NE(out.find(" shot record 3 ring10,ring10,ring10 "), std::string::npos) << out;
    for (const char* hit :
         {" event TARGET_BE_HIT 601 ", " event TARGET_BE_HIT 602 ", " event TARGET_BE_HIT 603 "})
        EXPECT_NE(out.find(hit), std::string::npos) << hit;
}

// The match's hit handling (ShootMediator::OnHitTheTarget) floats the word.
TEST_F(FloatingWordsRunTest, TheShotFloatsOneComboWordThatIsParkedOnceItHasRisen) {
    const std::string out = RunLevelSix();
    const auto dumps = Dumps(out);
    ASSERT_EQ(dumps.size(), 2u) << out;
    const auto floating = InHud(dumps[0], "ComboItem(Clone)");
    ASSERT_EQ(floating.size(), 1u) << out;
    EXPECT_EQ(floating[0].find("(inactive)"), std::string::npos) << floating[0];
    const auto parked = InHud(dumps[1], "ComboItem(Clone)");
    ASSERT_EQ(parked.size(), 1u);
    EXPECT_NE(parked[0].find("ComboItem(Clone) (inactive)"), std::string::npos) << parked[0];
}

}  // namespace
}  // namespace km::test
