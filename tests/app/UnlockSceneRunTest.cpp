// The developer scene UnlockTest end to end, on folders that have started once and were set to
// best level 5: the scene's reward (weapons 83 and 84 and the advert weapon 94) makes 83 and 84
// InStock and new and leaves 94 as it was, and counts level 5's reward as taken; with more than
// 83's price held in its currency, the page's buy button owns 83 and opens the gain screen.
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

class UnlockSceneRunTest : public EngineTest {
protected:
    static std::string Bin(const std::string& tool) { return std::string(KM_BINARY_DIR) + "/bin/" + tool; }
    static std::string Game(const std::filesystem::path& dir) {
        return std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + dir.string();
    }
    static std::string Tool(const std::string& args) {
        int code = -1;
        const std::string out = RunCommand(Bin("savetool") + " " + args, code);
        EXPECT_EQ(code, 0) << args << "\n" << out;
        return out;
    }
    static std::string WeaponEntry(int id, const char* state) {
        return "weapons {\n  key: " + std::to_string(id) + "\n  value: " + state + "\n}";
    }
    // The value printed after `"field":` in a table row dump.
    static int Field(const std::string& row, const std::string& field) {
        const auto at = row.find("\"" + field + "\":");
        return at == std::string::npos ? -1 : std::stoi(row.substr(at + field.size() + 3));
    }
};

TEST_F(UnlockSceneRunTest, TheScenesRewardUnlocksOnceAndItsPageBuys) {
    const std::filesystem::path shown = TempDir() / "shown";
    std::filesystem::create_directories(shown);
    int code = -1;
    RunCommand(Game(shown) + " --seconds 1", code);
    ASSERT_EQ(code, 0);
    Tool("usr " + shown.string() + " --set level=5");
    // The second folder is prepared the same way (the reward is shown once per level).
    const std::filesystem::path bought = TempDir() / "bought";
    std::filesystem::copy(shown, bought, std::filesystem::copy_options::recursive);
    const std::string before = Tool("player " + shown.string());
    const auto at94 = before.find("key: 94\n");
    ASSERT_NE(at94, std::string::npos) << before;
    const std::string entry94 = before.substr(at94, before.find('}', at94) - at94);

    std::string out = RunCommand(Game(shown) + " --scene UnlockTest --frames 600 --trace", code);
    ASSERT_EQ(code, 0) << out;
    std::vector<std::string> lines = TraceEvents(out);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ui open UnlockTestResult(Clone)"), lines.end()) << out;
    for (const std::string& l : lines)
        EXPECT_FALSE(l.starts_with("error ")) << l;
    const std::string record = Tool("player " + shown.string());
    EXPECT_NE(record.find(WeaponEntry(83, "InStock")), std::string::npos) << record;
    EXPECT_NE(record.find(WeaponEntry(84, "InStock")), std::string::npos) << record;
    EXPECT_NE(record.find(entry94), std::string::npos) << "94 untouched\n" << record;
    EXPECT_NE(record.find("levelRewards {\n  key: 5\n  value: 1\n}"), std::string::npos) << record;
    const std::string rows = Bin("tabledump") + " " + (shown / "ReadWritePath/Config/TableData.bin").string();
    const std::string row83 = RunCommand(rows + " Weapon 83", code);
    ASSERT_EQ(code, 0) << row83;
    const std::string row84 = RunCommand(rows + " Weapon 84", code);
    ASSERT_EQ(code, 0) << row84;
    const std::string prefs = Tool("prefs " + shown.string());
    for (const std::string& row : {row83, row84}) {
        const auto name = row.find("\"name\":\"");
        ASSERT_NE(name, std::string::npos) << row;
        const std::string key = row.substr(name + 8, row.find('"', name + 8) - name - 8);
        EXPECT_NE(prefs.find(key + " int -1\n"), std::string::npos) << key << "\n" << prefs;
    }

    // 83 is priced in its row's currency (1 dollars, 2 diamonds): one more than its price held.
    const int price = Field(row83, "price");
    const int currency = Field(row83, "currentcyType");
    ASSERT_GT(price, 0) << row83;
    ASSERT_TRUE(currency == 1 || currency == 2) << row83;
    Tool("player " + bought.string() + " --set " + (currency == 1 ? "dollars=" : "diamonds=") +
         std::to_string(price + 1));
    out = RunCommand(Game(bought) + " --scene UnlockTest --frames 600 --trace --input " + KM_SOURCE_DIR +
                         "/tests/app/fixtures/unlock-buy.input",
                     code);
    ASSERT_EQ(code, 0) << out;
    lines = TraceEvents(out);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ui open Gain_weaponNew(Clone)"), lines.end()) << out;
    const std::string after = Tool("player " + bought.string());
    EXPECT_NE(after.find(WeaponEntry(83, "Own")), std::string::npos) << after;
    EXPECT_NE(after.find(WeaponEntry(84, "InStock")), std::string::npos) << after;
}

}  // namespace
}  // namespace km::test
