// The dungeon model over the project's tables and a player record in a temporary folder: renewal,
// the map built from the stored cells, moves and finished cells, the bullet budget, the single
// write of each operation, gun-factory offers, boss awards and weapon fragments.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "data/TableData.h"
#include "data/player/Player.h"
#include "engine/prefs/Preferences.h"
#include "frame/util/UtilitySources.h"
#include "localsdk/LocalSdk.h"
#include "modes/dungeon/DungonManager.h"
#include "services/ads/ContrastTest.h"
#include "services/bridge/RaveltProxy.h"
#include "src/frame/FrameFixture.h"
#include "src/services/bridge/SdkJournal.h"

namespace {

using corvane::Player;
namespace pb = corvane::data;

// Drives the dungeon manager without any screen and checks what it leaves in its cell dictionary,
// the player record and the reported events. The fixture fixes the clock, the tables and, where a
// test asks for it, the random draws, so that each result can be stated exactly. Weapons and
// stored cells go into the record first, because BuildDungon reads them once to create the cells;
// after that the manager's cells and the record are changed by separate calls, and the tests look
// at both.
constexpr double kNow = 1800000000.0;

// Gives each test the built tables, a settable clock and a journal of the events reported through
// the local SDK.
class DungonTest : public frametest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frametest::PublishBuiltTables();
        // The clock reads now_ through the fixture at each call, so it may not be used once the
        // fixture is gone.
        corvane::UtilitySources::SetWallClock([this] { return now_; });
        localsdk::LocalSdk::Install({});
        RaveltProxy::Init();
        km::Preferences::Instance().SetInt(ContrastTest::CONTRAST_TEST_KEY(), 8);
    }
    static DungonManager& M() { return DungonManager::Instance(); }
    static Player& P() { return Player::instance(); }
    static corvane::TableData& Tables() { return *DataManager::Instance().csvData; }

    // Weapon states exactly as given (every other weapon absent), and no dungeon guns.
    static void SetWeapons(const std::vector<std::pair<int32_t, pb::WeaponState>>& states) {
        // The dungeon guns are cleared too, since a gun entry left by an earlier case would be
        // kept by a build and passed over by a new factory offer.
        auto weapons = P().weapons();
        weapons.Clear();
        for (const auto& [id, state] : states)
            weapons.Set(id, state);
        P().GetDungonBullets().Clear();
    }
    static std::vector<int32_t> Ids(const std::vector<const corvane::WeaponDefine*>& list) {
        std::vector<int32_t> ids;
        for (const auto* w : list)
            ids.push_back(w->id);
        return ids;
    }
    // The dungeon guns as pairs of weapon id and bullets used, sorted by id so that comparisons do
    // not depend on the order of the stored map.
    static std::vector<std::pair<int32_t, int32_t>> Guns() {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const auto& e : P().Info().dungonbullets())
            out.emplace_back(e.key(), e.value());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Draws the lowest value of every range (or, with `highest`, the highest).
    static void DrawEnds(bool highest) {
        // The upper bound is exclusive, so the highest draw is max - 1: a range from 5 to 11 gives
        // 10. An empty range gives min.
        corvane::UtilitySources::SetIntDraw(
            [highest](int32_t min, int32_t max) { return highest && max > min ? max - 1 : min; });
    }
    // Draws min, min + 1, ... in turn, wrapping at each range's end.
    static void DrawInTurn() {
        // The counter lives in the lambda and runs on across ranges of different sizes; calling
        // this again starts it at 0. A range from 0 to 3 gives 0, 1, 2, 0 if nothing else is drawn
        // in between.
        corvane::UtilitySources::SetIntDraw([n = 0](int32_t min, int32_t max) mutable {
            return max > min ? min + (n++ % (max - min)) : min;
        });
    }
    // The whole file as raw bytes; a file that cannot be opened gives an empty string.
    static std::string FileBytes(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    double now_ = kNow;
    sdktest::SdkJournal journal_;
};

