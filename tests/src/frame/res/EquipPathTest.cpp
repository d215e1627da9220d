// Equipment paths: the path table, init for every kind, and the code's resource-path list.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Device.h"
#include "frame/res/EquipPrefabLoader.h"
#include "frame/res/ResourcePaths.h"
#include "frame/sound/SoundLoader.h"
#include "support/EngineTest.h"

namespace {

class EquipPathTest : public km::test::EngineTest {};

TEST_F(EquipPathTest, InitBuildsThePathOfEachKind) {
    // Scores 6 and so lands in the middle tier, whose MOBILESPEC material shows below that the
    // loader uses the tier it was given.
    const DetectHardware tier(Hardware(km::GraphicsDeviceType::Vulkan, 0, 0));
    const std::pair<EquipType, const char*> cases[] = {
        {EquipType::Arm, "Prefabs/Arm/Bow01"},     {EquipType::Weapon, "Prefabs/Weapon/Bow01"},
        {EquipType::Arrow, "Prefabs/Arrow/Bow01"}, {EquipType::Crosshair, "Prefabs/Crosshairs/Bow01"},
        {EquipType::BlankWeapon, "Prefabs/Bow01"},
    };
    // One loader is used for each kind in turn, so init has to replace the path and kind left by
    // the previous round.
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
    // A valid init comes first so that there is a path to lose; a failed init must clear it, or
    // the loader would go on to load the previous item.
    loader.init("Bow01", tier, EquipType::Weapon);
    // Neither value has an entry in the path table, and each attempt logs one error, which makes
    // the two counted below.
    for (int bad : {5, -1}) {
        loader.init("Bow01", tier, static_cast<EquipType>(bad));
        EXPECT_EQ(loader.PrefabPath(), "");
    }
    EXPECT_EQ(CountLog("no path builder for EquipType", km::LogLevel::Error), 2);
}

TEST_F(EquipPathTest, SkinsAreRefused) {
    EquipPrefabLoader loader;
    // The request is turned down with a false result and one logged error, and no exception is
    // thrown.
    EXPECT_FALSE(loader.skip({"skin"}));
    EXPECT_EQ(CountLog("Do NOT SUPPORT CHANGE SKIN RIGHT NOW!", km::LogLevel::Error), 1);
}

TEST_F(EquipPathTest, TheContentCheckerListMatchesTheCode) {
    std::ifstream in(std::string(KM_SOURCE_DIR) + "/content/resource-paths.json");
    // Stops here when the file cannot be opened, because parsing an unreadable stream would throw.
    ASSERT_TRUE(in);
    const auto doc = nlohmann::json::parse(in);
    using Entry = std::vector<std::string>;
    // Sets make order and repeats irrelevant, while an entry missing on either side still fails.
    // The kind is part of the entry, so the same path under another kind counts as a difference.
    std::set<Entry> listed, code;
    for (const auto& p : doc.at("paths"))
        listed.insert({p.at("path").get<std::string>(), p.at("kind").get<std::string>()});
    for (const auto& p : ResourcePaths::kPaths)
        code.insert({std::string(p.path), std::string(p.kind)});
    EXPECT_EQ(listed, code);

    std::set<Entry> listedPatterns, codePatterns;
    for (const auto& p : doc.at("tablePaths"))
        listedPatterns.insert({p.at("pattern").get<std::string>(), p.at("table").get<std::string>(),
                               p.at("field").get<std::string>(), p.at("kind").get<std::string>()});
    for (const auto& p : ResourcePaths::kTablePaths) {
        codePatterns.insert(
            {std::string(p.pattern), std::string(p.table), std::string(p.field), std::string(p.kind)});
        // The pattern must contain its own placeholder built from table and field: table Weapon
        // with field crosshair requires {Weapon.crosshair} somewhere in the text.
        EXPECT_NE(p.pattern.find("{" + std::string(p.table) + "." + std::string(p.field) + "}"),
                  std::string::npos)
            << p.pattern;
    }
    EXPECT_EQ(listedPatterns, codePatterns);
}

// The list holds what the loaders build: the equipment folders, the sound folder, and every
// material variant RendererGather can ask for.
TEST_F(EquipPathTest, TheListHoldsThePathsTheLoadersBuild) {
    const auto& gen = EquipPrefabLoader::pathGenerator();
    std::set<std::string> patterns;
    for (const auto& p : ResourcePaths::kTablePaths)
        patterns.insert(std::string(p.pattern));
    // The placeholder goes in where a prefab name would, so the builder returns the pattern
    // itself: Crosshair yields Prefabs/Crosshairs/{Weapon.crosshair}. A kind without a builder
    // makes gen.at throw.
    const std::pair<EquipType, const char*> tableFields[] = {
        {EquipType::Arm, "{Arm.prefabName}"},         {EquipType::Weapon, "{WeaponRes.prefabName}"},
        {EquipType::Arrow, "{Arrow.prefabName}"},     {EquipType::Crosshair, "{Weapon.crosshair}"},
        {EquipType::BlankWeapon, "{Weapon.srcName}"},
    };
    for (const auto& [type, field] : tableFields)
        EXPECT_TRUE(patterns.count(gen.at(type)->assetPath(field))) << field;
    EXPECT_TRUE(patterns.count(Qel::Sound::SoundLoader::ResourcePath("{Sound.name}")));

    // Variant names join the kind's name and the material feature with an underscore, inside the
    // kind's own folder. Five kinds times three features make 15, so a new kind or feature needs
    // new list entries and a new count here.
    std::set<std::string> variants, listed;
    for (const auto& [type, path] : gen)
        for (Material_Feature f :
             {Material_Feature::PBR, Material_Feature::MOBILESPEC, Material_Feature::MOBILEDIFF})
            variants.insert(path->assetPath(std::string(EquipTypeName(type)) + "_" +
                                            std::string(Material_FeatureName(f))));
    // Other resource kinds are left out, so the equality also catches a listed material that no
    // combination of kind and feature produces.
    for (const auto& p : ResourcePaths::kPaths)
        if (p.kind == "material") listed.insert(std::string(p.path));
    EXPECT_EQ(variants.size(), 15u);
    EXPECT_EQ(listed, variants);
}

}  // namespace
