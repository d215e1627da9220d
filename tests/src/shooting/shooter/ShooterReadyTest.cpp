// The match steps the draw and the release call: the reset after a shot or a cancel, and the
// dungeon bullet check.
#include <gtest/gtest.h>

#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "frame/core/Core.h"
#include "src/shooting/ShootingFixture.h"

namespace shootingtest {
namespace {

using Qel::Util::DragProcessor;
using S = Shoot_Status;

using ShooterReadyTest = ShootingTest;

// Calls two match steps directly on a fixture rig, without touches: PlayerOnReady, which prepares
// the shooter for its next shot, and CheckBulletCount, which decides whether a draw may start. The
// first test runs a table of weapons and round states, with a new shooter for each row. The second
// keeps one shooter and changes the stored progress and the used dungeon bullets around it.
TEST_F(ShooterReadyTest, TheResetAfterAShotSetsTheStatusAndDraggingByWeaponAndRound) {
    struct Case {
        const char* name;
        WeaponType type;
        S before;
        bool newRound, fill;
        int rounds;  // maxRoundIndex
        S after;
        bool dragging;
    } cases[] = {
        {"rifle after a shot", WeaponType::Riflt, S::Loosing, false, false, 0, S::Idle, true},
        {"rifle on a new round", WeaponType::Riflt, S::Loosing, true, false, 0, S::Idle, false},
        {"rifle with a refill due", WeaponType::Riflt, S::Loosing, false, true, 0, S::Idle, false},
        {"a multi-round level keeps dragging through a refill", WeaponType::Riflt, S::Loosing, false, true, 2,
         S::Idle, true},
        {"a sniper rifle keeps its status", WeaponType::Sniper, S::Loosing, false, false, 0, S::Loosing,
         true},
        {"a bow keeps its status", WeaponType::Bow, S::Aiming, false, false, 0, S::Aiming, true},
        {"an aiming shotgun goes idle", WeaponType::Shotgun, S::Aiming, false, false, 0, S::Idle, true},
        {"a loosing shotgun keeps its status", WeaponType::Shotgun, S::Loosing, false, false, 0, S::Loosing,
         true},
        {"a machine gun with the finger up goes idle", WeaponType::Machinegun, S::Aiming, false, false, 0,
         S::Idle, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shooter* s = Rig(c.type);
        s->mCurPlayer()->maxRoundIndex = c.rounds;
        s->Status(c.before);
        // Starts from the opposite of the expected value, so a row passes only if the reset itself
        // writes the switch.
        DragProcessor::SetActivated(!c.dragging);
        // A leftover sound entry, there to show that the reset empties the dictionary whatever the
        // weapon.
        s->trackDic[Qel::Sound::SoundEnum::SE_READYBREATH] = 1;
        s->PlayerOnReady(false, c.newRound, c.fill);
        EXPECT_EQ(s->Status(), c.after);
        EXPECT_EQ(DragProcessor::IsActivated(), c.dragging);
        EXPECT_TRUE(s->trackDic.empty());
        km::GameObject::Destroy(s->GetGameObject());
        Frames(1);
    }
}

TEST_F(ShooterReadyTest, DungeonCellBattlesDrawOnlyWithDungeonBulletsLeft) {
    Shooter* s = Rig();  // weapon 81
    EXPECT_TRUE(s->CheckBulletCount()) << "no level-progress record: not a dungeon battle";
    QelCore::Core::DCore = &Qel::Data::DataCore::Instance();
    auto* proxy = QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>();
    ASSERT_NE(proxy, nullptr);
    // Ten bullets are allowed per weapon: nine used leaves 10 - 9 = 1 and the draw is allowed, ten
    // leaves 0 and it is refused. Twelve checks that a count below zero is refused too. A missing
    // entry refuses only inside a cell, as the first two rows show.
    struct Case {
        const char* name;
        int cell;
        int used;  // -1: no entry for the weapon
        bool draws;
    } cases[] = {
        {"outside a dungeon cell", 0, -1, true}, {"a cell without an entry", 4, -1, false},
        {"nine bullets used", 4, 9, true},       {"all ten used", 4, 10, false},
        {"more than ten used", 4, 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        proxy->create(1, 100, 100, 100, 1, Hand::RightHand, GameMode::Play, GameType::TargetPractice, c.cell);
        auto bullets = corvane::Player::instance().GetDungonBullets();
        // The entry outlives a case, so it is removed first. Without that, a row with -1 could
        // find the previous row's count.
        bullets.Remove(81);
        if (c.used >= 0) bullets.Set(81, c.used);
        EXPECT_EQ(s->CheckBulletCount(), c.draws);
    }
    // Clears the global again, so that later tests run without a level-progress record.
    QelCore::Core::DCore = nullptr;
}

}  // namespace
}  // namespace shootingtest
