// The weapon shop end to end in its developer scene, on a folder that has started once: with
// exactly the price of weapon 83 (read from the installed tables; its row is priced in
// diamonds) and 83 in stock, a scripted tap on 83's cell and one on the action button open the
// shop and then the gain-weapon screen; the record then holds no dollars, no diamonds and 83
// owned, and the analytics journal the purchase.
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

class ShopRunTest : public EngineTest {
protected:
    static std::string Bin(const std::string& tool) { return std::string(KM_BINARY_DIR) + "/bin/" + tool; }
};

TEST_F(ShopRunTest, TheShopSceneBuysAnInStockWeaponWithExactlyItsPrice) {
    const std::filesystem::path dir = TempDir() / "p";
    std::filesystem::create_directories(dir);
    const std::string persist = dir.string();
    const std::string game = std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist;
    int code = -1;
    RunCommand(game + " --seconds 1", code);
    ASSERT_EQ(code, 0);
    const std::string row = RunCommand(
        Bin("tabledump") + " " + (dir / "ReadWritePath/Config/TableData.bin").string() + " Weapon 83", code);
    ASSERT_EQ(code, 0) << row;
    const auto at = row.find("\"price\":");
    ASSERT_NE(at, std::string::npos) << row;
    const int price = std::stoi(row.substr(at + 8));
    ASSERT_GT(price, 0);
    ASSERT_NE(row.find("\"currentcyType\":2"), std::string::npos) << "83 is priced in diamonds\n" << row;
    RunCommand(Bin("savetool") + " player " + persist + " --set diamonds=" + std::to_string(price) +
                   " weapon.83=InStock",
               code);
    ASSERT_EQ(code, 0);

    const std::string out = RunCommand(game + " --scene ShopTest --seconds 2 --trace --input " +
                                           KM_SOURCE_DIR + "/tests/app/fixtures/shop-buy.input",
                                       code);
    ASSERT_EQ(code, 0) << out;
    const std::vector<std::string> lines = TraceEvents(out);
    const auto shop = std::find(lines.begin(), lines.end(), "ui open ShopPanel(Clone)");
    ASSERT_NE(shop, lines.end()) << out;
    EXPECT_NE(std::find(shop, lines.end(), "ui open Gain_weaponNew(Clone)"), lines.end()) << out;
    for (const std::string& l : lines)
        EXPECT_FALSE(l.starts_with("error ")) << l;

    const std::string record = RunCommand(Bin("savetool") + " player " + persist, code);
    ASSERT_EQ(code, 0) << record;
    // A field at 0 is not printed (nested fields are indented).
    for (const char* field : {"dollars:", "diamonds:"})
        EXPECT_FALSE(record.starts_with(field) || record.find(std::string("\n") + field) != std::string::npos)
            << field << "\n"
            << record;
    EXPECT_NE(record.find("weapons {\n  key: 83\n  value: Own\n}"), std::string::npos) << record;
    std::ifstream journal(dir / "localsdk" / "analytics.jsonl");
    const std::string events((std::istreambuf_iterator<char>(journal)), std::istreambuf_iterator<char>());
    EXPECT_NE(events.find(R"("name":"EVT_WEAPON_PURCHASE","params":{"WEAPON_ID":"83"})"), std::string::npos)
        << events;
}

}  // namespace
}  // namespace km::test