// Renewal raises the stored round by one and picks the map from the new round, so a stored 9 plays
// round 10 on map 10 and a stored 10 is the first to draw.
TEST_F(DungonTest, RenewalStartsTheNextRoundOnItsMap) {
    struct Case {
        int32_t storedRound;
        bool highest;
        int32_t map;
    };
    const Case cases[] = {
        {0, false, 1},  {1, false, 2},  {9, false, 10},  // rounds 1-10 play maps 1-10
        {10, false, 5}, {10, true, 10}, {11, true, 10},  // later rounds draw 5 to 10 inclusive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedRound);
        DrawEnds(c.highest);
        SetWeapons({{81, pb::Own}, {61, pb::Own}, {82, pb::InStock}});
        // Gives each field that renewal resets a value other than its starting one, so that a
        // forgotten reset shows. The last two record fields are there for the opposite reason:
        // they have to survive.
        P().SetDungonRound(c.storedRound);
        P().SetDungonStandInfoID(6);
        P().SetDungonPassedCells(2);
        P().SetDungonBrokenCells(3);
        P().SetDungonUsedWeapon(0, 83);
        P().SetDungonAdCount(4);
        P().AddDungonCostSniperBulletCount();
        P().SetLastDungonLevelCellInfoID(5);
        P().SetGunFactoryContents(4, "82:83");
        M().mSniperCount = 7;

        M().RefreshDungon();

        EXPECT_EQ(P().GetDungonRound(), c.storedRound + 1);
        EXPECT_EQ(P().GetDungonMapID(), c.map);
        EXPECT_EQ(P().GetDungonRefreshTime(), static_cast<int32_t>(kNow));
        EXPECT_EQ(P().GetDungonStandInfoID(), 1);
        // The guns are rebuilt from the owned weapons with no bullets used; 82 is only in stock
        // and stays out.
        EXPECT_EQ(Guns(), (std::vector<std::pair<int32_t, int32_t>>{{61, 0}, {81, 0}}));
        // The used weapons return to their starting guns, 1 for slot 0 and 23 for slot 2, which
        // replaces the 83 stored above.
        EXPECT_EQ(P().GetDungonUsedWeapon(0), 1);
        EXPECT_EQ(P().GetDungonUsedWeapon(2), 23);
        EXPECT_EQ(P().GetDungonPassedCells().size(), 0);
        EXPECT_EQ(P().GetDungonBrokenCells().size(), 0);
        EXPECT_EQ(P().DungonAdCount(), 0);
        EXPECT_EQ(P().GetDungonCostSniperBulletCount(), 0);
        EXPECT_EQ(M().mSniperCount, 0);
        EXPECT_EQ(P().GetLastDungonLevelCellInfoID(), 5) << "kept";
        EXPECT_EQ(P().GetGunFactoryContents(4), "82:83") << "kept";
    }
}

// Passed, broken and stand cells come from the record; the remaining states follow from the links
// and views of the stand cell.
TEST_F(DungonTest, TheMapIsBuiltFromTheStoredCells) {
    SetWeapons({{81, pb::Own}, {61, pb::Own}, {82, pb::InStock}});
    P().SetDungonMapID(1);
    P().SetDungonStandInfoID(4);
    P().SetDungonPassedCells(1);
    P().SetDungonPassedCells(2);
    P().SetDungonBrokenCells(3);

    // The result is true when the build creates the cells and false when they already exist, as in
    // the second build below.
    EXPECT_TRUE(M().BuildDungon(false));
    const auto& cells = M().GetDungonDict();
    EXPECT_FALSE(cells.contains(3)) << "broken";
    EXPECT_EQ(cells.at(1).state, DungonCellState::Passed);
    EXPECT_EQ(cells.at(2).state, DungonCellState::Passed);
    EXPECT_EQ(cells.at(4).state, DungonCellState::Stand);
    EXPECT_EQ(cells.at(4).dungonType, DungonType::GunFactory);
    EXPECT_EQ(cells.at(6).state, DungonCellState::Select) << "linked from the stand";
    EXPECT_EQ(cells.at(6).levelID, 2007);
    EXPECT_EQ(cells.at(5).state, DungonCellState::Other) << "neither linked nor seen from 4";
    EXPECT_EQ(cells.at(7).state, DungonCellState::CanSee);
    EXPECT_EQ(cells.at(7).levelID != 0, true) << "a seen battle cell gets its level at build";
    EXPECT_EQ(M().mFinalBossInfoID, 10);
    EXPECT_EQ(M().bgHeight, 1800);
    EXPECT_FLOAT_EQ(cells.at(6).pos[1], 0.0f);
    EXPECT_EQ(cells.at(6).rowNum, 4);

    // A second build keeps the states and only adds newly owned weapons as guns.
    M().RefreshDungonCellData(5, DungonCellState::CanSee);
    P().weapons().Set(82, pb::Own);
    EXPECT_FALSE(M().BuildDungon(false));
    EXPECT_EQ(M().GetDungonDict().at(5).state, DungonCellState::CanSee);
    EXPECT_EQ(Guns(), (std::vector<std::pair<int32_t, int32_t>>{{61, 0}, {81, 0}, {82, 0}}));
}

