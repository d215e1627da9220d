// The A/B switches of the build's group and of fixture groups, the percent draw, an unknown
// group id and the table's lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes/CollectFruit.h"
#include "services/ads/AdManager.h"
#include "services/ads/ContrastTest.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

// Applies A/B groups and compares the resulting switches as one set. Read copies the current
// switches into a Switches value and ExpectSwitches compares it with the expected one. Except for
// the build's own group, tests replace the group table with SetGroups and then apply a group by id
// with Init, in that order. The table and switches are static, so what one Init leaves behind is
// what the next one starts from.
class ContrastTestTest : public EngineTest {};

// Filled by position, both in Read and in the expected lists, and all the fields are bool, so the
// compiler cannot notice two that are swapped. A new switch must take the same place here, in Read
// and in each list.
struct Switches {
    bool adEnable, noSistance, addGameMate, openTreasureBox, weaponAward, archeryNewCrown, openWind,
        overwriteCfg, limitBullet, dungeon, physicPlay, insertGatlin, httpGms, fixedSistance, removeCurrency;
};

Switches Read() {
    return {AdManager::AdEnable,
            ContrastTest::noSistance(),
            ContrastTest::AddGameMate(),
            ContrastTest::openTreasureBox(),
            ContrastTest::weaponAwardIn10_90(),
            ContrastTest::ArcheryNewCrown(),
            ContrastTest::OpenWind(),
            ContrastTest::overwriteCfg(),
            ContrastTest::IsLimitBullet(),
            ContrastTest::AddDungeonExpedition(),
            ContrastTest::IsPhysicPlay(),
            ContrastTest::insertGatlin,
            ContrastTest::isHttpGMS,
            ContrastTest::fixedSistance(),
            ContrastTest::IsRemoveCurrency};
}

void ExpectSwitches(const Switches& got, const Switches& want, const std::string& label) {
    // Each switch gets its own check, so a failure names the switch, and the trace adds the group
    // it belongs to.
    SCOPED_TRACE(label);
    EXPECT_EQ(got.adEnable, want.adEnable);
    EXPECT_EQ(got.noSistance, want.noSistance);
    EXPECT_EQ(got.addGameMate, want.addGameMate);
    EXPECT_EQ(got.openTreasureBox, want.openTreasureBox);
    EXPECT_EQ(got.weaponAward, want.weaponAward);
    EXPECT_EQ(got.archeryNewCrown, want.archeryNewCrown);
    EXPECT_EQ(got.openWind, want.openWind);
    EXPECT_EQ(got.overwriteCfg, want.overwriteCfg);
    EXPECT_EQ(got.limitBullet, want.limitBullet);
    EXPECT_EQ(got.dungeon, want.dungeon);
    EXPECT_EQ(got.physicPlay, want.physicPlay);
    EXPECT_EQ(got.insertGatlin, want.insertGatlin);
    EXPECT_EQ(got.httpGms, want.httpGms);
    EXPECT_EQ(got.fixedSistance, want.fixedSistance);
    EXPECT_EQ(got.removeCurrency, want.removeCurrency);
}

TEST_F(ContrastTestTest, BuildGroupSwitches) {
    ExpectSwitches(Read(),
                   {true, false, false, false, false, false, false, false, false, false, false, false, false,
                    false, false},
                   "before Init only the ad switch is on");
    // No SetGroups comes before this, so group 8 is taken from the build's own table.
    ContrastTest::Init(8);
    ExpectSwitches(
        Read(),
        {true, true, true, true, true, true, false, false, false, false, false, false, false, false, false},
        "group 8");
}

