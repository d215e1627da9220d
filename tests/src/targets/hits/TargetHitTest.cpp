// A hit applied to a target: who hears it, which targets lose life and how much, death, the
// obstacle that revives, the damage roll, whether a target stops a projectile and the delayed
// score sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/events/Messenger.h"
#include "engine/res/Resources.h"
#include "engine/time/Time.h"
#include "shooting/record/ShootData.h"
#include "src/targets/hits/HitsFixture.h"

namespace targettest {
namespace {

class TargetHitTest : public HitsTest {};

// Each case drives MultiOnCollider directly on a target made on the stack, without the fixture's
// Hit helper. Being dead silences a target whatever its attribute, while having no life left
// silences only a mortal one: attribute 0 with life 0 is still heard. Life must come out as it
// went in, in all five cases.
TEST_F(TargetHitTest, OnlyAnActivatedTargetBroadcastsItsHit) {
    struct Case {
        const char* name;
        int attrib;  // 0 is immortal
        int life;
        bool dead;
        bool heard;
    };
    const Case cases[] = {
        {"alive", static_cast<int>(TargetAttribs::ExistByRound), 1, false, true},
        {"dead", static_cast<int>(TargetAttribs::ExistByRound), 1, true, false},
        {"no life left", static_cast<int>(TargetAttribs::ExistByRound), 0, false, false},
        {"immortal without life", 0, 0, false, true},
        {"immortal but dead", 0, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        km::GameObject* box = Make(R"({"type": "template", "root": {"name": "Box"}})");
        TargetObject target;
        target.InitInfo(Row(9001, c.attrib, c.life), box, nullptr, 0, {}, {});
        target.IsDead = c.dead;
        // Declared before the subscription, because the listener writes to it by reference and
        // locals are destroyed in reverse order. The list must outlive its listener.
        std::vector<std::pair<TargetObject*, const ShootResult*>> heard;
        km::Subscription sub(km::Messenger::AddListener<TargetObject*, const ShootResult*>(
            "TARGET_BE_HIT", [&](TargetObject* t, const ShootResult* r) { heard.emplace_back(t, r); }));
        ShootData shot;
        ShootResult hit = ShootResult::GetData(target.ID(), {0, 0, 1}, {0, 0, 5}, 0.01f, -1, 10, nullptr);
        target.MultiOnCollider(shot, hit, 0);
        if (c.heard) {
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_EQ(heard[0].first, &target);
            // The addresses are compared, so listeners must receive the caller's own result object
            // and not a copy of it.
            EXPECT_EQ(heard[0].second, &hit);
        } else {
            EXPECT_TRUE(heard.empty());
        }
        EXPECT_EQ(target.Life(), c.life) << "nothing taken";
        EXPECT_EQ(target.IsDead, c.dead);
    }
}

// The length of lives decides how many hits a case gets. The damage counts only for the monster
// bullet, which goes 10, 6, 2, -2 under hits of 4: its life isn't clamped at zero. A DeadNextRound
// target of life 3 goes 2, 1, 0 even under hits of 50.
TEST_F(TargetHitTest, WhichTargetsLoseLifeHowMuchAndWhenTheyDie) {
    struct Case {
        const char* name;
        TargetAttribs attrib;
        int life;
        Type type;
        bool flying;
        int damage;
        std::vector<int> lives;  // after each hit
        int diesOnHit;           // 0: never dead afterwards
        // Counted apart from IsDead because the obstacle is alive again by the time Hit returns.
        // Its three deaths show only in the events, never in the flag or the life.
        int deaths;              // TARGET_DEAD heard
    };
    const Case cases[] = {
        {"a plain scored target", TargetAttribs::ExistByRound, 1, Type::None, false, 50, {1, 1, 1}, 0, 0},
        {"a DeadNextRound target of life 3",
         TargetAttribs::DeadNextRound,
         3,
         Type::None,
         false,
         50,
         {2, 1, 0},
         3,
         1},
        {"a penetrable target loses 1 a hit",
         TargetAttribs::IsPenetrative,
         5,
         Type::None,
         false,
         7,
         {4, 3, 2},
         0,
         0},
        {"an oil drum loses 1 a hit",
         TargetAttribs::DeadNextRound,
         3,
         Type::OilDrum,
         false,
         9,
         {2, 1, 0},
         3,
         1},
        {"an obstacle dies and is back at once",
         TargetAttribs::DeadNextRound,
         1,
         Type::CSObstacle,
         false,
         5,
         {1, 1, 1},
         0,
         3},
        {"a monster bullet takes the damage",
         TargetAttribs::ExistByRound,
         10,
         Type::CSMonsterBullet,
         false,
         4,
         {6, 2, -2},
         3,
         1},
        {"a flying monster takes nothing",
         TargetAttribs::ExistByRound,
         5,
         Type::CSMonster,
         true,
         4,
         {5, 5, 5},
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The events of the previous case would otherwise be counted among this one's deaths.
        trace_.clear();
        // The id is the case's index plus one, got by pointer subtraction. That works only while c
        // is a reference into the array; a copy would give a meaningless difference.
        TargetObject* t = Target(static_cast<int>(&c - cases) + 1, c.attrib, c.life, c.type);
        if (c.flying) t->mMonsterType = Global::MonsterType::AttackFly;
        std::vector<int> lives;
        for (size_t i = 0; i < c.lives.size(); ++i) {
            ShootData d = Shot(t, c.damage, 0, 0, 10, /*round=*/4);
            Hit(t, d);
            lives.push_back(t->Life());
            // The index i starts at 0 and diesOnHit at 1, so a value of 3 expects the target dead
            // from i = 2 on. A value of 0 expects it alive after each hit.
            const bool deadNow = c.diesOnHit != 0 && static_cast<int>(i) + 1 >= c.diesOnHit;
            EXPECT_EQ(t->IsDead, deadNow) << "after hit " << i + 1;
        }
        EXPECT_EQ(lives, c.lives);
        if (c.diesOnHit) {
            EXPECT_EQ(t->mShootRound, 4) << "killed in the shot's round";
        }
        int deaths = 0;
        for (const std::string& e : TargetEvents())
            deaths += e.starts_with("TARGET_DEAD");
        EXPECT_EQ(deaths, c.deaths);
    }
}

// A score of 1 is a head hit, weighed by 1.5 and rounded up: 7 becomes 10.5, then 11. A critical
// doubles before that weighing, 7 to 14 to 21, where rounding first would give 22. The dodge cases
// fit a chance of dodge less accuracy that the draw must be strictly below: 40 against a draw of
// 40 still hits, and 150 less 20 exceeds even 99.99.
TEST_F(TargetHitTest, AMonstersDamageRollDodgesCritsAndWeighsTheHead) {
    struct Case {
        const char* name;
        float dodge;
        float accuracy;
        float crit;
        int score;
        std::vector<float> draws;  // the dodge draw, then the crit draw
        int taken;
        // Kept apart from taken because a dodge treats them differently: a dodged body hit still
        // reports 7 while no life is lost, and a dodged head hit reports 0.
        int hitDamage;
        bool isDodge;
        bool isCrit;
    };
    const Case cases[] = {
        {"a head hit takes ceil(7 x 1.5)", 0, 0, 0, 1, {50, 50}, 11, 11, false, false},
        {"a critical head hit doubles first", 0, 0, 50, 1, {50, 10}, 21, 21, false, true},
        {"a critical body hit", 0, 0, 50, 10, {50, 10}, 14, 14, false, true},
        {"a crit chance the draw does not beat", 0, 0, 50, 10, {50, 50}, 7, 7, false, false},
        {"dodge 30 against accuracy 100 never dodges", 30, 100, 0, 10, {0, 50}, 7, 7, false, false},
        {"dodge 150 against accuracy 20 always dodges", 150, 20, 0, 10, {99.99f, 50}, 0, 7, true, false},
        {"a dodge below the draw misses", 40, 0, 0, 10, {40, 50}, 7, 7, false, false},
        {"a dodged head hit", 150, 20, 0, 1, {99.99f, 50}, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TargetObject* t =
            Target(static_cast<int>(&c - cases) + 1, TargetAttribs::ExistByRound, 100, Type::CSMonster);
        t->CurDodge = c.dodge;
        ShootData d = Shot(t, 7, c.crit, c.accuracy, c.score);
        // Both draws must be queued before the hit, the dodge first, since the roll takes them in
        // that order.
        Draws({c.draws[0], c.draws[1]});
        Hit(t, d);
        // A life of 100 is well above the largest damage here, 21, so no case is mixed up with a
        // death.
        EXPECT_EQ(100 - t->Life(), c.taken);
        EXPECT_EQ(d.hitDamage, c.hitDamage);
        EXPECT_EQ(d.isDodge, c.isDodge);
        EXPECT_EQ(d.isCrit, c.isCrit);
    }
}

// Both 6 and 10 contain the bit of 2, which stops a projectile when it stands alone, so carrying
// that bit isn't enough. With no flag set the target stops it as well.
TEST_F(TargetHitTest, OnlyASingleDefinedFlagOtherThanPenetrableStopsAProjectile) {
    const std::pair<int, bool> cases[] = {{0, true},  {2, true},  {48, true},
                                          {4, false}, {6, false}, {10, false}};
    for (const auto& [attrib, stops] : cases) {
        SCOPED_TRACE(attrib);
        TargetObject t;
        t.m_targetData.Attrib = attrib;
        EXPECT_EQ(t.IsStopArrowMoving(), stops);
    }
}

TEST_F(TargetHitTest, TheZoneSoundOfAHitPlaysLaterByItsPlaceInTheShot) {
    const std::filesystem::path root = TempDir() / "resources";
    std::filesystem::create_directories(root / "Sound");
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before the resource root is switched to it. The directory has to exist first, as a
    // stream doesn't create one.
    std::ofstream(root / "Sound" / "SE_RING.json") << R"({"type": "audio", "length": 0.5})";
    km::Resources::SetRoot(root);
    for (const int sequence : {0, 3}) {
        SCOPED_TRACE(sequence);
        trace_.clear();
        TargetObject* t = Target(sequence + 1, TargetAttribs::ExistByRound, 1, Type::None);
        t->audioPool.load(nullptr, TargetEffStatus::HitBase, "SE_RING");
        Frames(2);
        const double hitAt = km::Time::GameTime();
        ShootData d = Shot(t);
        Hit(t, d, sequence);
        double playedAt = -1;
        // The trace is read before any frame runs, so a sound played inside Hit is stamped with
        // the very time taken before it, and the exact comparison below holds. Once the sound is
        // found no further frame runs, or the clock would move past it.
        for (int f = 0; f < 40 && playedAt < 0; ++f) {
            if (!TraceLines("sound").empty()) playedAt = km::Time::GameTime();
            if (playedAt < 0) Frames(1);
        }
        ASSERT_GE(playedAt, 0) << "the sound played";
        if (sequence == 0) {
            EXPECT_EQ(playedAt, hitAt) << "at once";
        } else {
            // Place 3 in the shot waits 0.36 s, that is 0.12 s a place. The small tolerance
            // absorbs rounding in the summed frame times.
            EXPECT_GE(playedAt, hitAt + 0.36 - 1e-6);
            EXPECT_LT(playedAt, hitAt + 0.36 + 1.0 / 60.0) << "at the first drain 0.36 s or more after";
        }
    }
}

}  // namespace
}  // namespace targettest
