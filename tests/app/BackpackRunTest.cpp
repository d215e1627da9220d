// The backpack end to end on a folder that has started once: with exactly the price of weapon 82
// (read from the installed tables) and 82 in stock, a scripted road through the carousel's
// weapon-shop button, 82's cell and its buy button opens the backpack and the gain-weapon screen
// with its sounds in order; the record then holds 0 dollars and 82 owned, and the analytics
// journal the purchase of 82.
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

class BackpackRunTest : public EngineTest {
protected:
    static std::string Bin(const std::string& tool) { return std::string(KM_BINARY_DIR) + "/bin/" + tool; }
    static size_t Index(const std::vector<std::string>& lines, const std::string& line, size_t from = 0) {
        const auto it = std::find(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())),
                                  lines.end(), line);
        return static_cast<size_t>(it - lines.begin());
    }
};

TEST_F(BackpackRunTest, TheCarouselsShopButtonBuysAnInStockWeaponWithExactlyItsPrice) {
    const std::filesystem::path dir = TempDir() / "p";
    std::filesystem::create_directories(dir);
    const std::string persist = dir.string();
    const std::string game = std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist;
    int code = -1;
    RunCommand(game + " --seconds 3", code);
    ASSERT_EQ(code, 0);
    const std::string row = RunCommand(
        Bin("tabledump") + " " + (dir / "ReadWritePath/Config/TableData.bin").string() + " Weapon 82", code);
    ASSERT_EQ(code, 0) << row;
    const auto at = row.find("\"price\":");
    ASSERT_NE(at, std::string::npos) << row;
    const int price = std::stoi(row.substr(at + 8));
    ASSERT_GT(price, 0);
    RunCommand(Bin("savetool") + " player " + persist + " --set dollars=" + std::to_string(price) +
                   " weapon.82=InStock",
               code);
    ASSERT_EQ(code, 0);

    const std::string out = RunCommand(
        game + " --seconds 6 --trace --input " + KM_SOURCE_DIR + "/tests/app/fixtures/backpack-buy.input",
        code);
    ASSERT_EQ(code, 0) << out;
    const std::vector<std::string> lines = TraceEvents(out);
    const size_t backpack = Index(lines, "ui open BackpackPanelNew(Clone)");
    ASSERT_LT(backpack, lines.size()) << out;
    const size_t gain = Index(lines, "ui open Gain_weaponNew(Clone)", backpack);
    ASSERT_LT(gain, lines.size()) << out;
    // The gain screen's Shop form: its sounds in their order, after it opened.
    size_t from = gain;
    for (const char* sound :
         {"sound SE_CLASSIC_RESULT_WIN", "sound SE_OPEN_BOX", "sound UI_TIMERACE_ENTRYFEE",
          "sound enemy_slide_07s_05", "sound UI_TURN_OUT", "sound UI_LEVELUP"}) {
        const auto it =
            std::find_if(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(),
                         [&](const std::string& l) { return l.starts_with(std::string(sound) + " "); });
        ASSERT_NE(it, lines.end()) << sound << "\n" << out;
        from = static_cast<size_t>(it - lines.begin());
    }
    for (const std::string& l : lines)
        EXPECT_FALSE(l.starts_with("error ")) << l;

    const std::string record = RunCommand(Bin("savetool") + " player " + persist, code);
    ASSERT_EQ(code, 0) << record;
    // A field at 0 is not printed: no dollars line (nested fields are indented).
    EXPECT_FALSE(record.starts_with("dollars:") || record.find("\ndollars:") != std::string::npos) << record;
    EXPECT_NE(record.find("weapons {\n  key: 82\n  value: Own\n}"), std::string::npos) << record;
    std::ifstream journal(dir / "localsdk" / "analytics.jsonl");
    const std::string events((std::istreambuf_iterator<char>(journal)), std::istreambuf_iterator<char>());
    EXPECT_NE(events.find(R"("name":"EVT_WEAPON_PURCHASE","params":{"WEAPON_ID":"82"})"), std::string::npos)
        << events;
}

}  // namespace
}  // namespace km::test