TEST_F(DungonTest, BuildEdgeCases) {
    // With every weapon owned the gun factory reads as a bullet cell.
    SetWeapons({{81, pb::Own}});
    P().SetDungonMapID(1);
    M().BuildDungon(false);
    EXPECT_EQ(M().GetDungonDict().at(4).dungonType, DungonType::Bullet);

    // Map 5's empty slot makes no cell.
    DungonManager::ResetInstance();
    P().SetDungonMapID(5);
    M().BuildDungon(false);
    EXPECT_EQ(M().GetDungonDict().size(), 9u);
    EXPECT_FALSE(M().GetDungonDict().contains(8));

    // A missing map row: no cells, and the final boss is never passed.
    DungonManager::ResetInstance();
    P().SetDungonMapID(99);
    // Cell 10 is the final boss of map 1. Storing it as passed shows that, without a map row, a
    // passed cell alone does not count as a beaten boss.
    P().SetDungonPassedCells(10);
    EXPECT_TRUE(M().BuildDungon(false));
    EXPECT_TRUE(M().GetDungonDict().empty());
    EXPECT_FALSE(M().IsPassFinalBoss());
}

TEST_F(DungonTest, AMoveAndTheFinishedCells) {
    // Shotgun 61, in stock but not owned, keeps cell 4 a gun factory; the three owned rifles are
    // what the events below count.
    SetWeapons({{81, pb::Own}, {82, pb::Own}, {83, pb::Own}, {61, pb::InStock}});
    M().BuildDungon(true);  // round 1, map 1, stand 1
    // A reference to the manager's own dictionary, so the checks after each call see its changes.
    auto& cells = M().GetDungonDict();
    ASSERT_EQ(cells.at(2).state, DungonCellState::Select);
    ASSERT_EQ(cells.at(4).state, DungonCellState::CanSee);

    // The map screen's order for a move from 1 to 2 (a shotgun battle won).
    M().RefreshDungonCellData(1, DungonCellState::Passed);
    M().RefreshDungonCellData(2, DungonCellState::Stand);
    for (int32_t id : cells.at(2).brokenCellIndex)
        M().RemoveBrokenCellData(id);
    // Walks a copy of the links, so that changes made by the calls cannot disturb the loop. The
    // broken cells were removed first, and refreshing a removed cell returns null instead of
    // bringing it back.
    for (int32_t id : std::vector<int32_t>(cells.at(2).linkCellIndex))
        M().RefreshDungonCellData(id, DungonCellState::Select);
    EXPECT_FALSE(cells.contains(3));
    EXPECT_EQ(P().GetDungonBrokenCells().size(), 1);
    EXPECT_EQ(cells.at(4).state, DungonCellState::Select);
    EXPECT_EQ(cells.at(4).dungonType, DungonType::GunFactory);
    EXPECT_EQ(M().RefreshDungonCellData(3, DungonCellState::Select), nullptr);

    // Drops the events of the build and the move, leaving only those of the three finished cells
    // for the check.
    journal_.Skip();
    for (const auto& gun : {81, 82, 83})
        P().SetDungonBullet(gun, 7);
    M().FinishBattleLevelCell(2);
    EXPECT_EQ(P().GetDungonStandInfoID(), 2);
    // The bullet cell sets the 7 used bullets of each gun back to 0 and adds no gun; the factory
    // cell after it adds 62 as a fourth.
    M().FinishBulletCell(5);
    EXPECT_EQ(Guns(), (std::vector<std::pair<int32_t, int32_t>>{{81, 0}, {82, 0}, {83, 0}}));
    M().FinishGunFactoryCell(62, 4);
    EXPECT_EQ(P().GetDungonBullet(62), 0);
    EXPECT_EQ(Guns().size(), 4u);
    EXPECT_EQ(P().GetDungonStandInfoID(), 4);
    // The stored list holds the finished cells in the order they were finished. Cell 1 is missing
    // from it because RefreshDungonCellData changed its state in the dictionary only.
    const auto passed = P().GetDungonPassedCells();
    EXPECT_EQ(std::vector<int32_t>(passed.begin(), passed.end()), (std::vector<int32_t>{2, 5, 4}));

    // The progress counters grow with every report: 3 rifles, then 6, then 9 and a shotgun.
    const std::vector<std::string> events = journal_.Take();
    std::vector<std::string> passes;
    for (const std::string& e : events)
        if (e.rfind("EVT_PASS_DUNGEON_LEVEL", 0) == 0) passes.push_back(e);
    ASSERT_EQ(passes.size(), 3u);
    // The guns present are added to the running counts at each report: 3, then 3 + 3 = 6, then 6 +
    // 3 = 9. The third report also counts one shotgun, so the factory lends 62 before it reports.
    // The row is that of the finished cell, 2 for cell 2 and 3 for cell 5.
    EXPECT_NE(passes[0].find("periodNum=1 playAdCount=0 rowNum=2 shootgunBulletCount=0 shootgunCount=0 "
                             "sinperBulletCount=0 sinperCount=3"),
              std::string::npos)
        << passes[0];
    EXPECT_NE(
        passes[1].find("rowNum=3 shootgunBulletCount=0 shootgunCount=0 sinperBulletCount=0 sinperCount=6"),
        std::string::npos)
        << passes[1];
    EXPECT_NE(passes[2].find("shootgunCount=1 sinperBulletCount=0 sinperCount=9"), std::string::npos)
        << passes[2];
}

