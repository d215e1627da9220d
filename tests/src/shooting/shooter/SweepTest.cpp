// The fire routine on small physics fixtures: the aim rays (penetrable targets, triggers, wind),
// the sweep's segments over three frames, which hits become results, where a shot stops, the
// shotgun's capsule, and a flight time that is not a positive number.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "shooting/arm/ArmController.h"
#include "shooting/record/ShootData.h"
#include "shooting/tuning/GamePredata.h"
#include "shooting/wind/WindManager.h"
#include "src/shooting/ShootingFixture.h"
#include "support/AllocCounter.h"

namespace shootingtest {
namespace {

// The rig stands at (0, 1.5, 0); its scope point is at (0, 1.5, 0.5) and it aims along +z.
constexpr float kY = 1.5f;
constexpr float kScopeZ = 0.5f;

class SweepTest : public ShootingTest {
protected:
    // A thin penetrable or stopping target box across the line at depth z.
    TargetObject* OnLine(const char* name, float z, TargetAttribs a, float thickness = 0.2f, float x = 0.0f) {
        return Target(Box(name, {x, kY, z}, {1, 1, thickness}), a);
    }
    // A wall (no target) whose near face is at depth z: the aim end.
    km::GameObject* Wall(float z) { return Box("Wall", {0, kY, z + 0.5f}, {20, 20, 1}, "Wall", "concrete"); }

    // Fires from the scope point; postFire records are counted.
    void Fire(Shooter* s) {
        s->Fire(s->m_transScopePos->GetTransform().GetPosition(), s->mCurPlayer()->weaponType(),
                [this](std::shared_ptr<ShootData> d) {
                    ++postFires;
                    fired = std::move(d);
                });
    }
    std::vector<std::string> HitNames(const ShootData& d) {
        std::vector<std::string> out;
        for (const auto& r : *d.listResults)
            out.push_back(r.hitCollider.Get() ? r.hitCollider->GetGameObject()->GetName() : "?");
        return out;
    }

