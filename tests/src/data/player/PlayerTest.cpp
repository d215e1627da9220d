// The player record: loading and the new record, write-through, the operations' rules, and the
// faults around the file (failed writes, bad files, missing rows and tables).
#include "data/player/Player.h"
#include "localsdk/LocalSdk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "data/player/DateText.h"
#include "data/player/PlayerInfoExtension.h"
#include "engine/core/Trace.h"
#include "src/data/PlayerFixture.h"

namespace corvane::test {
namespace {

namespace fs = std::filesystem;
using data::PlayerInfo;
using Pairs_t = std::vector<std::pair<int32_t, int32_t>>;

// These tests drive the player record from its public calls down to the bytes on disk. A test
// publishes table rows first, because a player walks the common weapons while it starts, then
// creates a player and compares three things: the record in memory, the decoded file and the log.
// Each later Start() loads what the earlier player left in the test directory, so a second call
// stands for a restart of the game. The fault tests damage files between two starts or make a save
// stage fail through a hook.
class PlayerTest : public PlayerFixture {
protected:
    // The common rows of a first start: 81 (rifle), 61 (shotgun), 5 and 7, plus row 31.
    void CommonTables(bool withRow90 = false) {
        // The arguments are the row's id, its type and a common flag that is on unless given. Row
        // order matters: the start appends missing common weapons in table order, and the tests
        // compare the resulting lists in order. The type is the key of the in-use map, so 61 lands
        // in slot 2.
        AddWeapon(81, 0);
        AddWeapon(61, 2);
        AddWeapon(5, 0);
        AddWeapon(7, 1);
        AddWeapon(200, 3, 0);  // not common
        if (withRow90) AddWeapon(90, 2);
        Publish();
    }
};

// A start without a file builds the default record, then owns and equips 81 and 61, then adds the
// remaining common rows as Inactive. Row 200 must stay out because it is not common.
TEST_F(PlayerTest, FirstStartWritesTheNewRecordAndTheCommonWeapons) {
    CommonTables();
    std::vector<std::string> trace;
    // Tracing has to be on before the first instance() call, since that call creates the player
    // and does all three saves.
    km::Trace::Enable([&](std::string_view line) { trace.emplace_back(line); });

    Player& player = Player::instance();
    EXPECT_EQ(player.PersistFile(), File());
    EXPECT_EQ(player.WriteCount(), 3);  // SetWeaponOwn(81), SetWeaponOwn(61), the common weapons
    // The trace counts the saves independently of the player's own counter, so a counter that
    // moved without a save would show up here.
    EXPECT_EQ(
        std::count_if(trace.begin(), trace.end(),
                      [](const std::string& l) { return l.find("save player.bin") != std::string::npos; }),
        3);

    PlayerInfo file = FileRecord();
    EXPECT_EQ(Pairs(file.weaponsinuse()), (Pairs_t{{0, 81}, {2, 61}}));
    EXPECT_EQ(Pairs(file.weapons()), (Pairs_t{{81, data::Own}, {61, data::Own}, {5, 0}, {7, 0}}));
    EXPECT_EQ(file.hp(), 5);
    EXPECT_EQ(file.shotgunrangeratio(), 1.0f);
    EXPECT_TRUE(file.firstlogin());
    // Each Inactive entry adds four bytes: the entry's tag, its length, the key's tag and the key.
    // State 0 is the default value and takes no space, so the total is 32 + 2 * 4 = 40.
    EXPECT_EQ(file.ByteSizeLong(), 32u + 8u);  // the golden new record plus two Inactive entries
    EXPECT_EQ(player.GetDungonStandInfoID(), 1);
    EXPECT_EQ(player.GetArmID(), 1);
    EXPECT_EQ(CountLog("", km::LogLevel::Error), 0);
}

// The walk over the common weapons saves only if it added something. An unchanged table set must
// leave the file byte for byte as it was, and one new row must cost one write, however many common
// rows there are.
TEST_F(PlayerTest, LaterStartsAddOnlyNewCommonWeapons) {
    CommonTables();
    Start();
    const std::string first = FileBytes();

    auto second = Start();
    EXPECT_EQ(second->WriteCount(), 0);
    EXPECT_EQ(FileBytes(), first);

    CommonTables(/*withRow90=*/true);
    auto third = Start();
    // Only 90 is missing, so it is appended at the end as Inactive. The entries for 81 and 61 keep
    // their Own state, because the walk leaves existing entries alone.
    EXPECT_EQ(third->WriteCount(), 1);
    EXPECT_EQ(Pairs(FileRecord().weapons()),
              (Pairs_t{{81, data::Own}, {61, data::Own}, {5, 0}, {7, 0}, {90, 0}}));
}

// Without tables the two starting weapons are still granted, as that needs no row lookup. The
// common weapon walk is skipped with one error, which leaves two writes instead of the usual
// three.
TEST_F(PlayerTest, NoTableSetLogsAndSkipsTheWalk) {
    Player& player = Player::instance();
    EXPECT_EQ(CountLog("table set is not loaded", km::LogLevel::Error), 1);
    EXPECT_EQ(player.WriteCount(), 2);
    // Exactly the new record of the format's golden example.
    EXPECT_EQ(
        Hex(FileBytes()),
        "0A 02 10 51 0A 04 08 02 10 3D 12 04 08 51 10 02 12 04 08 3D 10 02 18 05 3D 00 00 80 3F D0 01 01");
}

// Each change must reach the file before the call returns, and the number of writes per call is
// part of the contract. The cases share one player and run in order, so some rely on what earlier
// ones left behind.
TEST_F(PlayerTest, EverySetterWritesThrough) {
    // These rows serve the cases that look something up: weapons for the bullet and in-use calls,
    // a type 3 weapon with four properties for the upgrade call, and an equipment row for the
    // fragments.
    AddWeapon(81, 0).bulletLimit = 20;
    AddWeapon(61, 2);
    AddWeapon(300, 3).properties = {1, 2, 3, 4};
    auto& equipment = Tables().MateEquipment.emplace_back();
    equipment.ID = 11;
    equipment.maxFragmentCount = 30;
    auto& draw = Tables().TalentNum.emplace_back();
    draw.ID = 1;
    // A cost of 100 keeps the 6 points set below too few for a draw, so SetTalentPoint is tested
    // here without raising its enough-points event.
    draw.costPoint = 100;
    Publish();
    auto player = Start();

    // The expected number is the exact growth of the write counter during the call. Zero means
    // that the file must not be touched at all.
    struct Case {
        const char* name;
        std::function<void(Player&)> call;
        int writes;
    };
    // Order matters in a few places. ReleaseTempFragments first drops the entry that
    // AddEquipmentFragments made, then finds none and writes nothing. Setting the same passed cell
    // again still writes, although the list does not grow, and so does clearing a gun factory
    // entry that is absent.
    const std::vector<Case> cases = {
        {"SetHp", [](Player& p) { p.SetHp(3); }, 1},
        {"SetCoins", [](Player& p) { p.SetCoins(2); }, 1},
        {"SetDollars", [](Player& p) { p.SetDollars(900); }, 1},
        {"SetDiamonds", [](Player& p) { p.SetDiamonds(4); }, 1},
        {"SetRewardAdViews", [](Player& p) { p.SetRewardAdViews(2); }, 1},
        {"SetKeys", [](Player& p) { p.SetKeys(3); }, 1},
        {"SetBpAdCount", [](Player& p) { p.SetBpAdCount(9); }, 1},
        {"SetCurMateSelect", [](Player& p) { p.SetCurMateSelect(2); }, 1},
        {"SetTalentPoint", [](Player& p) { p.SetTalentPoint(6); }, 1},
        {"SetTodayTime", [](Player& p) { p.SetTodayTime(DateText::Today()); }, 1},
        {"SetTodayCount", [](Player& p) { p.SetTodayCount(1); }, 1},
        {"SetTodayUpgradeAdCount", [](Player& p) { p.SetTodayUpgradeAdCount(1); }, 1},
        {"SetGuideState", [](Player& p) { p.SetGuideState(data::Finger_Enter); }, 1},
        {"SetWeaponState", [](Player& p) { p.SetWeaponState(data::InStock); }, 1},
        {"SetDungonRound", [](Player& p) { p.SetDungonRound(2); }, 1},
        {"SetDungonRefreshTime", [](Player& p) { p.SetDungonRefreshTime(1700000000); }, 1},
        {"SetDungonMapID", [](Player& p) { p.SetDungonMapID(4); }, 1},
        {"SetDungonStandInfoID", [](Player& p) { p.SetDungonStandInfoID(8); }, 1},
        {"SetLastDungonLevelCellInfoID", [](Player& p) { p.SetLastDungonLevelCellInfoID(8); }, 1},
        {"SetDungonAdCount", [](Player& p) { p.SetDungonAdCount(2); }, 1},
        {"ClearDungonAdCount", [](Player& p) { p.ClearDungonAdCount(); }, 1},
        {"SetNewArm", [](Player& p) { p.SetNewArm(2); }, 1},
        {"SetShotgunRangeRatio", [](Player& p) { p.SetShotgunRangeRatio(1.5f); }, 1},
        {"AddDrawTalentCount", [](Player& p) { p.AddDrawTalentCount(); }, 1},
        {"AddDungonCostSniperBulletCount", [](Player& p) { p.AddDungonCostSniperBulletCount(); }, 1},
        {"ClearDungonCostSniperBulletCount", [](Player& p) { p.ClearDungonCostSniperBulletCount(); }, 1},
        {"AddDungonCostShootgunBulletCount", [](Player& p) { p.AddDungonCostShootgunBulletCount(); }, 1},
        {"ClearDungonCostShootgunBulletCount", [](Player& p) { p.ClearDungonCostShootgunBulletCount(); }, 1},
        {"SetLevelRewardGainCount", [](Player& p) { p.SetLevelRewardGainCount(3, 1); }, 1},
        {"SetFragmentCounts", [](Player& p) { p.SetFragmentCounts(81, 4); }, 1},
        {"SetTreasureState", [](Player& p) { p.SetTreasureState(81, 5); }, 1},
        {"SetLevelKey", [](Player& p) { p.SetLevelKey(3, 44); }, 1},
        {"OnBulletsRestore", [](Player& p) { p.OnBulletsRestore(81, 1700000000); }, 1},
        {"SetMateState", [](Player& p) { p.SetMateState(2, data::MateOwn); }, 1},
        {"SetDungonBullet", [](Player& p) { p.SetDungonBullet(81, 3); }, 1},
        {"SetGunFactoryContents", [](Player& p) { p.SetGunFactoryContents(4, "81,2"); }, 1},
        {"ClearGunFactoryContents", [](Player& p) { p.ClearGunFactoryContents(4); }, 1},
        {"ClearGunFactoryContents absent", [](Player& p) { p.ClearGunFactoryContents(99); }, 1},
        {"AddTalentSkills", [](Player& p) { p.AddTalentSkills(3); }, 1},
        {"AddEquipmentFragments", [](Player& p) { p.AddEquipmentFragments(11, 5); }, 1},
        {"ReleaseTempFragments", [](Player& p) { p.ReleaseTempFragments(11); }, 1},
        {"ReleaseTempFragments absent", [](Player& p) { p.ReleaseTempFragments(11); }, 0},
        {"SetDayAdWeapon", [](Player& p) { p.SetDayAdWeapon("2024-03-09", 7); }, 1},
        {"SetWeaponOwn", [](Player& p) { p.SetWeaponOwn(5); }, 1},
        {"SetWeaponInStock", [](Player& p) { p.SetWeaponInStock(6); }, 1},
        {"SetWeaponInUse", [](Player& p) { p.SetWeaponInUse(300); }, 1},
        {"SetWeaponBulletCount", [](Player& p) { p.SetWeaponBulletCount(81, 4); }, 1},
        {"SetWeaponProperty", [](Player& p) { p.SetWeaponProperty(data::Third, 9); }, 1},
        {"SetCurUpgradeWeapon", [](Player& p) { p.SetCurUpgradeWeapon(1); }, 2},
        {"SetGuideInfo", [](Player& p) { p.SetGuideInfo(2); }, 1},
        {"SetDungonPassedCells", [](Player& p) { p.SetDungonPassedCells(3); }, 1},
        {"SetDungonPassedCells again", [](Player& p) { p.SetDungonPassedCells(3); }, 1},
        {"SetDungonBrokenCells", [](Player& p) { p.SetDungonBrokenCells(4); }, 1},
        {"ResetDungonBullet", [](Player& p) { p.ResetDungonBullet(); }, 1},
        {"SyncDungonOwnGun", [](Player& p) { p.SyncDungonOwnGun(); }, 1},
        {"ClearDungonOwnGun", [](Player& p) { p.ClearDungonOwnGun(); }, 1},
        {"SetDungonUsedWeapon", [](Player& p) { p.SetDungonUsedWeapon(0, 81); }, 1},
        {"ResetDungonUsedGun", [](Player& p) { p.ResetDungonUsedGun(); }, 1},
        {"ClearDungonPassedCells", [](Player& p) { p.ClearDungonPassedCells(); }, 1},
        {"ClearDungonBrokenCells", [](Player& p) { p.ClearDungonBrokenCells(); }, 1},
        {"SetIapItem", [](Player& p) { p.SetIapItem(2, true); }, 1},
        {"SaveInfo", [](Player& p) { p.SaveInfo(); }, 1},
        // In memory only.
        {"OnFirstLogin", [](Player& p) { p.OnFirstLogin(); }, 0},
        {"GetWeaponBulletCount", [](Player& p) { p.GetWeaponBulletCount(81); }, 0},
        {"IsFullBullets", [](Player& p) { p.IsFullBullets(81); }, 0},
        {"ClearInfo", [](Player& p) { p.ClearInfo(); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values are taken inside the loop because the player and its file carry over from
        // case to case. Only the difference belongs to the current call.
        const auto before = player->WriteCount();
        const std::string fileBefore = FileBytes();
        c.call(*player);
        EXPECT_EQ(player->WriteCount() - before, c.writes);
        if (c.writes > 0) {
            // Comparing the whole encoded record, not just the changed field, also shows that no
            // other part of the file has fallen behind memory.
            EXPECT_EQ(FileBytes(), PlayerInfoExtension::Encode(player->Info()));
        } else {
            // The comparison is with the earlier bytes and not with the encoded record, because
            // OnFirstLogin changes memory without saving. Memory and file may therefore differ at
            // this point.
            EXPECT_EQ(FileBytes(), fileBefore);
        }
    }
    EXPECT_EQ(CountLog("", km::LogLevel::Error), 0);
}

TEST_F(PlayerTest, StoredValuesSurviveARestart) {
    CommonTables();
    {
        // The inner scope ends the first player before the second one loads, so the values checked
        // below can only have come from the file.
        auto player = Start();
        player->SetDollars(1200);
        // The guide list appends without looking for duplicates, so setting 3 twice is stored as
        // {3, 3}. The dungeon cell lists follow another rule and drop repeats.
        player->SetGuideInfo(3);
        player->SetGuideInfo(3);
        player->SetDayAdWeapon("2024-03-09", 7);
        player->SetTalentPoint(2);
    }
    auto player = Start();
    EXPECT_EQ(player->dollars(), 1200);
    EXPECT_EQ(std::vector<int32_t>(player->guideLVs().begin(), player->guideLVs().end()),
              (std::vector<int32_t>{3, 3}));
    EXPECT_EQ(player->GetDayAdsWeapon("2024-03-09"), 7);
    EXPECT_EQ(player->GetTalentPoint(), 2);
}

// OnFirstLogin clears the flag in memory only. If the game ends before another change is saved,
// the next start must still count as a first login.
TEST_F(PlayerTest, FirstLoginIsStoredOnlyByTheNextWrite) {
    CommonTables();
    Start()->OnFirstLogin();
    EXPECT_TRUE(Start()->IsFirstLogin());

    auto player = Start();
    player->OnFirstLogin();
    // The value itself does not matter, as coins may already be 0. Every save encodes the whole
    // record, so this write also carries the cleared login flag.
    player->SetCoins(0);  // the currency conversion right after it
    EXPECT_FALSE(Start()->IsFirstLogin());
}

// The record's maps are ordered lists: replacing a value keeps the entry's position and a new key
// goes to the end. Swapping in a sorted or hashed map would change the file and the order in which
// callers see weapons.
TEST_F(PlayerTest, MapsWalkInInsertionOrder) {
    AddWeapon(81, 0);
    AddWeapon(61, 2);
    AddWeapon(40, 0);
    AddWeapon(12, 1);
    AddWeapon(3, 0);
    Publish();
    auto player = Start();
    player->SetWeaponOwn(3);
    player->SetWeaponOwn(40);
    // Putting a weapon in use does not make it owned. Weapon 12 stays Inactive here, which is why
    // the dungeon bullets below leave it out at first.
    player->SetWeaponInUse(12);  // type 1 goes after 0 and 2
    player->SetWeaponInUse(40);  // type 0 keeps its place
    EXPECT_EQ(Pairs(player->Info().weaponsinuse()), (Pairs_t{{0, 40}, {2, 61}, {1, 12}}));

    // A reset builds the bullet list from the owned weapons, each with 0, in the order of the
    // weapon list. That gives 81, 61, 40, 3, although 3 was owned before 40.
    player->ResetDungonBullet();
    EXPECT_EQ(Pairs(player->Info().dungonbullets()), (Pairs_t{{81, 0}, {61, 0}, {40, 0}, {3, 0}}));
    player->SetDungonBullet(40, 4);
    player->SetWeaponOwn(12);
    // Syncing only adds owned weapons that are missing. Weapon 40 keeps its 4 bullets, and the
    // newly owned 12 goes to the end with 0, although it comes before 3 in the weapon list.
    player->SyncDungonOwnGun();
    EXPECT_EQ(Pairs(player->Info().dungonbullets()), (Pairs_t{{81, 0}, {61, 0}, {40, 4}, {3, 0}, {12, 0}}));
    // Clearing sets the counts to 0 but keeps the entries and their order, so 12 stays last. A
    // reset would build the list again instead.
    player->ClearDungonOwnGun();
    EXPECT_EQ(Pairs(player->Info().dungonbullets()), (Pairs_t{{81, 0}, {61, 0}, {40, 0}, {3, 0}, {12, 0}}));

    // The order is the file's after a restart.
    auto again = Start();
    std::vector<int32_t> walk;
    for (const auto& e : again->weapons())
        walk.push_back(e.key());
    EXPECT_EQ(walk, (std::vector<int32_t>{81, 61, 40, 12, 3}));
}

// An older program must not drop what a later one stored. The unknown field is held with the
// loaded record and written after the known fields, so comparing the last three bytes is enough.
TEST_F(PlayerTest, UnknownFieldSurvivesALoadAndAChange) {
    CommonTables();
    Start();
    WriteRecordFile(FileBytes() + std::string("\xE0\x03\x07", 3));  // field 60 of a later version
    auto player = Start();
    player->SetHp(4);
    const std::string bytes = FileBytes();
    EXPECT_EQ(bytes.substr(bytes.size() - 3), std::string("\xE0\x03\x07", 3));
    EXPECT_EQ(FileRecord().hp(), 4);
}

// A stored count is kept between 0 and the row's bulletLimit. A weapon without a stored count
// reads as full, so 61 returns its limit of 5 before anything is set.
TEST_F(PlayerTest, BulletStockIsClampedToTheRowLimit) {
    AddWeapon(81, 0).bulletLimit = 12;
    AddWeapon(61, 2).bulletLimit = 5;
    Publish();
    auto player = Start();
    EXPECT_EQ(player->GetWeaponBulletCount(61), 5);
    EXPECT_TRUE(player->IsFullBullets(61));
    // An id without a row has no limit to compare with and is reported as not full.
    EXPECT_FALSE(player->IsFullBullets(999));

    struct Case {
        int32_t val, stored;
    };
    // With a limit of 12, -5 is stored as 0 and 15 as 12, while 7 and 12 pass unchanged. Only a
    // stored count equal to the limit is full.
    for (auto [val, stored] : std::vector<Case>{{-5, 0}, {15, 12}, {7, 7}, {12, 12}}) {
        player->SetWeaponBulletCount(81, val);
        EXPECT_EQ(player->GetWeaponBulletCount(81), stored) << val;
        EXPECT_EQ(player->IsFullBullets(81), stored == 12) << val;
    }
}

// These are the rules for keys that are absent, repeated or cleared. Whether a missing key reads
// as -1, as false or as a default state differs from call to call.
TEST_F(PlayerTest, KeyedValueRules) {
    CommonTables();
    auto player = Start();
    EXPECT_EQ(player->GetDayAdsWeapon("a"), -1);
    player->SetDayAdWeapon("a", 5);
    player->SetDayAdWeapon("a", 6);
    EXPECT_EQ(player->GetDayAdsWeapon("a"), 6);
    // Only one day is kept. Setting "b" drops the entry for "a", so the list cannot grow with each
    // day played.
    player->SetDayAdWeapon("b", 7);
    EXPECT_EQ(player->GetDayAdsWeapon("a"), -1);
    EXPECT_FALSE(player->IsRandomComplete("a"));
    EXPECT_TRUE(player->IsRandomComplete("b"));
    EXPECT_EQ(player->Info().dayads_size(), 1);

    EXPECT_FALSE(player->IsGetKey(3));
    // Owning the key depends on the entry being there and not on its value, so a test for a
    // nonzero value would lose this one.
    player->SetLevelKey(3, 0);  // a key from target 0 is still a key
    EXPECT_TRUE(player->IsGetKey(3));

    player->AddTalentSkills(2);
    player->AddTalentSkills(2);
    EXPECT_EQ(player->GetTalentSkills(2), 2);
    EXPECT_EQ(player->MateState(9), data::MateCollecting);

    // Clearing an absent entry must not create one. Clearing an existing one empties its text and
    // keeps the entry, hence size 0 here and size 1 below.
    player->ClearGunFactoryContents(4);
    EXPECT_EQ(player->Info().gunfactorys_size(), 0);
    player->SetGunFactoryContents(4, "x");
    player->ClearGunFactoryContents(4);
    EXPECT_EQ(player->Info().gunfactorys_size(), 1);
    EXPECT_EQ(player->GetGunFactoryContents(4), "");
}

// Collected and temporary fragments are counted apart but change together, each kept between 0 and
// the row's maxFragmentCount. A mate is complete once all its equipment is full, and
// CollectAllEquipment then returns the mate's id.
TEST_F(PlayerTest, EquipmentFragmentsAndMateCompletion) {
    AddWeapon(81, 0);
    AddWeapon(61, 2);
    for (auto [id, max] : std::vector<std::pair<int, int>>{{11, 30}, {12, 10}}) {
        auto& row = Tables().MateEquipment.emplace_back();
        row.ID = id;
        row.maxFragmentCount = max;
    }
    auto& mate = Tables().GameMate.emplace_back();
    mate.ID = 4;
    mate.equipments = {11, 12};
    Publish();
    auto player = Start();

    // With a maximum of 30, adding 50 stops both counts at 30. Taking away 40 then stops them at
    // 0, not at -10.
    player->AddEquipmentFragments(11, 50);
    EXPECT_EQ(player->GetEquipmentFragments(11), 30);
    EXPECT_EQ(player->GetTempEquipmentFragments(11), 30);
    player->AddEquipmentFragments(11, -40);
    EXPECT_EQ(player->GetEquipmentFragments(11), 0);
    EXPECT_EQ(player->GetTempEquipmentFragments(11), 0);

    player->AddEquipmentFragments(11, 30);
    // Equipment 11 is full, but mate 4 also needs 12, which still has no fragments, so the answer
    // is -1.
    EXPECT_EQ(player->CollectAllEquipment(11), -1);
    // Releasing removes only the temporary entry. The 30 collected fragments stay, and they are
    // what completes the mate further down.
    player->ReleaseTempFragments(11);
    player->AddEquipmentFragments(12, 10);
    player->AddEquipmentFragments(11, 1);  // temp re-added at the end, collected stays full
    EXPECT_EQ(Pairs(player->Info().tempfragments()), (Pairs_t{{12, 10}, {11, 1}}));
    EXPECT_EQ(player->CollectAllEquipment(11), 4);
    EXPECT_EQ(player->CollectAllEquipment(12), 4);
    // Equipment that belongs to no mate gives the same -1 as an incomplete set.
    EXPECT_EQ(player->CollectAllEquipment(99), -1);
}

// The setter takes the base ratio and stores it with the talent already applied. Two levels of 10
// percent turn 1.0 into 1.2. Callers must pass the base value each time, since passing the stored
// one would count the talent again.
TEST_F(PlayerTest, ShotgunRangeFoldsInTheTalent) {
    AddWeapon(81, 0);
    AddWeapon(61, 2);
    auto& talent = Tables().Talent.emplace_back();
    talent.ID = 3;
    talent.increaseParam = 10;
    Publish();
    auto player = Start();
    player->SetShotgunRangeRatio(1.0f);
    EXPECT_EQ(player->shotgunRangeRatio(), 1.0f);
    player->AddTalentSkills(3);
    player->AddTalentSkills(3);
    player->SetShotgunRangeRatio(1.0f);
    EXPECT_EQ(player->shotgunRangeRatio(), 1.2f);
    EXPECT_EQ(FileRecord().shotgunrangeratio(), 1.2f);
}

// The event is raised on every SetTalentPoint that reaches the first draw's cost, not just on the
// first one. With a cost of 5, the values 5 and 6 give two reports. Once a draw has been made,
// even 9 points report nothing.
TEST_F(PlayerTest, TalentPointsReportTheFirstAffordableDraw) {
    AddWeapon(81, 0);
    AddWeapon(61, 2);
    Tables().TalentNum.emplace_back().ID = 1;
    Tables().TalentNum.back().costPoint = 5;
    Publish();
    int reports = 0;
    // The handler is static and not tied to one player, so it can be set before the player exists.
    // It refers to a local counter and must not be called after this test has ended.
    Player::SetTalentEnoughPointHandler([&] { ++reports; });
    auto player = Start();
    player->SetTalentPoint(4);
    EXPECT_EQ(reports, 0);
    player->SetTalentPoint(5);
    player->SetTalentPoint(6);
    EXPECT_EQ(reports, 2);
    player->AddDrawTalentCount();
    player->SetTalentPoint(9);
    EXPECT_EQ(reports, 2);

    // Without a handler the event goes to analytics (traced by the local SDK).
    Player::SetTalentEnoughPointHandler({});
    localsdk::LocalSdk::Install({});
    std::vector<std::string> trace;
    km::Trace::Enable([&](std::string_view line) { trace.emplace_back(line); });
    auto fresh = Start();
    // The loaded record already counts one draw, which would hold the event back. Clearing the
    // record brings back the state before the first draw.
    fresh->ClearInfo();
    fresh->SetTalentPoint(5);
    EXPECT_NE(std::find_if(trace.begin(), trace.end(),
                           [](const std::string& l) {
                               return l.find("analytics EVT_FIRST_OPEN_TALENT_ENOUGH_POINT") !=
                                      std::string::npos;
                           }),
              trace.end());
}

// Rows 82, 83 and 84 share original id 80 and end up Inactive, InStock and Own, so the queries
// that group by original id have something to choose from. Rows 83 and 84 are not common and enter
// the record only through the calls below.
TEST_F(PlayerTest, WeaponQueries) {
    AddWeapon(81, 0);
    AddWeapon(61, 2);
    AddWeapon(82, 0).originalId = 80;
    AddWeapon(83, 0).originalId = 80;
    Tables().Weapon.back().isCommon = 0;
    AddWeapon(84, 1, 0).originalId = 80;
    Publish();
    auto player = Start();
    // Weapon 82 was added by the start as Inactive, and one such entry is enough for the answer to
    // be false.
    EXPECT_FALSE(player->IsOwnAllWeapon());
    player->SetWeaponInStock(83);
    player->SetWeaponOwn(84);
    EXPECT_TRUE(player->IsOwnWeapon(84));
    EXPECT_FALSE(player->IsWeaponOwn(82));
    EXPECT_TRUE(player->IsWeaponInactive(82));
    // Inactive is a stored state. An id with no entry in the record is not Inactive but unknown,
    // so the answer is false.
    EXPECT_FALSE(player->IsWeaponInactive(999));
    EXPECT_EQ(player->GetWeaponInUse(3), -1);
    EXPECT_EQ(player->GetWeaponInUseCS(), -1);
    EXPECT_TRUE(player->IsWeaponInUse(61));

    using Orig = std::vector<std::pair<int32_t, data::WeaponState>>;
    // Each original id appears once, in the order it is first met. One owned variant is enough to
    // mark the group as Own, so 84 decides for 80 although 82 is Inactive.
    EXPECT_EQ(player->originalWeapons(), (Orig{{0, data::Own}, {80, data::Own}}));
    ASSERT_NE(player->GetCommonWeaponByOriginalId(80), nullptr);
    EXPECT_EQ(player->GetCommonWeaponByOriginalId(80)->id, 82);
    // The lookup compares original ids only. Weapon 81 exists, but no row names 81 as its
    // original.
    EXPECT_EQ(player->GetCommonWeaponByOriginalId(81), nullptr);

    // Nothing of type 1 is in use yet. The call picks 84, the single weapon of that type, puts it
    // in use and logs the choice.
    EXPECT_EQ(player->SetDefaultWeaponDirectly(1), 84);
    EXPECT_EQ(player->GetWeaponInUse(1), 84);
    EXPECT_EQ(CountLog("Hey, there is no such type weapon in use: Sniper, so give you a default weapon: 84"),
              1);
    EXPECT_EQ(player->SetDefaultWeaponDirectly(30000), -1);
    EXPECT_EQ(
        CountLog("Hey, there is no such type weapon in use: Crossbow, so give you a default weapon: -1"), 1);

    player->weapons().Clear();
    // With no entries there is nothing that is not owned, so an empty record counts as owning
    // everything.
    EXPECT_TRUE(player->IsOwnAllWeapon());
}

// The upgrade calls address a gun by its place in a sorted list, starting at 1, and not by its id
// or orderNum. The list holds the common weapons of type 3.
TEST_F(PlayerTest, MachineGunUnderUpgrade) {
    AddWeapon(81, 0);
    AddWeapon(61, 2);
    auto addGun = [&](int32_t id, int32_t order, std::vector<int32_t> props) {
        auto& row = AddWeapon(id, 3);
        row.orderNum = order;
        row.properties = std::move(props);
    };
    addGun(301, 2, {1, 2, 3, 4});
    addGun(302, 1, {5, 6, 7, 8});
    addGun(303, 2, {9, 10});
    AddWeapon(304, 3, 0).orderNum = 0;  // not common
    Publish();
    auto player = Start();

    std::vector<int32_t> ids;
    for (const auto* row : player->GetWeaponList())
        ids.push_back(row->id);
    // The list is sorted by orderNum, and equal numbers keep table order: 302 has 1, then 301 and
    // 303 both have 2. If ties could change places, order id 2 would mean a different gun.
    EXPECT_EQ(ids, (std::vector<int32_t>{302, 301, 303}));
    // Three guns make 1 to 3 the valid range, so 0 and 4 lie just outside it and give -1.
    EXPECT_EQ(player->GetWeaponByOrderId(0), -1);
    EXPECT_EQ(player->GetWeaponByOrderId(4), -1);
    EXPECT_EQ(player->UpgradeingWeapon(), -1);

    player->SetCurUpgradeWeapon(2);
    EXPECT_EQ(player->UpgradeingWeapon(), 301);
    EXPECT_TRUE(player->IsUpgradeWeapon(301));
    EXPECT_EQ(player->GetMaxOrderId(), 2);
    EXPECT_EQ(player->GetMaxPropertyIDs(301), (std::vector<int32_t>{1, 2, 3, 4}));
    // A gun that has not been under upgrade reads as four zeros, not as its row's values 5 to 8.
    EXPECT_EQ(player->GetMaxPropertyIDs(302), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(player->GetWeaponProperty(static_cast<data::PropertyOrder>(4)), -1);
    EXPECT_EQ(player->FindMaxGrade(7), 0);

    const auto writes = player->WriteCount();
    // Choosing the gun that is already under upgrade does nothing. Starting over would write again
    // and set its properties back to the row's values.
    player->SetCurUpgradeWeapon(2);
    EXPECT_EQ(player->WriteCount(), writes);

    // A row with two values: the error line, then 0 for the missing two.
    player->SetCurUpgradeWeapon(3);
    EXPECT_EQ(CountLog("InitWeaponProperData:data exist error"), 1);
    EXPECT_EQ(player->GetMaxPropertyIDs(303), (std::vector<int32_t>{9, 10, 0, 0}));
    EXPECT_EQ(player->GetWeaponState(), data::Inactive);
}

// Passed cells form a list without repeats, kept in the order they were first set, so 4, 4, 2 is
// stored as {4, 2}.
TEST_F(PlayerTest, DungeonListsAndUsedWeapons) {
    CommonTables();
    auto player = Start();
    player->SetDungonPassedCells(4);
    player->SetDungonPassedCells(4);
    player->SetDungonPassedCells(2);
    EXPECT_EQ(
        std::vector<int32_t>(player->GetDungonPassedCells().begin(), player->GetDungonPassedCells().end()),
        (std::vector<int32_t>{4, 2}));

    const std::string before = PlayerInfoExtension::Encode(player->Info());
    const auto writes = player->WriteCount();
    // There is no slot for type 3, so the record stays the same, yet the call still saves once.
    // Callers cannot take a write as proof of a change.
    player->SetDungonUsedWeapon(3, 40);
    EXPECT_EQ(PlayerInfoExtension::Encode(player->Info()), before);
    EXPECT_EQ(player->WriteCount(), writes + 1);

    player->SetDungonUsedWeapon(2, 61);
    EXPECT_EQ(player->GetDungonUsedWeapon(2), 61);
    // Reading an unknown type falls back to the slot of type 2, so 7 returns the 61 stored just
    // before.
    EXPECT_EQ(player->GetDungonUsedWeapon(7), 61);
    // A reset puts back the starting weapons, 1 for type 0 and 23 for type 2, and does not leave
    // the slots empty.
    player->ResetDungonUsedGun();
    EXPECT_EQ(player->GetDungonUsedWeapon(0), 1);
    EXPECT_EQ(player->GetDungonUsedWeapon(2), 23);
}

// A store item outside the range logs an error and leaves nothing that can be read back, but the
// save still happens. Both ends are checked on reading, with 0 and 4.
TEST_F(PlayerTest, StoreItemOutsideOneToThreeLogsAndStillWrites) {
    CommonTables();
    auto player = Start();
    player->SetIapItem(3, true);
    EXPECT_TRUE(player->IapItem(3));
    const auto writes = player->WriteCount();
    player->SetIapItem(4, true);
    EXPECT_EQ(CountLog("can not found this iapItem4", km::LogLevel::Error), 1);
    EXPECT_EQ(player->WriteCount(), writes + 1);
    EXPECT_FALSE(player->IapItem(4));
    EXPECT_FALSE(player->IapItem(0));
}

// ---- Faults ----

TEST_F(PlayerTest, MissingRowsLogAndChangeNothing) {
    // The tables are loaded here and only the asked row is missing, so the error names that row.
    // An operation must look up its row before it changes anything, or a half-made change would
    // remain in memory and reach the file with the next save.
    CommonTables();
    auto player = Start();
    const std::string before = PlayerInfoExtension::Encode(player->Info());
    const auto writes = player->WriteCount();

    struct Case {
        const char* name;
        std::function<void(Player&)> call;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"SetWeaponInUse", [](Player& p) { p.SetWeaponInUse(999); }, "no Weapon row 999"},
        {"SetWeaponBulletCount", [](Player& p) { p.SetWeaponBulletCount(999, 3); }, "no Weapon row 999"},
        {"GetWeaponBulletCount", [](Player& p) { EXPECT_EQ(p.GetWeaponBulletCount(999), 0); },
         "no Weapon row 999"},
        {"AddEquipmentFragments", [](Player& p) { p.AddEquipmentFragments(55, 3); },
         "no MateEquipment row 55"},
        {"GetMaxPropertyIDs", [](Player& p) { EXPECT_TRUE(p.GetMaxPropertyIDs(999).empty()); },
         "no Weapon row 999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the log for each case lets the size check below show that the one expected
        // error is the only line written.
        ClearLog();
        c.call(*player);
        EXPECT_EQ(CountLog(c.line, km::LogLevel::Error), 1);
        EXPECT_EQ(LogLines().size(), 1u);
        EXPECT_EQ(PlayerInfoExtension::Encode(player->Info()), before);
        EXPECT_EQ(player->WriteCount(), writes);
    }
}

TEST_F(PlayerTest, OperationsWithoutATableSetLogAndChangeNothing) {
    auto player = Start();
    // Starting without tables logs an error of its own, which would otherwise be counted with the
    // five expected below.
    ClearLog();
    const std::string before = PlayerInfoExtension::Encode(player->Info());
    // Each of the five calls needs a table and must log once and stop. The two lookups answer -1,
    // the same as for an unknown id.
    player->SetWeaponInUse(81);
    player->AddEquipmentFragments(11, 2);
    player->SetWeaponBulletCount(81, 2);
    EXPECT_EQ(player->CollectAllEquipment(11), -1);
    EXPECT_EQ(player->GetWeaponByOrderId(1), -1);
    EXPECT_EQ(CountLog("the table set is not loaded", km::LogLevel::Error), 5);
    EXPECT_EQ(PlayerInfoExtension::Encode(player->Info()), before);
    // Rules that read an optional row go on without it.
    player->SetShotgunRangeRatio(2.0f);
    EXPECT_EQ(player->shotgunRangeRatio(), 2.0f);
    EXPECT_FALSE(player->IsFullBullets(81));
}

// A failed save keeps the new value in memory and marks the record dirty. The file keeps its last
// good content until a later flush or change succeeds.
TEST_F(PlayerTest, FailedWriteStaysDirtyAndIsWrittenAgain) {
    CommonTables();
    auto player = Start();
    const std::string saved = FileBytes();
    bool diskFull = true;
    // The hook is asked before each save stage, and returning false makes that stage fail. It
    // refers to diskFull, so changing the variable is enough to break or restore the disk.
    player->File().SetFaultHook(
        [&](SaveFile::Stage s) { return !(diskFull && s == SaveFile::Stage::WriteTemp); });

    player->SetDollars(50);
    EXPECT_TRUE(player->IsDirty());
    EXPECT_EQ(CountLog("cannot save the player record", km::LogLevel::Error), 1);
    EXPECT_EQ(FileBytes(), saved);
    EXPECT_FALSE(player->FlushIfDirty());  // pause while the disk is still full
    EXPECT_EQ(CountLog("cannot save the player record", km::LogLevel::Error), 2);

    diskFull = false;
    EXPECT_TRUE(player->FlushIfDirty());  // quit
    EXPECT_FALSE(player->IsDirty());
    EXPECT_EQ(FileRecord().dollars(), 50);
    const auto writes = player->WriteCount();
    // Flushing a clean record succeeds without writing, so it can be called at every pause and
    // quit at no cost.
    EXPECT_TRUE(player->FlushIfDirty());
    EXPECT_EQ(player->WriteCount(), writes);

    // Or the next change writes it.
    diskFull = true;
    player->SetDollars(60);
    diskFull = false;
    // The save takes the whole record and not just the changed field, so the keys bring the
    // unsaved 60 dollars with them.
    player->SetKeys(1);
    EXPECT_FALSE(player->IsDirty());
    EXPECT_EQ(FileRecord().dollars(), 60);
}

// A save goes to a temporary file that replaces the real one in its last step. If that step fails,
// the old file must still load, here with 10 dollars and not 20, and the temporary file must be
// gone.
TEST_F(PlayerTest, FailureBeforeTheRenameLeavesAValidFile) {
    CommonTables();
    auto player = Start();
    player->SetDollars(10);
    player->File().SetFaultHook([](SaveFile::Stage s) { return s != SaveFile::Stage::Replace; });
    player->SetDollars(20);
    EXPECT_TRUE(player->IsDirty());
    EXPECT_FALSE(fs::exists(player->File().TempPath()));

    auto restarted = Start();
    EXPECT_EQ(restarted->dollars(), 10);
    EXPECT_EQ(Pairs(restarted->Info().weaponsinuse()), (Pairs_t{{0, 81}, {2, 61}}));
}

// A file that cannot be used is kept under another name, and the backup takes its place. Each save
// turns the file before it into the backup, so the loss is limited to the last change.
TEST_F(PlayerTest, BadFileIsMovedAsideAndTheBackupUsed) {
    CommonTables();
    {
        auto player = Start();
        player->SetDollars(10);
        player->SetDollars(20);  // the backup holds 10
    }
    struct Case {
        const char* name;
        std::string content;
        const char* line;
    };
    for (const auto& c :
         std::vector<Case>{{"undecodable", std::string("\x0A\x05\x10", 3), "cannot be decoded"},
                           {"empty", std::string(), "is empty"}}) {
        SCOPED_TRACE(c.name);
        // The backup is read before the damage so that its bytes can be compared with the restored
        // file. Recovery leaves it in place, which is why the second case can start from it as
        // well.
        const std::string backup = ReadBytes(TempDir() / "player.bin.bak");
        WriteBytes(File(), c.content);
        ClearLog();
        auto player = Start();
        EXPECT_EQ(CountLog("", km::LogLevel::Error), 1);
        EXPECT_EQ(CountLog(c.line, km::LogLevel::Error), 1);
        EXPECT_EQ(player->dollars(), 10);
        EXPECT_EQ(ReadBytes(TempDir() / "player.bin.corrupt"), c.content);
        EXPECT_EQ(FileBytes(), backup);  // put back in place at once
        // A second start loads the restored file, which shows that the recovery reached the disk
        // and not just memory.
        EXPECT_EQ(Start()->dollars(), 10);
    }
}

// Cut or flipped bytes often still decode, only with wrong values, so decoding alone cannot prove
// that a file is intact. The separate check file describes the good content, and a file that does
// not match it must be refused.
TEST_F(PlayerTest, ADamagedFileThatStillDecodesIsRefusedAndTheBackupNeverLost) {
    CommonTables();
    {
        auto player = Start();
        player->SetDollars(10);
        player->SetDollars(20);  // the backup holds 10
    }
    const fs::path bak = TempDir() / "player.bin.bak";
    const fs::path check = TempDir() / "player.bin.check";
    const fs::path corrupt = TempDir() / "player.bin.corrupt";
    const std::string good = FileBytes(), backup = ReadBytes(bak), checkText = ReadBytes(check);
    ASSERT_LT(good.size(), 64u);  // a small record

    // Every cut (the field boundaries among them) and seeded flips of one to three bits.
    std::vector<std::pair<std::string, std::string>> mutations;
    for (size_t cut = 0; cut < good.size(); ++cut)
        mutations.emplace_back("cut at " + std::to_string(cut), good.substr(0, cut));
    // A fixed seed gives the same flips on every run and platform, so a failing case can be
    // repeated. Its bytes are also part of its name.
    std::mt19937 random(22);
    for (int i = 0; i < 40; ++i) {
        std::string bytes = good;
        const int flips = 1 + static_cast<int>(random() % 3);
        for (int f = 0; f < flips; ++f)
            bytes[random() % bytes.size()] ^= static_cast<char>(1 << (random() % 8));
        // Two flips can hit the same bit and undo each other, which would leave the good file and
        // no fault to find.
        if (bytes != good) mutations.emplace_back("flips " + Hex(bytes), bytes);
    }
    int decodable = 0;
    for (const auto& [name, bytes] : mutations) {
        SCOPED_TRACE(name);
        PlayerInfo probe;
        // The result adds 1 for each damaged file that the decoder accepts.
        decodable += PlayerInfoExtension::Decode(bytes, probe);
        // Every damaged file starts from the same four paths. A set-aside file or a backup left by
        // the previous one could hide a failure.
        for (const auto& p : {File(), bak, check, corrupt})
            fs::remove(p);
        WriteBytes(File(), bytes);
        WriteBytes(bak, backup);
        WriteBytes(check, checkText);

        ClearLog();
        auto player = Start();
        EXPECT_EQ(CountLog("", km::LogLevel::Warning), 1);
        EXPECT_EQ(CountLog("using player.bin.bak", km::LogLevel::Error), 1);
        EXPECT_EQ(player->dollars(), 10);
        EXPECT_EQ(ReadBytes(corrupt), bytes);
        EXPECT_EQ(ReadBytes(bak), backup);
        // Play goes on: the backup stays a good file, and the next start finds no fault.
        player->SetDollars(30);
        // After this save the file holds 40 and the backup 30. Had recovery left the damaged file
        // in the chain, it could have become the backup here.
        player->SetDollars(40);
        EXPECT_EQ(PlayerInfoExtension::Decode(ReadBytes(bak), probe) ? probe.dollars() : -1, 30);
        ClearLog();
        EXPECT_EQ(Start()->dollars(), 40);
        EXPECT_EQ(CountLog("", km::LogLevel::Warning), 0);
    }
    EXPECT_GT(decodable, 10);  // the check, not the decoding, caught these
}

// With nothing to fall back on, the start is the same as a first start, with three writes, but the
// bad file is still set aside and one error is logged.
TEST_F(PlayerTest, BadFileWithoutBackupStartsANewRecord) {
    CommonTables();
    WriteBytes(File(), std::string("\x0A\x05\x10", 3));
    auto player = Start();
    EXPECT_EQ(CountLog("", km::LogLevel::Error), 1);
    EXPECT_EQ(CountLog("starting a new record", km::LogLevel::Error), 1);
    EXPECT_TRUE(player->IsFirstLogin());
    EXPECT_EQ(player->WriteCount(), 3);
    EXPECT_TRUE(fs::exists(TempDir() / "player.bin.corrupt"));
}

// Zero bytes are a valid encoding in which every field has its default. Without a backup that
// reading is accepted, so hp is 0 and not the 5 of a new record, and it is not a first login.
TEST_F(PlayerTest, EmptyFileWithoutBackupIsAnEmptyRecord) {
    CommonTables();
    WriteBytes(File(), "");
    auto player = Start();
    EXPECT_EQ(CountLog("", km::LogLevel::Error), 0);
    EXPECT_EQ(player->hp(), 0);
    EXPECT_FALSE(player->IsFirstLogin());
    EXPECT_EQ(player->GetWeaponInUse(0), -1);
    EXPECT_EQ(player->WriteCount(), 1);  // the common weapons only
    // Since this is not treated as a new record, 81 and 61 are not granted. The walk adds all four
    // common weapons as Inactive in a single write.
    EXPECT_EQ(Pairs(FileRecord().weapons()), (Pairs_t{{81, 0}, {61, 0}, {5, 0}, {7, 0}}));
}

// The shared player is created on first use, so HasInstance() is needed to look without creating
// one. A player left over from an earlier run would carry its record into the next.
TEST_F(PlayerTest, InstanceIsResetBetweenRuns) {
    CommonTables();
    Player::instance().SetDollars(5);
    EXPECT_TRUE(Player::HasInstance());
    ResetAll();
    EXPECT_FALSE(Player::HasInstance());
}

}  // namespace
}  // namespace corvane::test
