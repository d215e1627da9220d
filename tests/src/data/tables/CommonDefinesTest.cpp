/*
 * Checks the lookups from text to enum values and the tables that map a score to its voice. The
 * lookups are case-sensitive and fall back to None instead of failing. The voice tables are
 * indexed by the score itself, so an entry inserted or dropped in the middle would shift the
 * voices after it.
 */
#include "data/tables/CommonDefines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/sound/SoundEnum.h"

namespace {

using Qel::Data::CommonDefines;

TEST(CommonDefinesTest, NamesMapExactlyOrToNone) {
    EXPECT_TRUE(CommonDefines::IsEmptyString(""));
    EXPECT_TRUE(CommonDefines::IsEmptyString("none"));
    EXPECT_FALSE(CommonDefines::IsEmptyString("None"));
    EXPECT_FALSE(CommonDefines::IsEmptyString(" none"));

    struct M {
        const char* tag;
        EnvMaterials m;
    };
    // "metal" is found but "Metal" gives None, and so does "Max".
    for (M c : {M{"metal", EnvMaterials::metal}, M{"grass", EnvMaterials::grass},
                M{"Zombie_Fire", EnvMaterials::Zombie_Fire}, M{"miss", EnvMaterials::miss},
                M{"Max", EnvMaterials::None}, M{"Metal", EnvMaterials::None}, M{"None", EnvMaterials::None},
                M{"", EnvMaterials::None}})
        EXPECT_EQ(CommonDefines::getMaterial(c.tag), c.m) << c.tag;

    struct H {
        const char* layer;
        HitObjectType t;
    };
    for (H c : {H{"Target", HitObjectType::Target}, H{"Ground", HitObjectType::Ground},
                H{"Wall", HitObjectType::Wall}, H{"Max", HitObjectType::None},
                H{"target", HitObjectType::None}, H{"", HitObjectType::None}})
        EXPECT_EQ(CommonDefines::getHitType(c.layer), c.t) << c.layer;
}

// Each table's entry n is the voice of score n; entry 0 plays nothing.
TEST(CommonDefinesTest, ScoreVoiceTablesNameTheVoiceOfEachScore) {
    using Qel::Sound::SoundEnum;
    using Qel::Sound::SoundEnumName;
    struct Table {
        const char* what;
        // Copying the entries into vectors lets one loop check the tables whatever their lengths.
        std::vector<SoundEnum> entries;
        // Builds the expected name from the index: for score 3 the tables give VO_3, VO_3POINT and
        // SE_3_CN.
        std::string (*name)(size_t);
    };
    const Table tables[] = {
        {"SOUND_SCORE_SE",
         {CommonDefines::SOUND_SCORE_SE.begin(), CommonDefines::SOUND_SCORE_SE.end()},
         [](size_t n) { return "VO_" + std::to_string(n); }},
        {"SOUND_POINTSCORE_SE",
         {CommonDefines::SOUND_POINTSCORE_SE.begin(), CommonDefines::SOUND_POINTSCORE_SE.end()},
         [](size_t n) { return "VO_" + std::to_string(n) + "POINT"; }},
        {"SOUND_POINTSCORE_SE_CN",
         {CommonDefines::SOUND_POINTSCORE_SE_CN.begin(), CommonDefines::SOUND_POINTSCORE_SE_CN.end()},
         [](size_t n) { return "SE_" + std::to_string(n) + "_CN"; }},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.what);
        ASSERT_FALSE(t.entries.empty());
        EXPECT_EQ(t.entries[0], SoundEnum::None);
        // Starts at 1 because entry 0 is silent, and runs to the table's own size, so added
        // entries are checked too.
        for (size_t n = 1; n < t.entries.size(); ++n)
            EXPECT_EQ(SoundEnumName(t.entries[n]), t.name(n)) << n;
    }
}

}  // namespace