    int postFires = 0;
    std::shared_ptr<ShootData> fired;
};

using Names = std::vector<std::string>;

TEST_F(SweepTest, AimRaysPassPenetrableTargetsAndTheSweepRecordsThemUpToTheStop) {
    Shooter* s = Rig();
    OnLine("Pen", 20, TargetAttribs::IsPenetrative);
    OnLine("Stop", 30, TargetAttribs::ExistByRound);
    OnLine("Behind", 35, TargetAttribs::ExistByRound);
    Fire(s);
    Frames(2);
    const auto shot = s->mCurPlayer()->curShoot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(HitNames(*shot), Names({"Pen", "Stop"}));
    // The aim ended on the stop's near face; both ends are that point.
    EXPECT_NEAR(shot->fireDestPos.z, 29.9f, 1e-4f);
    EXPECT_EQ(shot->fireDirectDestPos, shot->fireDestPos);
    EXPECT_EQ(shot->targetType, HitObjectType::Target);
    EXPECT_TRUE(shot->containPenetrative);
    EXPECT_TRUE(shot->containUnPenetrative);
    EXPECT_FLOAT_EQ(shot->hitTime, shot->listResults->back().hitTime);
    EXPECT_NEAR(shot->totalTime, (29.9f - kScopeZ) / 1000.0f, 1e-6f);
    // Each hit's time is where the projectile reaches its point.
    EXPECT_NEAR((*shot->listResults)[0].hitTime, (19.9f - kScopeZ) / 1000.0f, 1e-6f);
    EXPECT_EQ((*shot->listResults)[0].hitNormal, glm::vec3(0, 0, 1));
    EXPECT_EQ((*shot->listResults)[0].hitScore, 10);
    EXPECT_EQ((*shot->listResults)[0].hitScoreIndex, -1);
    EXPECT_EQ(shot->collider.Get(), (*shot->listResults)[1].hitCollider.Get());
    EXPECT_TRUE(s->bulletFlying) << "the match clears it";
    EXPECT_EQ(postFires, 1);
    EXPECT_TRUE(km::Physics::QueriesHitTriggers());
}

TEST_F(SweepTest, TheSweepRunsInThreeSlicesAndCallsPostFireAfterTheFirst) {
    struct Case {
        WeaponType type;
        float z[4];  // one target found in the release frame, two in the next, one in the third
    } cases[] = {
        // 50 segments of 1 unit: 0..17, 18..34, 35..49.
        {WeaponType::Riflt, {18.0f, 19.0f, 35.0f, 36.0f}},
        // 30 segments of 5/3 units, each capsule reaching one segment ahead: 0..11, 12..22, 23..29.
        {WeaponType::Shotgun, {21.5f, 23.0f, 40.0f, 41.0f}},
    };
    GamePredata::Instance().ShotgunRange = 0.0001f;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        mgr = TargetManager::Instance(nullptr);
        Shooter* s = Rig(c.type);
        std::vector<km::GameObject*> made{Wall(kScopeZ + 50)};
        for (float z : c.z)
            made.push_back(OnLine("T", z, TargetAttribs::IsPenetrative)->m_objShape.Get());
        postFires = 0;
        Fire(s);
        ASSERT_EQ(postFires, 1) << "postFire runs in the release frame";
        EXPECT_EQ(fired->listResults->size(), 1u);
        EXPECT_EQ(s->mCurPlayer()->curShoot(), nullptr);
        Frames(1);
        EXPECT_EQ(fired->listResults->size(), 3u);
        EXPECT_EQ(s->mCurPlayer()->curShoot(), nullptr);
        Frames(1);
        EXPECT_EQ(fired->listResults->size(), 4u);
        EXPECT_EQ(s->mCurPlayer()->curShoot(), fired) << "stored in the third frame";
        EXPECT_EQ(postFires, 1);
        EXPECT_EQ(fired->hitTime, fired->totalTime) << "no stop: the full flight";
        EXPECT_EQ(fired->hitDamage, 0);
        EXPECT_EQ(fired->weaponType, c.type);
        km::GameObject::Destroy(s->GetGameObject());
        for (km::GameObject* o : made)
            km::GameObject::Destroy(o);
        Frames(1);
    }
}

TEST_F(SweepTest, AStopInTheFirstSlicePostFiresOnceAtTheEndOfTheReleaseFrame) {
    Shooter* s = Rig();
    Wall(kScopeZ + 50);
    // A trigger: the aim ray passes it, the sweep stops in it in segment 4.
    OnLine("Stop", 5, TargetAttribs::ExistByRound)
        ->m_objShape->GetComponent<km::BoxCollider>()
        ->SetTrigger(true);
    Fire(s);
    EXPECT_EQ(postFires, 1);
    ASSERT_NE(s->mCurPlayer()->curShoot(), nullptr) << "stored at once";
    EXPECT_EQ(s->mCurPlayer()->curShoot(), fired);
    Frames(3);
    EXPECT_EQ(postFires, 1);
}

TEST_F(SweepTest, OneResultPerTargetTheNearerColliderAndQueryOrderAtEqualDistance) {
    Shooter* s = Rig();
    Wall(kScopeZ + 50);
    // One target with two colliders crossed in one segment and a third one later.
    km::GameObject* twice = km::GameObject::Create("Twice");
    Box("Near", {0, kY, 10.0f}, {1, 1, 0.1f}, "Target", "Target", twice);
    Box("Far", {0, kY, 10.3f}, {1, 1, 0.1f}, "Target", "Target", twice);
    Box("Later", {0, kY, 25.0f}, {1, 1, 0.1f}, "Target", "Target", twice);
    Target(twice, TargetAttribs::IsPenetrative);
    // Two targets whose near faces are at the same depth, in creation order B then A.
    OnLine("B", 40, TargetAttribs::IsPenetrative, 0.2f);
    OnLine("A", 40, TargetAttribs::IsPenetrative, 0.2f);
    Fire(s);
    Frames(2);
    const auto shot = s->mCurPlayer()->curShoot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(HitNames(*shot), Names({"Near", "B", "A"}));
    EXPECT_NEAR((*shot->listResults)[0].hitRealPos.z, 9.95f, 1e-4f);
}

TEST_F(SweepTest, AStoppingTargetHidesTheHitsBehindItInItsSegment) {
    Shooter* s = Rig();
    Wall(kScopeZ + 50);
    OnLine("Pen", 10.2f, TargetAttribs::IsPenetrative);   // behind the stop, same segment
    OnLine("Stop", 10.0f, TargetAttribs::DeadNextRound);  // any single flag but IsPenetrative stops
    Fire(s);
    Frames(2);  // the aim ends on the stop: the last segment finds it
    const auto shot = s->mCurPlayer()->curShoot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(HitNames(*shot), Names({"Stop"}));
    EXPECT_FALSE(shot->containPenetrative);
    EXPECT_TRUE(shot->containUnPenetrative);
    EXPECT_LT(shot->hitTime, shot->totalTime);
}

TEST_F(SweepTest, AFlagCombinationLetsTheProjectileThrough) {
    Shooter* s = Rig();
    Wall(kScopeZ + 50);
    OnLine("Combined", 10, static_cast<TargetAttribs>(1 | 128));
    OnLine("Stop", 20, TargetAttribs::Limit_Distance_3);
    Fire(s);
    Frames(2);
    const auto shot = s->mCurPlayer()->curShoot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(HitNames(*shot), Names({"Combined", "Stop"}));
    EXPECT_EQ(shot->shortDis, TrackDis_Status::Short_3);
}

TEST_F(SweepTest, ATriggerTargetEndsTheSweepButNotTheAimRay) {
    Shooter* s = Rig();
    TargetObject* trigger = OnLine("Trigger", 20, TargetAttribs::ExistByRound);
    trigger->m_objShape->GetComponent<km::BoxCollider>()->SetTrigger(true);
    // On the line 0.3 behind, less than one segment (0.394): the aim ray ends on it.
    OnLine("Close", 20.3f, TargetAttribs::ExistByRound);
    Fire(s);
    Frames(2);
    const auto shot = s->mCurPlayer()->curShoot();
    ASSERT_NE(shot, nullptr);
    EXPECT_NEAR(shot->fireDestPos.z, 20.2f, 1e-4f) << "the aim ray passed the trigger";
    EXPECT_EQ(HitNames(*shot), Names({"Trigger"}));
    EXPECT_TRUE(shot->containUnPenetrative);
    EXPECT_LT(shot->hitTime, shot->totalTime);
    EXPECT_FLOAT_EQ(shot->hitTime, shot->listResults->front().hitTime);
    EXPECT_TRUE(km::Physics::QueriesHitTriggers()) << "restored after the aim rays";
}

TEST_F(SweepTest, AShotgunCapsuleGrazingAStoppingBoxBesideTheLineStopsTheShot) {
    GamePredata::Instance().ShotgunRange = 0.05f;  // radius 1 at 20 units
    Shooter* s = Rig(WeaponType::Shotgun);
    Wall(kScopeZ + 40);
    Target(Box("Beside", {1.3f, kY, 20.0f}, {1, 1, 0.5f}), TargetAttribs::ExistByRound);  // near face x 0.8
    OnLine("Close", 21.0f, TargetAttribs::ExistByRound);  // on the line, less than a segment behind
    Fire(s);
    Frames(2);
    const auto shot = s->mCurPlayer()->curShoot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(HitNames(*shot), Names({"Beside"}));
    EXPECT_TRUE(shot->containUnPenetrative);
    EXPECT_LT(shot->hitTime, shot->totalTime);
}

TEST_F(SweepTest, TheShotgunRadiusGrowsWithTheDistanceFromTheScopePoint) {
    GamePredata::Instance().ShotgunRange = 0.1f;  // Player.shotgunRangeRatio is 1 on a new record
    Shooter* s = Rig(WeaponType::Shotgun);
    struct Case {
        float end;   // the segment runs from end - 1 to end, the scope point at 0
        float face;  // the box's near face beside the line
        bool found;
    } cases[] = {
        {10, 0.99f, true},  {10, 1.01f, false}, {20, 1.99f, true},
        {20, 2.01f, false}, {5, 0.49f, true},   {5, 0.51f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.end) + " " + std::to_string(c.face));
        km::GameObject* box = Box("Side", {c.face + 0.5f, 100, c.end - 0.5f}, {1, 1, 1});
        Target(box, TargetAttribs::IsPenetrative);
        ShootData d =
            ShootData::GetData({0, 100, 0}, {}, {}, {}, 1, EnvMaterials::None, HitObjectType::None, 0);
        d.weaponType = WeaponType::Shotgun;
        s->CheckValidCollision(d, {0, 100, c.end}, {0, 100, c.end - 1}, 0, 0.1f);
        EXPECT_EQ(d.getHited(), c.found);
        km::GameObject::DestroyImmediate(box);
    }
}

