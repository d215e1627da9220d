// The battle player: how CreateSimulate grants shots and fills the clip, the weapon-change clip
// rule, the shot history's combo counters, hit points, and a match without its level or weapon.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/player/Player.h"
#include "modes/dungeon/DungonManager.h"
#include "services/ads/ContrastTest.h"
#include "shooting/player/PlayerInfo.h"
#include "src/shooting/ShootingFixture.h"

namespace shootingtest {
namespace {

using CT = Global::Enum_ConstraintType;
constexpr int kUnlimited = PlayerInfo::kUnlimited;

// Supplies weapon rows in which clipCapcity and clip, the last two arguments of AddWeapon, always
// differ, so a result shows which of them was used: rifle 81 has capacity 6 and clip 30.
class PlayerInfoTest : public ShootingTest {
protected:
    void SetUp() override {
        ShootingTest::SetUp();
        AddLevel(1, 0);
        AddLevel(2, 2);  // a shotgun level
        // The weapons a new player record has in use: 81 (type 0) and 61 (type 2).
        AddWeapon(81, WeaponType::Riflt, 6, 30);
        AddWeapon(61, WeaponType::Shotgun, 4, 12);
        // Actual combat plays with this weapon whatever the record has in use.
        AddWeapon(1000, WeaponType::Machinegun, 50, 40);
        AddWeapon(90, WeaponType::Riflt, 0, 30);  // no clip capacity
        AddWeapon(62, WeaponType::Shotgun, 4, 12);
        auto& mate = Tables().GameMate.emplace_back();
        mate.ID = 1;
        mate.mateSkillType = 3;  // adds shots
        mate.skillResult = 2.7f;
        // The mate counts as complete only when both pieces have their 3 fragments, so the tests
        // can break it by one fragment of one piece.
        mate.equipments = {501, 502};
        for (int piece : {501, 502}) {
            auto& e = Tables().MateEquipment.emplace_back();
            e.ID = piece;
            e.maxFragmentCount = 3;
        }
        Publish();
    }

