// Equipment paths: the path table, init for every kind, and the code's resource-path list.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <string>

#include "engine/platform/Device.h"
#include "frame/EquipPrefabLoader.h"
#include "frame/ResourcePaths.h"
#include "support/EngineTest.h"

namespace {

class EquipPathTest : public km::test::EngineTest {};

TEST_F(EquipPathTest, InitBuildsThePathOfEachKind) {
    const DetectHardware tier(Hardware(km::GraphicsDeviceType::Vulkan, 0, 0));
    const std::pair<EquipType, const char*> cases[] = {
        {EquipType::Arm, "Prefabs/Arm/Bow01"},     {EquipType::Weapon, "Prefabs/Weapon/Bow01"},
        {EquipType::Arrow, "Prefabs/Arrow/Bow01"}, {EquipType::Crosshair, "Prefabs/Crosshairs/Bow01"},
        {EquipType::BlankWeapon, "Prefabs/Bow01"},
    };
    // One loader serves all the cases, so each init must replace the path, name and type left by
    // the one before. With "Bow01", Arm gives "Prefabs/Arm/Bow01" but BlankWeapon gives
    // "Prefabs/Bow01", with no folder of its own.
    EquipPrefabLoader loader;
    for (const auto& [type, path] : cases) {
        loader.init("Bow01", tier, type);
        EXPECT_EQ(loader.PrefabPath(), path);
        EXPECT_EQ(loader.PrefabName(), "Bow01");
        EXPECT_EQ(loader.Type(), type);
        EXPECT_EQ(loader.HardwareConf()->m_feature(), Material_Feature::MOBILESPEC);
    }
    EXPECT_EQ(CountLog(""), 0);
}

TEST_F(EquipPathTest, AKindOutsideTheTableLogsAndLeavesThePathEmpty) {
    EquipPrefabLoader loader;
    const DetectHardware tier(Hardware(0, 0, 0));
    // A valid init comes first so that a path is already set; the empty path expected below then
    // proves that a failed init clears the old one.
    loader.init("Bow01", tier, EquipType::Weapon);
    for (int bad : {5, -1}) {
        loader.init("Bow01", tier, static_cast<EquipType>(bad));
        EXPECT_EQ(loader.PrefabPath(), "");
    }
    // One error for each of the two refused values, 5 and -1.
    EXPECT_EQ(CountLog("no path builder for EquipType", km::LogLevel::Error), 2);
}

TEST_F(EquipPathTest, SkinsAreRefused) {
    EquipPrefabLoader loader;
    EXPECT_FALSE(loader.skip({"skin"}));
    EXPECT_EQ(CountLog("Do NOT SUPPORT CHANGE SKIN RIGHT NOW!", km::LogLevel::Error), 1);
}

TEST_F(EquipPathTest, TheContentCheckerListMatchesTheCode) {
    std::ifstream in(std::string(KM_SOURCE_DIR) + "/content/resource-paths.json");
    ASSERT_TRUE(in);
    const auto doc = nlohmann::json::parse(in);
    // Sets ignore order and duplicates, so only membership counts. Equality works both ways: a
    // path present only in the JSON file or only in the code fails the test.
    std::set<std::string> listed, code;
    for (const auto& p : doc.at("paths"))
        listed.insert(p.at("path").get<std::string>());
    for (auto p : ResourcePaths::kPaths)
        code.insert(std::string(p));
    EXPECT_EQ(listed, code);

    std::set<std::string> listedPatterns, codePatterns;
    for (const auto& p : doc.at("tablePaths")) {
        const std::string pattern = p.at("pattern").get<std::string>();
        listedPatterns.insert(pattern);
        // The placeholder in a pattern must name the table and field of its own record: table
        // "Arm" with field "prefabName" needs "{Arm.prefabName}" somewhere in the pattern.
        EXPECT_NE(pattern.find("{" + p.at("table").get<std::string>() + "." +
                               p.at("field").get<std::string>() + "}"),
                  std::string::npos)
            << pattern;
    }
    for (const auto& p : ResourcePaths::kTablePaths)
        codePatterns.insert(std::string(p.pattern));
    EXPECT_EQ(listedPatterns, codePatterns);
    // The equipment patterns are the path table's folders.
    EXPECT_TRUE(codePatterns.count(
        EquipPrefabLoader::pathGenerator().at(EquipType::Arm)->assetPath("{Arm.prefabName}")));
    // The placeholder is passed where a prefab name normally goes, so the builder returns the
    // pattern itself, to be found among the code's table paths.
    EXPECT_TRUE(codePatterns.count(
        EquipPrefabLoader::pathGenerator().at(EquipType::BlankWeapon)->assetPath("{Weapon.srcName}")));
}

}  // namespace