TEST_F(SweepTest, TheLastSegmentOfARifleReachesPastTheAimEndAndAShotgunsEndsThere) {
    GamePredata::Instance().ShotgunRange = 0.0001f;
    struct Case {
        WeaponType type;
        bool found;
    } cases[] = {{WeaponType::Riflt, true}, {WeaponType::Shotgun, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        mgr = TargetManager::Instance(nullptr);
        Shooter* s = Rig(c.type);
        // The aim ends on the wall 15 units out; a thin target 0.8 behind its face: the rifle's
        // last segment (0.3 long, pushed 1.01 on) reaches it, the shotgun's (0.5, to the aim end,
        // swept 0.5 on) does not.
        km::GameObject* wall = Wall(kScopeZ + 15);
        TargetObject* t = OnLine("Behind", kScopeZ + 15 + 0.85f, TargetAttribs::ExistByRound, 0.1f);
        Fire(s);
        Frames(2);
        const auto shot = s->mCurPlayer()->curShoot();
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->getHited(), c.found);
        EXPECT_EQ(shot->targetType, HitObjectType::Wall);
        EXPECT_EQ(shot->targetMat, EnvMaterials::concrete);
        km::GameObject::Destroy(s->GetGameObject());
        km::GameObject::Destroy(wall);
        km::GameObject::Destroy(t->m_objShape.Get());
        Frames(1);
    }
    // A stopping target whose surface is the aim end itself is found.
    mgr = TargetManager::Instance(nullptr);
    Shooter* s = Rig();
    OnLine("AtEnd", 12, TargetAttribs::ExistByRound);
    Fire(s);
    Frames(2);
    ASSERT_NE(s->mCurPlayer()->curShoot(), nullptr);
    EXPECT_EQ(HitNames(*s->mCurPlayer()->curShoot()), Names({"AtEnd"}));
}