    // The ID is the level's number. CreateSimulate looks up the level row by it, so an unknown
    // number ends the build.
    static corvane::ChallengeDataDefine Challenge(int level, CT type, int value) {
        corvane::ChallengeDataDefine c;
        c.ID = level;
        c.ConstraintType = static_cast<int>(type);
        c.ConstraintValue = value;
        return c;
    }
    // A cell other than 0 asks for a dungeon cell battle, which grants unlimited shots.
    static Qel::Data::PlayerParameter Param(int cell = 0) {
        Qel::Data::PlayerParameter p;
        p.choosenFieldID = 1;
        p.mode = GameMode::Play;
        p.hand = Hand::RightHand;
        p.cellIndex = cell;
        return p;
    }
    // Returns the table's shared row, not a copy, so a change made through it or through a player
    // is seen by later readers.
    corvane::WeaponDefine* Row(int id) { return DataManager::Instance().csvData->GetWeaponByid(id); }
};

// The cases fill this by position, so the field order must match the tables of values below. Zero
// in weaponInUse leaves the record's choice alone.
struct BuildCase {
    const char* name;
    int level;
    CT constraint;
    int value;
    GameType game;
    int cell;
    int weaponInUse;  // 0: the new record's
    int shots;        // initedArrowCnt
    int seconds;      // initedSecord
    int clip;         // bulletsInClip
};

// Shots and clip are worked out separately. A count of 7 with capacity 6 gives 7 shots and a clip
// of 6, while a physics value of 60 limits the clip to 6 but not the shots. A capacity of 0 means
// no limit, not an empty clip.
TEST_F(PlayerInfoTest, CreateSimulateGrantsShotsAndFillsTheClip) {
    const BuildCase cases[] = {
        {"count level: shots and a clip of min(shots, capacity)", 1, CT::Count, 7, GameType::TargetPractice,
         0, 0, 7, 0, 6},
        {"count level below the capacity", 1, CT::Count, 3, GameType::TargetPractice, 0, 0, 3, 0, 3},
        {"time level: min(time, capacity), no shots", 1, CT::Time, 60, GameType::TargetPractice, 0, 0, 0, 60,
         6},
        {"time level below the capacity", 1, CT::Time, 4, GameType::TargetPractice, 0, 0, 0, 4, 4},
        {"time-fruit level: always an unlimited clip", 1, CT::TimeFruit, 30, GameType::TargetPractice, 0, 0,
         0, 30, kUnlimited},
        {"physics level: unlimited shots, the clip at min(value, capacity)", 1, CT::Physic, 60,
         GameType::TargetPractice, 0, 0, kUnlimited, 60, 6},
        {"no clip capacity: an unlimited clip on any level", 1, CT::Count, 7, GameType::TargetPractice, 0, 90,
         7, 0, kUnlimited},
        {"dungeon cell battle: unlimited shots", 1, CT::Count, 7, GameType::TargetPractice, 3, 0, kUnlimited,
         0, 6},
        {"actual combat: unlimited shots and a full clip of the weapon's clip", 1, CT::Count, 7,
         GameType::ActualCombat, 0, 0, kUnlimited, 0, 40},
        {"the level's fitted weapon type picks the weapon in use", 2, CT::Count, 7, GameType::TargetPractice,
         0, 0, 7, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The player's record outlives a case, so the weapon set here is put back to 81 at the end
        // of the loop. The combat case also changes row 1000, which no later case uses.
        if (c.weaponInUse) corvane::Player::instance().SetWeaponInUse(c.weaponInUse);
        auto p = PlayerInfo::CreateSimulate(Param(c.cell), Challenge(c.level, c.constraint, c.value), c.game);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->initedArrowCnt, c.shots);
        EXPECT_EQ(p->initedSecord, c.seconds);
        EXPECT_EQ(p->bulletsInClip, c.clip);
        EXPECT_EQ(p->ConstraintType, c.constraint);
        EXPECT_EQ(p->gameType, c.game);
        EXPECT_EQ(p->keyTargetId, -1);
        EXPECT_EQ(p->curHp, 100);
        EXPECT_EQ(p->curHand, Hand::RightHand);
        if (c.weaponInUse) corvane::Player::instance().SetWeaponInUse(81);
    }
}

TEST_F(PlayerInfoTest, ActualCombatRewritesTheSharedWeaponRowsCapacityToItsClip) {
    // Guards the test's meaning: had the row started at 40, the comparison below would hold
    // without any rewrite.
    ASSERT_EQ(Row(1000)->clipCapcity, 50);
    auto p = PlayerInfo::CreateSimulate(Param(), Challenge(1, CT::Count, 7), GameType::ActualCombat);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->weapon(), Row(1000)) << "the table's own row";
    // The build writes to the row the table owns, so capacity 50 becomes 40 for other users of
    // this row as well, not just for the player built here.
    EXPECT_EQ(Row(1000)->clipCapcity, Row(1000)->clip);
    EXPECT_EQ(p->currClipCapcity, 40);
}

// The skill result is cut, not rounded: 7 + 2.7 gives 9 shots. Switching mates off leaves the 7
// even with both pieces complete.
TEST_F(PlayerInfoTest, ACompleteShotMateAddsItsTruncatedSkillResult) {
    struct Case {
        const char* name;
        bool mates;
        int fragments;
        int shots;
    } cases[] = {
        {"complete mate with 2.7: two more shots", true, 3, 9},
        {"a piece short of fragments: no mate", true, 2, 7},
        {"mates switched off", false, 3, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ContrastTest::SetMetas(c.mates ? std::vector<int>{ContrastTest::ADD_GAMEMATE} : std::vector<int>{});
        // Fragments add up from case to case: piece 501 goes 3, 6, 9 and stays complete. Piece 502
        // is instead brought to the wanted number by the difference, so the second case adds 2 - 3
        // = -1.
        corvane::Player::instance().AddEquipmentFragments(501, 3);
        corvane::Player::instance().AddEquipmentFragments(
            502, c.fragments - corvane::Player::instance().GetEquipmentFragments(502));
        auto p = PlayerInfo::CreateSimulate(Param(), Challenge(1, CT::Count, 7), GameType::TargetPractice);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->initedArrowCnt, c.shots);
    }
}

// A missing row is an expected outcome: the build returns null with one error that names the row,
// so callers have to check the result.
TEST_F(PlayerInfoTest, WithoutTheLevelOrWeaponRowThereIsNoPlayer) {
    EXPECT_EQ(PlayerInfo::CreateSimulate(Param(), Challenge(77, CT::Count, 7), GameType::TargetPractice),
              nullptr);
    EXPECT_EQ(CountLog("no Level row 77", km::LogLevel::Error), 1);
    // A dungeon weapon without a row.
    DungonManager::Instance().IsDungon = true;
    // The cell stays 0 here, so the dungeon flag alone makes the build take this weapon instead of
    // the one in use.
    corvane::Player::instance().SetDungonUsedWeapon(0, 4242);
    EXPECT_EQ(PlayerInfo::CreateSimulate(Param(), Challenge(1, CT::Count, 7), GameType::TargetPractice),
              nullptr);
    EXPECT_EQ(CountLog("no Weapon row 4242", km::LogLevel::Error), 1);
}

// A missing weapon gives the fallback 10 instead of failing. The single error also shows that the
// lookup of 81 logged nothing.
TEST_F(PlayerInfoTest, WeaponClipSpecOfAMissingWeaponIsTenWithOneError) {
    EXPECT_EQ(PlayerInfo::GetWeaponClipSpec(81), 30);
    EXPECT_EQ(PlayerInfo::GetWeaponClipSpec(5), 10);
    EXPECT_EQ(CountLog("can not found this weapon data", km::LogLevel::Error), 1);
}

// The refill on a swap uses the player's own capacity, not the new row's. On a count level it is
// also held to the shots left: 7 granted - 5 fired = 2, below the capacity of 6.
TEST_F(PlayerInfoTest, WeaponSwapClipRule) {
    struct Case {
        const char* name;
        CT constraint;
        int capacity;
        int fired;
        int to;  // the new weapon
        int clip;
    } cases[] = {
        {"time level, swap to a rifle: the full capacity", CT::Time, 6, 3, 81, 6},
        {"count level: min(capacity, shots left)", CT::Count, 6, 5, 81, 2},
        {"count level with shots to spare", CT::Count, 6, 0, 81, 6},
        {"no capacity: unlimited", CT::Count, 0, 0, 81, kUnlimited},
        {"swap to a shotgun keeps the clip", CT::Time, 6, 3, 62, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerInfo p;
        p.ConstraintType = c.constraint;
        p.initedArrowCnt = 7;
        p.curArrow = c.fired;
        p.currClipCapcity = c.capacity;
        // A starting clip of 1 differs from the result of each refilling case, so a clip that was
        // kept, as with the shotgun, can be told from a refilled one.
        p.bulletsInClip = 1;
        // With an argument, weapon() is the setter that applies the clip rule, so constraint,
        // shots and capacity must be in place before it.
        p.weapon(Row(c.to));
        EXPECT_EQ(p.bulletsInClip, c.clip);
        EXPECT_EQ(p.currClipCapcity, c.capacity) << "a swap leaves the capacity";
    }
}

TEST_F(PlayerInfoTest, ClipAndHitPointOperations) {
    PlayerInfo p;
    p.currClipCapcity = 10;
    // Adds 15 percent of the present capacity, rounded up, and fills the clip to the new size: 10
    // + 2 = 12.
    p.AddBulletsClip(15.0f);  // ceiling(1.5)
    EXPECT_EQ(p.currClipCapcity, 12);
    EXPECT_EQ(p.bulletsInClip, 12);
    // One shot moves two counters, the shots fired up and the clip down.
    p.CostBullet();
    EXPECT_EQ(p.curArrow, 1);
    EXPECT_EQ(p.bulletsInClip, 11);
    p.bulletsInClip = 0;
    p.CostBullet();
    EXPECT_EQ(p.bulletsInClip, -1) << "no lower bound";

    p.curHp = 50;
    // Healing by a negative value is ignored, so this call cannot be used to deal damage.
    p.AddHpValue(-5);
    EXPECT_EQ(p.curHp, 50);
    p.AddHpValue(500);
    EXPECT_EQ(p.curHp, p.MaxHp);
    p.curHp = 10;
    // Returns the amount added. The 13 fits 12.5 percent of a maximum of 100, not of the 10 points
    // left, which would give 2 at most.
    EXPECT_EQ(p.AddHpPercent(12.5f), 13);
    EXPECT_EQ(p.curHp, 23);
    EXPECT_FALSE(p.isDie());
    p.curHp = 0;
    EXPECT_TRUE(p.isDie());
}

// A record with hits scoring `scores` (none: a record without a hit list).
std::shared_ptr<ShootData> Shot(std::optional<std::vector<int>> scores, int round = 0) {
    auto sd = std::make_shared<ShootData>();
    sd->round = round;
    // An absent list and an empty one are different inputs: the first leaves the combo counters
    // alone, the second is a miss and resets them.
    if (scores) {
        sd->listResults.emplace();
        for (int s : *scores) {
            ShootResult r;
            r.hitScore = s;
            sd->listResults->push_back(r);
        }
    }
    return sd;
}

// A single hit of 10 or more raises the combo, so 12 counts as well; a lower hit or a miss sets it
// to 0. The first shot with two hits sets multiTarget, and from then on the combo stays where it
// was, here at 1.
TEST_F(PlayerInfoTest, ShotHistoryCountsSingleHitsOfTenUntilTheFirstMultiTargetShot) {
    using Scores = std::optional<std::vector<int>>;
    struct Step {
        Scores scores;
        int x10;
        bool multi;
    } steps[] = {
        {std::vector<int>{10}, 1, false}, {std::vector<int>{12}, 2, false},
        {std::nullopt, 2, false},                                          // no hit list: nothing changes
        {std::vector<int>{9}, 0, false},                                   // a single 9 resets
        {std::vector<int>{10}, 1, false}, {std::vector<int>{}, 0, false},  // no hit resets
        {std::vector<int>{10}, 1, false}, {std::vector<int>{10, 10}, 1, true},
        {std::vector<int>{10}, 1, true},  // after a multi-target shot nothing moves
        {std::vector<int>{}, 1, true},
    };
    PlayerInfo p;
    EXPECT_EQ(p.curShoot(), nullptr);
    EXPECT_EQ(p.getFinalShoot(), nullptr);
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(++n);
        // The counter already went up in the trace line, so it runs from 1 to 10 and the odd steps
        // are stored under round 1.
        p.curShoot(Shot(s.scores, n % 2));
        EXPECT_EQ(p.roundRecorder.x10Combo, s.x10);
        EXPECT_EQ(p.roundRecorder.multiTarget, s.multi);
    }
    // Each shot is kept in the history, including the one without a hit list and those after the
    // combo has frozen.
    EXPECT_EQ(p.roundRecorder.roundShootResult.size(), std::size(steps));
    // Only the newest record is asked; an earlier shot's hit does not stand in for a miss.
    EXPECT_EQ(p.getFinalShoot(), nullptr) << "the last shot has no hit";
    p.curShoot(Shot(std::vector<int>{3, 7}));
    ASSERT_NE(p.getFinalShoot(), nullptr);
    EXPECT_EQ(p.getFinalShoot()->hitScore, 7);
    // Steps 1, 3, 5, 7 and 9 belong to round 1. The extra shot above has the default round 0 and
    // is not counted.
    EXPECT_EQ(p.roundRecorder.GetShootDataList(1).size(), 5u);
}

}  // namespace
}  // namespace shootingtest
