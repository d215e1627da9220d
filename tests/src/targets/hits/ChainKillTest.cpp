// Hits by synthetic shots: the kill of one target, the kills by radius and polygon, and the
// spreading explosion that blockers shield.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/events/Messenger.h"
#include "engine/res/Resources.h"
#include "engine/time/Time.h"
#include "shooting/record/ShootData.h"
#include "src/targets/hits/HitsFixture.h"

namespace targettest {
namespace {

// Places box targets, strikes them with a synthetic shot or a direct kill and checks life, death
// and the traced events. A kill acts on the target struck, while the area and explosion variants
// go on through the registry in mgr to other targets of the round. The fixture supplies that
// registry and scripted random draws, which keeps the rolls repeatable.
class ChainKillTest : public HitsTest {};

// Damage 0 is raised to 1, and to 2 on the collider of score 1, which counts as the head. The
// dodged kill takes no life but still sends TARGET_BE_HIT. No case uses up the life of 10, so
// TARGET_DEAD must not appear.
TEST_F(ChainKillTest, AKillDealsAtLeastOneAndMoreOnTheHead) {
    struct Case {
        const char* name;
        int score;  // of the first listed collider
        int damage;
        float dodge;
        int taken;
    };
    const Case cases[] = {
        {"damage 0 deals 1", 10, 0, 0, 1},           {"damage 0 on a head collider deals 2", 1, 0, 0, 2},
        {"the damage given", 10, 6, 0, 6},           {"accuracy 100 beats a dodge of 100", 10, 0, 100, 1},
        {"a dodge above 100 dodges", 10, 0, 150, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace_.clear();
        // The cases share one registry, so the ID comes from the case's position, 1 to 5, and
        // stays unique.
        TargetObject* t = Target(static_cast<int>(&c - cases) + 1, TargetAttribs::ExistByRound, 10,
                                 Type::CSMonster, {0, 1.5f, 20}, c.score);
        t->CurDodge = c.dodge;
        Draws({49.0f, 0.0f});
        t->Killed(0, 0, c.damage);
        EXPECT_EQ(10 - t->Life(), c.taken);
        EXPECT_EQ(TargetEvents(),
                  std::vector<std::string>{"TARGET_BE_HIT " + std::to_string(t->m_targetData.ID) + " " +
                                           std::to_string(c.score)});
    }
}

TEST_F(ChainKillTest, AKillWithoutAControllerDoesNothingAndWithoutCollidersHitsTheOrigin) {
    TargetObject* bare = Target(1, TargetAttribs::DeadNextRound, 1, Type::None);
    bare->targetCtrl.Reset();
    bare->Killed(0, 0, 0);
    EXPECT_TRUE(TargetEvents().empty());
    EXPECT_FALSE(bare->IsDead);

    TargetObject* empty = Target(2, TargetAttribs::DeadNextRound, 1, Type::None);
    empty->targetCtrl->colliders.clear();
    const ShootResult* heard = nullptr;
    // Starts away from the origin, so a reading of 0 must have come from the hit.
    glm::vec3 at(1.0f);
    km::Subscription sub(km::Messenger::AddListener<TargetObject*, const ShootResult*>(
        "TARGET_BE_HIT", [&](TargetObject*, const ShootResult* r) {
            heard = r;
            at = r->hitRealPos;
            EXPECT_EQ(r->hitCollider.Get(), nullptr);
        }));
    empty->Killed(0, 0, 0);
    EXPECT_NE(heard, nullptr);
    EXPECT_EQ(at, glm::vec3(0.0f));
    EXPECT_TRUE(empty->IsDead);
}

TEST_F(ChainKillTest, AreaKillsSpareWhatLiesOutside) {
    // A centre target at x 0 and others 4.9, 5 and 6 along x.
    const auto layout = [&] {
        std::vector<TargetObject*> ts;
        // With an empty registry both sizes grow together and give the IDs 1, 3, 5, 7 and 9,
        // without a duplicate.
        for (const float x : {0.0f, 4.9f, 5.0f, 6.0f, -3.0f})
            ts.push_back(Target(static_cast<int>(ts.size()) + 1 + static_cast<int>(mgr->targets.size()),
                                TargetAttribs::DeadNextRound, 1, Type::None, {x, 1.5f, 20}));
        return ts;
    };
    struct Case {
        const char* name;
        float radius;  // < 0: the polygon
        std::vector<bool> dead;
    };
    // The target that starts the kill survives in all three cases. The radius limit is strict, so
    // 4.9 dies and 5 lives, and radius 0 means no limit. The polygon ignores height: its corners
    // lie at y 0, yet it catches targets at 1.5.
    const Case cases[] = {
        {"radius 5 spares exactly 5 away", 5, {false, true, false, false, true}},
        {"radius 0 kills every other", 0, {false, true, true, true, true}},
        {"the polygon x 4 to 5.5", -1, {false, true, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mgr = TargetManager::Instance(nullptr);
        std::vector<TargetObject*> ts = layout();
        if (c.radius >= 0)
            ts[0]->KilledWithRadius(0, 0, c.radius);
        else
            ts[0]->KilledWithRectangle(0, 0, {{4, 0, 10}, {5.5f, 0, 10}, {5.5f, 0, 30}, {4, 0, 30}});
        std::vector<bool> dead;
        for (const TargetObject* t : ts)
            dead.push_back(t->IsDead);
        EXPECT_EQ(dead, c.dead);
    }
}

// A victim that is hit has its life set to 1 before the damage: a drops from 3 to 1 and dies, the
// monster from 5 to 1 and stands. Hit sounds follow at steps of 0.12 s. The missed target takes no
// number, so c sounds at 0.24 and not at 0.36.
TEST_F(ChainKillTest, TheDrumsExplosionGivesLifeOneAndNumbersOnlyTheVictimsItsRaysHit) {
    const std::filesystem::path root = TempDir() / "resources";
    std::filesystem::create_directories(root / "Sound");
    for (const char* s : {"SE_A", "SE_M", "SE_C"})
        std::ofstream(root / "Sound" / (std::string(s) + ".json")) << R"({"type": "audio", "length": 0.5})";
    km::Resources::SetRoot(root);
    TargetObject* drum = Target(1, TargetAttribs::DeadNextRound, 1, Type::OilDrum, {0, 1.5f, 20});
    TargetObject* a = Target(2, TargetAttribs::DeadNextRound, 3, Type::None, {-5, 1.5f, 20});
    TargetObject* missed = Target(3, TargetAttribs::DeadNextRound, 2, Type::None, {0, 1.5f, 30});
    missed->targetCtrl->colliders.front().collider->SetEnabled(false);
    TargetObject* monster = Target(4, TargetAttribs::ExistByRound, 5, Type::CSMonster, {5, 1.5f, 20});
    TargetObject* c = Target(5, TargetAttribs::DeadNextRound, 1, Type::None, {0, 1.5f, 10});
    a->audioPool.load(nullptr, TargetEffStatus::HitBase, "SE_A");
    monster->audioPool.load(nullptr, TargetEffStatus::HitBase, "SE_M");
    c->audioPool.load(nullptr, TargetEffStatus::HitBase, "SE_C");
    Frames(1);
    const double start = km::Time::GameTime();
    ShootData d = Shot(drum);
    Hit(drum, d);
    std::map<std::string, double> playedAt;
    // The trace is read before each step, so a sound played within Hit() gets the time start. Its
    // lines stay there, so playedAt keeps the first time seen. The 40 frames, about 0.67 s, reach
    // well past the last delay.
    for (int f = 0; f < 40; ++f) {
        for (const std::string& l : TraceLines("sound"))
            for (const char* s : {"SE_A", "SE_M", "SE_C"})
                if (l.find(std::string(" ") + s + " ") != std::string::npos && !playedAt.count(s))
                    playedAt[s] = km::Time::GameTime();
        Frames(1);
    }
    EXPECT_TRUE(drum->IsDead);
    EXPECT_TRUE(a->IsDead) << "life 3 set to 1, then 1 taken";
    EXPECT_FALSE(missed->IsDead);
    EXPECT_EQ(missed->Life(), 2) << "a ray that hits nothing spares its target";
    EXPECT_FALSE(monster->IsDead);
    EXPECT_EQ(monster->Life(), 1) << "a monster takes the shot's damage 0";
    EXPECT_TRUE(c->IsDead);
    ASSERT_EQ(playedAt.size(), 3u);
    // A delayed sound waits for the first frame at or past its time. From start, 0.12 s is 7.2
    // frames, so SE_M is due on frame 8, at about 0.133 s, within the window of one frame.
    const double frame = 1.0 / 60.0;
    EXPECT_EQ(playedAt["SE_A"], start) << "the first victim, at once";
    EXPECT_GE(playedAt["SE_M"], start + 0.12 - 1e-6);
    EXPECT_LT(playedAt["SE_M"], start + 0.12 + frame);
    EXPECT_GE(playedAt["SE_C"], start + 0.24 - 1e-6) << "the third victim hit is number 2";
    EXPECT_LT(playedAt["SE_C"], start + 0.24 + frame);
}

TEST_F(ChainKillTest, ASpreadingExplosionIsShieldedByABlockerAndLeavesTheRegistryAsItWas) {
    // The blocker at x 4 stands on the line from the source to the target at 8, while the one at
    // -8 has a clear path.
    TargetObject* source = Target(1, TargetAttribs::DeadNextRound, 1, Type::None, {0, 1.5f, 20});
    TargetObject* blocker = Target(2, TargetAttribs::DeadNextRound, 1, Type::None, {4, 1.5f, 20});
    blocker->IsBlockExplod = true;
    TargetObject* behind = Target(3, TargetAttribs::DeadNextRound, 1, Type::None, {8, 1.5f, 20});
    TargetObject* open = Target(4, TargetAttribs::DeadNextRound, 1, Type::None, {-8, 1.5f, 20});
    // A copy taken before the blast, so the later comparison covers the order too. The dead target
    // stays in the list.
    const std::vector<TargetObject*> before = mgr->GetRoundTargets(0);
    source->CheckSpreadTarget(source->ID(), 0);
    EXPECT_FALSE(behind->IsDead) << "in the blocker's shadow";
    EXPECT_FALSE(blocker->IsDead);
    EXPECT_FALSE(source->IsDead);
    EXPECT_TRUE(open->IsDead);
    EXPECT_EQ(TargetEvents(), (std::vector<std::string>{"TARGET_BE_HIT 4 10", "TARGET_DEAD 4 10"}));
    EXPECT_EQ(mgr->GetRoundTargets(0), before);
    EXPECT_EQ(mgr->targets.size(), 4u);
    EXPECT_FALSE(mgr->checkRoundTarget(0)) << "the round still has living targets to clear";
}

}  // namespace
}  // namespace targettest