TEST_F(SweepTest, WindBendsTheSecondAimRay) {
    Shooter* s = Rig();
    km::GameObject* box = Box("Ahead", {0, kY, 20}, {1, 1, 1}, "Ground", "grass");
    const glm::vec3 from{0, kY, kScopeZ};
    const glm::vec3 dir{0, 0, 0.5f};  // scope point minus eye
    struct Case {
        const char* name;
        glm::vec3 force;
        float resistance;
        bool bentHits;
    } cases[] = {
        {"no wind: both rays are one", {0, 0, 0}, 0, true},
        {"a wind that turns the ray off the box", {5, 0, 0}, 0, false},
        {"the same wind fully resisted", {5, 0, 0}, 1, true},
        {"a light wind still on the box", {0.01f, 0, 0}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindManager::Instance().m_activatedWindForce = c.force;
        WindManager::Instance().windResistance = c.resistance;
        const Shooter::ShootResult_Raycast r = s->roughlyGetTarget(from, dir);
        EXPECT_NEAR(r.result_nowind.z, 19.5f, 1e-4f) << "the straight ray hit";
        EXPECT_EQ(r.tag, "grass");
        EXPECT_EQ(r.layer, km::Layers::NameToLayer("Ground"));
        EXPECT_EQ(r.hited, c.bentHits);
        if (c.bentHits) {
            EXPECT_NEAR(r.result_wind.z, 19.5f, 1e-3f);
        } else {
            EXPECT_EQ(r.result_wind, from + glm::vec3(0, 0, 500)) << "the straight ray's far end";
        }
    }
    // The shot follows the bent ray: both record ends are its far end.
    WindManager::Instance().m_activatedWindForce = {5, 0, 0};
    WindManager::Instance().windResistance = 0;
    Fire(s);
    Frames(2);
    const auto shot = s->mCurPlayer()->curShoot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->fireDestPos, from + glm::vec3(0, 0, 500));
    EXPECT_EQ(shot->fireDirectDestPos, shot->fireDestPos);
    EXPECT_EQ(shot->targetType, HitObjectType::Ground) << "the straight ray's collider names the end";
    km::GameObject::Destroy(box);
}