// Each gun may fire 10 bullets. The budget is empty only when no gun has any left, so a single gun
// at 9 is enough to go on, while having no guns counts as empty.
TEST_F(DungonTest, TheBulletBudget) {
    struct Case {
        const char* label;
        std::vector<std::pair<int32_t, int32_t>> used;
        bool empty;
    };
    const Case cases[] = {
        {"no guns", {}, true},
        {"every gun at 10", {{81, 10}, {82, 10}}, true},
        {"one gun at 9", {{81, 10}, {82, 9}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        P().GetDungonBullets().Clear();
        for (const auto& [gun, used] : c.used)
            P().SetDungonBullet(gun, used);
        EXPECT_EQ(M().IsEmptyBullet(), c.empty);
    }
    // Uses what the last case stored: 82 has fired 9, so 10 - 9 = 1 is left.
    EXPECT_EQ(DungonManager::BulletsLeft(82), 1);
    EXPECT_EQ(DungonManager::BulletsLeft(31), 10) << "no entry counts as 0 used";
}

// Runs each operation twice, first with a working file and then with a failing write, and the
// operations follow one another on the same record.
TEST_F(DungonTest, EachOperationWritesTheRecordOnceOrNotAtAll) {
    SetWeapons({{81, pb::Own}});
    P().SetDungonRound(3);
    M().BuildDungon(false);
    const struct {
        const char* label;
        std::function<void()> run;
    } ops[] = {
        {"renewal", [] { M().RefreshDungon(); }},
        {"bullet cell", [] { M().FinishBulletCell(3); }},
        {"gun factory", [] { M().FinishGunFactoryCell(62, 4); }},
        {"battle cell", [] { M().FinishBattleLevelCell(2); }},
    };
    const auto file = P().PersistFile();
    for (const auto& op : ops) {
        SCOPED_TRACE(op.label);
        // The counter is a running total, so the difference shows that an operation which changes
        // several fields still writes once.
        const int64_t before = P().WriteCount();
        op.run();
        EXPECT_EQ(P().WriteCount() - before, 1);

        // A write that fails leaves the file as it was.
        const std::string bytes = FileBytes(file);
        // The hook lets a stage go on by returning true, so the write fails at Rename alone, the
        // last point at which the old file has to be still whole.
        P().File().SetFaultHook(
            [](corvane::SaveFile::Stage s) { return s != corvane::SaveFile::Stage::Rename; });
        op.run();
        P().File().SetFaultHook({});
        EXPECT_EQ(FileBytes(file), bytes);
        // The second run changed the record but could not store it. Writing it now, with the hook
        // removed, keeps the pending change out of the count of the next operation.
        P().FlushIfDirty();
    }
}

// A new offer takes up to two rifles and up to two shotguns, rifles first, and stores their ids
// joined by colons. Inactive weapons such as 61 in the first case are left out.
TEST_F(DungonTest, GunFactoryOffers) {
    struct Case {
        const char* label;
        std::vector<std::pair<int32_t, pb::WeaponState>> weapons;
        std::vector<int32_t> offer;
    };
    const Case cases[] = {
        // Rifles 31, 82, 83; shotguns 61, 62, 63; 1 and 23 are not common.
        {"1 rifle and 3 shotguns: 1 + 2",
         {{82, pb::InStock}, {61, pb::Inactive}, {62, pb::Own}, {63, pb::InStock}},
         {82, 62, 63}},
        {"0 rifles and 3 shotguns: 2", {{61, pb::Own}, {62, pb::Own}, {63, pb::Own}, {1, pb::Own}}, {61, 62}},
        {"2 of 3 rifles and 2 shotguns",
         {{31, pb::Own}, {82, pb::Own}, {83, pb::Own}, {61, pb::Own}, {62, pb::Own}},
         {31, 82, 61, 62}},
        {"no candidates", {{1, pb::Own}, {23, pb::Own}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts the drawing sequence again for each case, so the expected ids do not depend on
        // the cases before.
        DrawInTurn();
        SetWeapons(c.weapons);
        P().SetGunFactoryContents(4, "");
        EXPECT_EQ(Ids(M().GetRewardWeapons(4)), c.offer);
        std::string text;
        for (int32_t id : c.offer)
            text += (text.empty() ? "" : ":") + std::to_string(id);
        EXPECT_EQ(P().GetGunFactoryContents(4), text);
    }

    // A stored offer keeps its text while it still yields an unowned weapon.
    SetWeapons({{82, pb::Own}, {83, pb::InStock}});
    P().SetGunFactoryContents(4, "82:83");
    // Reading a stored offer leaves out 82, which is owned, but does not rewrite the text.
    EXPECT_EQ(Ids(M().GetRewardWeapons(4)), (std::vector<int32_t>{83}));
    EXPECT_EQ(P().GetGunFactoryContents(4), "82:83");
    // ... and survives a renewal; once all its weapons are owned a new offer is rolled.
    M().RefreshDungon();
    EXPECT_EQ(P().GetGunFactoryContents(4), "82:83");
    SetWeapons({{82, pb::Own}, {83, pb::Own}, {31, pb::InStock}});
    // A new roll passes over guns that have a dungeon entry, not those that are merely owned: the
    // first case above offers 62 although it is owned. SetWeapons cleared the entries, so 82 and
    // 83 get theirs back here, and only 31 remains.
    P().SetDungonBullet(82, 0);
    P().SetDungonBullet(83, 0);
    EXPECT_EQ(Ids(M().GetRewardWeapons(4)), (std::vector<int32_t>{31}));
    EXPECT_EQ(P().GetGunFactoryContents(4), "31");

    // Pieces that are not weapon ids are skipped with a log line each.
    ClearLog();
    P().SetGunFactoryContents(4, "x:31:");
    // The text splits into x, 31 and an empty piece after the last colon. The two bad pieces make
    // the two log lines, and 31 is still offered.
    EXPECT_EQ(Ids(M().GetRewardWeapons(4)), (std::vector<int32_t>{31}));
    EXPECT_EQ(CountLog("is not a weapon id", km::LogLevel::Error), 2);
}

// An award combines fixed talent and gold with one drawn entry each from the equipment and weapon
// lists.
TEST_F(DungonTest, BossAwards) {
    SetWeapons({{81, pb::Own}});
    P().SetDungonMapID(1);
    M().BuildDungon(false);
    // The highest draw picks the last entry of each list, here equipment 3 with 5 fragments and
    // weapon 83 with 10.
    DrawEnds(true);
    auto* kinds = Tables().GetDungonKindsByID(5);  // slot 6 on map 1: talent 2, gold 500
    ASSERT_NE(kinds, nullptr);

    auto award = M().GenerateBossAward(6);
    ASSERT_TRUE(award);
    EXPECT_EQ(award->talentNum, 2);
    EXPECT_EQ(award->gold, 500);
    EXPECT_EQ(award->equipFragmentID, 3);  // the last of "1:5|3:5"
    EXPECT_EQ(award->equipFragmentCount, 5);
    EXPECT_EQ(award->weaponFragmentID, 83);
    EXPECT_EQ(award->weaponFragmentCount, 10);

    // Every equipment full and every weapon owned: three times the gold, no fragments.
    for (int32_t equip : {1, 3})
        P().AddEquipmentFragments(equip, 100);
    for (int32_t weapon : {31, 82, 83})
        P().weapons().Set(weapon, pb::Own);
    award = M().GenerateBossAward(6);
    ASSERT_TRUE(award);
    EXPECT_EQ(award->gold, 1500);
    EXPECT_EQ(award->equipFragmentID, 0);
    EXPECT_EQ(award->weaponFragmentID, 0);

    // Empty lists add no gold; a text that is not id:count is skipped (a log line for bad numbers).
    kinds->equipAwards.clear();
    // The id x is no number and makes the one log line, 1:2:3 has a field too many and is passed
    // over silently, and 63:4 is left to be drawn. The cleared equipment list is not treated like
    // a full one, so the gold stays at 500.
    kinds->gunAwards = {"x:5", "1:2:3", "63:4"};
    ClearLog();
    award = M().GenerateBossAward(6);
    ASSERT_TRUE(award);
    EXPECT_EQ(award->gold, 500);
    EXPECT_EQ(award->weaponFragmentID, 63);
    EXPECT_EQ(CountLog("is not id:count", km::LogLevel::Error), 1);

    EXPECT_FALSE(M().GenerateBossAward(5)) << "not a boss";
    EXPECT_FALSE(M().GenerateBossAward(42)) << "not on the map";
}

// AddWeaponFragment returns true only when the added fragments unlock the weapon.
TEST_F(DungonTest, WeaponFragments) {
    SetWeapons({{82, pb::InStock}});
    const int32_t max = Tables().GetWeaponByid(82)->maxFragmentCount;
    // Keeps the numbers below meaningful: max - 3 is a real stock, and the 3 fragments at the end
    // are still below a full set.
    ASSERT_GT(max, 5);
    P().SetFragmentCounts(82, max - 3);
    // The stock becomes max - 3 + 5 = max + 2; unlocking uses up max and leaves 2.
    EXPECT_TRUE(M().AddWeaponFragment(82, 5));
    EXPECT_TRUE(P().IsOwnWeapon(82));
    EXPECT_EQ(P().GetFragmentCounts(82), 2) << "the surplus stays";

    // The weapon is owned by now, so nothing is unlocked, but the fragment is still added: 2 + 1 =
    // 3.
    EXPECT_FALSE(M().AddWeaponFragment(82, 1));
    EXPECT_EQ(P().GetFragmentCounts(82), 3);
    // A weapon id or a count of zero or less changes nothing, so the stock stays at 3.
    for (const auto& [weapon, count] : {std::pair{0, 5}, {82, 0}, {82, -1}, {-1, 5}})
        EXPECT_FALSE(M().AddWeaponFragment(weapon, count));
    EXPECT_EQ(P().GetFragmentCounts(82), 3);
    EXPECT_FALSE(M().AddWeaponFragment(9999, 5)) << "no Weapon row";
}

}  // namespace