TEST_F(ContrastTestTest, FixtureGroupsTurnSwitchesByTheirMetas) {
    struct Case {
        const char* label;
        std::vector<int> metas;
        bool fruitLevel;
        // Same order as the first eleven fields of Switches; the last four are expected off for
        // each row and are passed as plain false below.
        bool adEnable, noSistance, mate, treasure, award, crown, wind, overwrite, bullets, dungeon, physic;
    };
    // Rows differ by their metas. With {4, 1} only the ad switch is on, with {7} only mate,
    // treasure and award. In the row with {2} noSistance is on, and so is the crown because the
    // level has fruit goals.
    const std::vector<Case> cases{
        {"meta 8 without 7",
         {8},
         false,
         false,
         false,
         false,
         false,
         false,
         false,
         false,
         false,
         false,
         false,
         false},
        {"meta 4 without 7",
         {4, 1},
         false,
         true,
         false,
         false,
         false,
         false,
         false,
         false,
         false,
         false,
         false,
         false},
        {"meta 7 alone",
         {7},
         false,
         false,
         false,
         true,
         true,
         true,
         false,
         false,
         false,
         false,
         false,
         false},
        {"fruit level without 11",
         {2},
         true,
         false,
         true,
         false,
         false,
         false,
         true,
         false,
         false,
         false,
         false,
         false},
        {"the other metas",
         {3, 5, 6, 9, 10},
         false,
         false,
         false,
         false,
         false,
         false,
         false,
         true,
         true,
         true,
         true,
         true},
    };
    for (const Case& c : cases) {
        ContrastTest::SetGroups({{5, "FIXTURE", c.metas, 100}});
        // Set to the opposite of the expected value, so the check passes only if Init really
        // writes the switch, whether to on or to off.
        AdManager::AdEnable = !c.adEnable;
        // The fruit goals live in a singleton shared by the rows, so the entry is added for this
        // row alone and must be in place before the switches are read.
        if (c.fruitLevel)
            CollectFruit::instance()->fruitInfoDic.push_back(
                std::make_shared<CollectFruitInfo>(CollectFruitInfo{"apple", 3, 0, "apple"}));
        ContrastTest::Init(5);
        ExpectSwitches(Read(),
                       {c.adEnable, c.noSistance, c.mate, c.treasure, c.award, c.crown, c.wind, c.overwrite,
                        c.bullets, c.dungeon, c.physic, false, false, false, false},
                       c.label);
        // Clearing keeps the entry out of later rows and also sets up the next check: the crown
        // goes off with no new Init, so it is worked out from the fruit list on each call.
        if (c.fruitLevel) CollectFruit::instance()->fruitInfoDic.clear();
        EXPECT_FALSE(c.fruitLevel && ContrastTest::ArcheryNewCrown())
            << c.label << ": a level without fruit goals";
    }
}

TEST_F(ContrastTestTest, PercentDrawAndUnknownIds) {
    ContrastTest::SetGroups({{3, "THIRTY", {1}, 30}, {4, "SEVENTY", {2}, 70}});
    // The upper limit belongs to the group: draw 30 still gives 3, and 31 is the first to give 4.
    for (int draw = 0; draw <= 99; ++draw)
        EXPECT_EQ(ContrastTest::GroupIdForDraw(draw), draw <= 30 ? 3 : 4) << "draw " << draw;
    // The shares add up to only 70, so a draw of 90 lies beyond both groups and falls to the last
    // one.
    ContrastTest::SetGroups({{3, "THIRTY", {1}, 30}, {4, "FORTY", {2}, 40}});
    EXPECT_EQ(ContrastTest::GroupIdForDraw(90), 4) << "a short table leaves the rest to its last group";
    // The draw is random, so only membership is checked; the shares are covered by the fixed draws
    // above.
    for (int i = 0; i < 50; ++i) {
        const int id = ContrastTest::RandomGroupId();
        EXPECT_TRUE(id == 3 || id == 4) << id;
    }

    // Group 9 has no metas and a share of 0, yet it is still a valid id and appears in the lists
    // below.
    ContrastTest::SetGroups({{3, "THIRTY", {1, 2}, 30}, {4, "SEVENTY", {7}, 70}, {9, "NINE", {}, 0}});
    ContrastTest::Init(3);
    // Group 3 was applied first, so its metas 1 and 2 have the ad switch and noSistance on. The
    // unknown id must log once and return without touching them.
    ContrastTest::Init(77);
    EXPECT_EQ(CountLog("Unknow constrast test group id:77"), 1);
    EXPECT_TRUE(AdManager::AdEnable && ContrastTest::noSistance() && ContrastTest::Has(1))
        << "an unknown id keeps the earlier switches";
    EXPECT_FALSE(ContrastTest::ValidateGroupId(77));
    EXPECT_TRUE(ContrastTest::ValidateGroupId(9));
    EXPECT_EQ(ContrastTest::GetGroupName(4), "SEVENTY");
    EXPECT_EQ(ContrastTest::GetGroupName(77), "");
    EXPECT_EQ(ContrastTest::testGroupIds(), (std::vector<int>{3, 4, 9}));
    EXPECT_EQ(ContrastTest::testGroupNames(), (std::vector<std::string>{"THIRTY", "SEVENTY", "NINE"}));
    EXPECT_EQ(ContrastTest::testGroupCount(), 3);
}

}  // namespace
}  // namespace km::test
