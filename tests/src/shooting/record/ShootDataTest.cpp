// Shot records: what a record without hits answers, where a hit's local point comes from, and
// the lookups that find a hit's target (fruit, obstacle, enemy).
#include <gtest/gtest.h>

#include "shooting/record/ShootData.h"
#include "src/shooting/ShootingFixture.h"
#include "targets/behaviours/burst/ExplodingFruit.h"
#include "targets/model/TargetData.h"

namespace shootingtest {
namespace {

using ShootDataTest = ShootingTest;

// The lookups have to cope with both an empty list and an absent one, so the same checks run over
// a record from GetData and a default-constructed one. Without a hit, hitTime equals totalTime,
// 0.04 for the first record.
TEST_F(ShootDataTest, ARecordWithoutHitsAnswersNone) {
    ShootData made = ShootData::GetData({0, 1, 0}, {0, 1, 40}, {0, 1, 40}, {0, 2, 24}, 0.04f,
                                        EnvMaterials::miss, HitObjectType::None, 2);
    ShootData constructed;
    for (const ShootData* d : {&made, &constructed}) {
        EXPECT_FALSE(d->getHited());
        EXPECT_EQ(d->getFinalHitTarget(), nullptr);
        EXPECT_EQ(d->GetObstacleHitTarget(), nullptr);
        EXPECT_EQ(d->IsHitEnemy(), nullptr);
        EXPECT_EQ(d->hitTime, d->totalTime);
        EXPECT_EQ(d->hitDamage, 0);
    }
    EXPECT_TRUE(made.listResults.has_value()) << "GetData makes an empty list";
    EXPECT_FALSE(constructed.listResults.has_value()) << "the constructor leaves it absent";
    EXPECT_EQ(made.round, 2);
    EXPECT_EQ(made.controlPos, glm::vec3(0, 2, 24));
    EXPECT_FLOAT_EQ(made.hitTime, 0.04f);
    EXPECT_EQ(made.targetMat, EnvMaterials::miss);
}

TEST_F(ShootDataTest, AHitsLocalPointIsInItsCollidersSpaceAndZeroWithoutOne) {
    km::GameObject* box = Box("Box", {3, 0, 10}, {2, 2, 2});
    // Scaled so that the local point has to undo the scale as well as the position: (3, 1, 8) -
    // (3, 0, 10) = (0, 1, -2), halved to (0, 0.5, -1).
    box->GetTransform().SetLocalScale({2, 2, 2});
    auto* col = box->GetComponent<km::BoxCollider>();
    const ShootResult with = ShootResult::GetData(5, {0, 0, 1}, {3, 1, 8}, 0.1f, -1, 10, col);
    EXPECT_EQ(with.hitRelPos, glm::vec3(0, 0.5f, -1));
    EXPECT_EQ(with.hitCollider.Get(), col);
    const ShootResult without = ShootResult::GetData(5, {0, 0, 1}, {3, 1, 8}, 0.1f, -1, 10, nullptr);
    EXPECT_EQ(without.hitRelPos, glm::vec3(0.0f));
    EXPECT_EQ(without.hitRealPos, glm::vec3(3, 1, 8));
    EXPECT_EQ(without.hitScoreIndex, -1);
}

// The hits carry no collider, so a target can be found only by id and round. isFriutHitted takes
// no manager and reports what the last anaylise found, which is why anaylise runs again after each
// change to the list, the round or the scene.
TEST_F(ShootDataTest, TheFruitCheckLooksTheTargetsUpByIdInTheRecordsRound) {
    km::GameObject* fruit = Box("Fruit", {0, 0, 10}, {1, 1, 1});
    auto* shape = fruit->AddComponent<TargetData>();
    // Set before Target builds the TargetObject from this object; having an ExplodingFruit as
    // aniPlayer is what makes it a fruit.
    shape->shape.aniPlayer = fruit->AddComponent<ExplodingFruit>()->GetHandleAs<AnimationPlayer>();
    km::GameObject* plain = Box("Plain", {0, 0, 12}, {1, 1, 1});
    TargetObject* f = Target(fruit, TargetAttribs::IsPenetrative, 10, 1);
    TargetObject* q = Target(plain, TargetAttribs::IsPenetrative, 10, 1);

    ShootData d = ShootData::GetData({}, {}, {}, {}, 1, EnvMaterials::None, HitObjectType::None, 1);
    d.listResults->push_back(ShootResult::GetData(q->ID(), {}, {}, 0, -1, 10, nullptr));
    d.anaylise(*mgr);
    EXPECT_FALSE(d.isFriutHitted());
    d.listResults->push_back(ShootResult::GetData(f->ID(), {}, {}, 0, -1, 10, nullptr));
    d.anaylise(*mgr);
    EXPECT_TRUE(d.isFriutHitted());
    d.round = 0;  // the targets are round 1's
    d.anaylise(*mgr);
    EXPECT_FALSE(d.isFriutHitted());
    d.round = 1;
    // Destroyed immediately, as no frame runs before the next anaylise. The id is still in the
    // record, so the lookup has to handle a target that is gone.
    km::GameObject::DestroyImmediate(fruit);
    d.anaylise(*mgr);
    EXPECT_FALSE(d.isFriutHitted()) << "a target that no longer exists";
}

// Every hit here has id 0, so these lookups go by the collider's target, in list order.
TEST_F(ShootDataTest, ObstacleAndEnemyLookupsReturnTheFirstQualifyingHit) {
    using M = Global::MonsterType;
    km::GameObject* a = Box("A", {0, 0, 10}, {1, 1, 1});
    km::GameObject* b = Box("B", {0, 0, 12}, {1, 1, 1});
    km::GameObject* c = Box("C", {0, 0, 14}, {1, 1, 1});
    TargetObject* ta = Target(a, TargetAttribs::IsPenetrative);
    TargetObject* tb = Target(b, TargetAttribs::IsPenetrative);
    Target(c, TargetAttribs::IsPenetrative);
    tb->targetCtrl->TcType = corvane::TargetController::ObstacleType::CSObstacle;
    ShootData d = ShootData::GetData({}, {}, {}, {}, 1, EnvMaterials::None, HitObjectType::None, 0);
    for (km::GameObject* o : {a, b, c})
        d.listResults->push_back(
            ShootResult::GetData(0, {}, {}, 0, -1, 0, o->GetComponent<km::BoxCollider>()));
    d.listResults->push_back(ShootResult::GetData(0, {}, {}, 0, -1, 0, nullptr));  // no target: skipped
    ASSERT_NE(d.GetObstacleHitTarget(), nullptr);
    EXPECT_EQ(d.GetObstacleHitTarget()->hitCollider.Get(), b->GetComponent<km::BoxCollider>());

    // Boss, Zombie, ZombieBoss and Enemy count as enemies; Normal, Lock, Hornet and Box do not.
    // With Boss and Enemy both hits count and the first wins; with Hornet and Box the search
    // passes both and ends at index 2.
    struct Case {
        M a, b;
        int found;  // index of the hit found
    } cases[] = {
        {M::Normal, M::Enemy, 1},      {M::Boss, M::Enemy, 0}, {M::Lock, M::Zombie, 1},
        {M::ZombieBoss, M::Normal, 0}, {M::Hornet, M::Box, 2},  // C keeps Enemy
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.a) * 100 + static_cast<int>(k.b));
        ta->mMonsterType = k.a;
        tb->mMonsterType = k.b;
        const ShootResult* hit = d.IsHitEnemy();
        ASSERT_NE(hit, nullptr);
        // Compared by address: the lookup returns a pointer into listResults, not a copy, so
        // adding hits can invalidate it.
        EXPECT_EQ(hit, &(*d.listResults)[static_cast<size_t>(k.found)]);
    }
}

}  // namespace
}  // namespace shootingtest