TEST_F(SweepTest, AFlightTimeThatIsNotAPositiveNumberStoresTheShotWithoutHits) {
    struct Case {
        const char* name;
        bool scopeAtEye;
        float bulletSpeed;
    } cases[] = {
        {"the aim ends at the scope point", true, 1000},
        {"a projectile speed of 0", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mgr = TargetManager::Instance(nullptr);
        Shooter* s = Rig();
        km::GameObject* arm = km::GameObject::Create("Arm");
        arm->AddComponent<ArmController>()->bulletSpeed = c.bulletSpeed;
        s->armCtrl = arm->GetComponent<ArmController>()->GetHandleAs<ArmController>();
        if (c.scopeAtEye) s->m_transScopePos->GetTransform().SetLocalPosition({0, 0, 0});
        TargetObject* t = OnLine("Ahead", 10, TargetAttribs::IsPenetrative);
        ClearLog();
        postFires = 0;
        Fire(s);
        EXPECT_EQ(CountLog("is not a positive number", km::LogLevel::Error), 1);
        EXPECT_EQ(postFires, 1) << "in the release frame";
        const auto shot = s->mCurPlayer()->curShoot();
        ASSERT_NE(shot, nullptr);
        EXPECT_FALSE(shot->getHited()) << "no segment was cast";
        EXPECT_EQ(shot->hitTime, 0.0f);
        EXPECT_EQ(shot->totalTime, 0.0f);
        Frames(2);
        EXPECT_EQ(postFires, 1);
        km::GameObject::Destroy(s->GetGameObject());
        km::GameObject::Destroy(arm);
        km::GameObject::Destroy(t->m_objShape.Get());
        Frames(1);
    }
}

TEST_F(SweepTest, ASegmentFindingNoNewTargetAllocatesNothing) {
    Shooter* s = Rig();
    Wall(10);
    TargetObject* t = OnLine("Listed", 9.5f, TargetAttribs::IsPenetrative);
    ShootData d = ShootData::GetData({0, kY, 0}, {}, {}, {}, 1, EnvMaterials::None, HitObjectType::None, 0);
    d.listResults->reserve(4);
    ASSERT_FALSE(s->CheckValidCollision(d, {0, kY, 12}, {0, kY, 8}, 0, 0.1f));
    ASSERT_EQ(d.listResults->size(), 1u);
    EXPECT_EQ((*d.listResults)[0].id, t->ID());
    size_t count = 0;
    {
        km::test::AllocScope scope;
        s->CheckValidCollision(d, {0, kY, 12}, {0, kY, 8}, 0, 0.1f);   // the wall and the listed target
        s->CheckValidCollision(d, {0, kY, 30}, {0, kY, 20}, 0, 0.1f);  // nothing at all
        count = scope.Count();
    }
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(d.listResults->size(), 1u);
}

}  // namespace
}  // namespace shootingtest
