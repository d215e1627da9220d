// The treasure boxes end to end: on a folder at best level 10 with a copper medal on levels 1 to
// 10, the menu's treasure panel opens box 1 of the first prize; the box screen's close credits
// the box's fragments, sets the box's bit and builds the menu root again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/RunCommand.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using apptest::RunCommand;
using apptest::TraceEvents;

class TreasureBoxRunTest : public EngineTest {
protected:
    static std::string Bin(const std::string& tool) { return std::string(KM_BINARY_DIR) + "/bin/" + tool; }
    // The value of `"key":N` in a table row dump.
    static int Field(const std::string& row, const std::string& key) {
        const auto at = row.find("\"" + key + "\":");
        return at == std::string::npos ? -1 : std::stoi(row.substr(at + key.size() + 3));
    }
};

TEST_F(TreasureBoxRunTest, BoxOneOfTheFirstPrizeCreditsItsFragmentsOnClose) {
    const std::filesystem::path dir = TempDir() / "p";
    std::filesystem::create_directories(dir);
    const std::string persist = dir.string();
    const std::string game = std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist;
    int code = -1;
    RunCommand(game + " --seconds 2", code);
    ASSERT_EQ(code, 0);
    const std::string row = RunCommand(
        Bin("tabledump") + " " + (dir / "ReadWritePath/Config/TableData.bin").string() + " TreasureBox 1",
        code);
    ASSERT_EQ(code, 0) << row;
    const int gun = Field(row, "gunID");
    const int fragments = Field(row, "fragmentCount1");
    ASSERT_GT(gun, 0) << row;
    ASSERT_EQ(Field(row, "exchangeType"), 0) << "a star prize";
    ASSERT_LE(Field(row, "exchangeCount1"), 10) << "ten copper medals reach box 1";
    std::string medals;
    for (int level = 1; level <= 10; ++level)
        medals += " --set medal." + std::to_string(level) + "=Copper";
    RunCommand(Bin("savetool") + " usr " + persist + " --set level=10" + medals, code);
    ASSERT_EQ(code, 0);

    const std::string out = RunCommand(
        game + " --seconds 34 --trace --input " + KM_SOURCE_DIR + "/tests/app/fixtures/treasure-box.input",
        code);
    ASSERT_EQ(code, 0) << out;
    const std::vector<std::string> lines = TraceEvents(out);
    const auto box = std::find(lines.begin(), lines.end(), "ui open TreasureCanvas(Clone)");
    ASSERT_NE(box, lines.end()) << out;
    const auto back = std::find(box, lines.end(), "ui open GameRootNew(Clone)");
    EXPECT_NE(back, lines.end()) << "the close builds the menu root again\n" << out;
    EXPECT_NE(std::find(back, lines.end(), "notify ready"), lines.end());

    const std::string record = RunCommand(Bin("savetool") + " player " + persist, code);
    ASSERT_EQ(code, 0) << record;
    const std::string key = "  key: " + std::to_string(gun) + "\n";
    EXPECT_NE(record.find("weaponFragments {\n" + key + "  value: " + std::to_string(fragments) + "\n}"),
              std::string::npos)
        << record;
    EXPECT_NE(record.find("treasureStates {\n" + key + "  value: 1\n}"), std::string::npos) << record;
}

}  // namespace
}  // namespace km::test
