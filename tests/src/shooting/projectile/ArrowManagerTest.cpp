// The projectile pool: batch sizes (with the counts that used to give no batch), the current
// pool, requests before and between batches (a request answered once), further batches,
// SafeClearAll, arrows that died with their scene, fake arrows, and an id without a row.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/res/Resources.h"
#include "engine/scene/SceneManager.h"
#include "shooting/projectile/ArrowManager.h"
#include "shooting/projectile/ArrowObject.h"
#include "src/shooting/ShootingFixture.h"

namespace shootingtest {
namespace {

// Before each test this fixture publishes two arrow rows, ids 1 and 3, which differ in prefab, hit
// effect and rotation, so a test can tell from an arrow which row its pool was made for.
class ArrowManagerTest : public ShootingTest {
protected:
    void SetUp() override {
        ShootingTest::SetUp();
        km::Resources::SetRoot(std::string(KM_SOURCE_DIR) + "/content/resources");
        auto& rifle = Tables().Arrow.emplace_back();
        rifle.ID = 1;
        rifle.prefabName = "Bullet_Rifle";
        rifle.hitEffect = "FX_Hit_Bullet";
        auto& bow = Tables().Arrow.emplace_back();
        bow.ID = 3;
        bow.prefabName = "Arrow_Wood";
        bow.hitEffect = "FX_Hit_Arrow";
        bow.rotate = 1;
        Publish();
    }
    // Frames until the loader's requests have come back.
    void Settle() { Frames(5); }
    // The callback holds a reference to out and may run frames later, so the vector has to outlive
    // the requests made with it.
    ArrowManager::OnArrow Into(std::vector<ArrowObject*>& out) {
        return [&out](ArrowObject* a) { out.push_back(a); };
    }
};

// The expected sizes are the count held between 0 and 4, plus one: 3 gives 4, 7 is cut to 4 and
// gives 5, -3 is raised to 0 and gives 1. The limit has to come before the addition, or INT_MAX +
// 1 would overflow.
TEST_F(ArrowManagerTest, ABatchIsTheCountPlusOneBetweenOneAndFive) {
    const struct {
        int count;
        int batch;
    } cases[] = {{0, 1}, {3, 4}, {4, 5}, {7, 5}, {INT_MAX, 5}, {-3, 1}, {INT_MIN, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(ArrowManager::BatchSize(c.count), c.batch);
        // Without this, getInstance would return the pool of the previous case, with that case's
        // batch size.
        ArrowManager::clearInstance();
        const auto pool = ArrowManager::getInstance(1, c.count);
        Settle();
        EXPECT_TRUE(pool->preloadDone());
        EXPECT_EQ(pool->queued(), static_cast<size_t>(c.batch)) << "arrows were made";
        std::vector<ArrowObject*> got;
        pool->getArrow(Into(got));
        ASSERT_EQ(got.size(), 1u) << "the first arrow comes at once";
        EXPECT_TRUE(got[0]->GetGameObject()->IsActiveSelf());
        EXPECT_EQ(got[0]->mHitEffectPrefabName, "FX_Hit_Bullet");
    }
}

// While a pool is current, getInstance ignores its arguments: asking for row 1 with count 5 still
// gives the pool of row 3, whose total is 2 + 1 = 3.
TEST_F(ArrowManagerTest, TheFirstPoolStaysCurrentUntilCleared) {
    const auto first = ArrowManager::getInstance(3, 2);
    EXPECT_EQ(ArrowManager::getInstance(1, 5), first);
    EXPECT_EQ(first->arrowData()->ID, 3);
    EXPECT_EQ(first->totalArrowCount(), 3);
    Settle();
    std::vector<ArrowObject*> got;
    first->getArrow(Into(got));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0]->mIsRotate) << "row 3 rotates";
    ArrowManager::clearInstance();
    EXPECT_EQ(ArrowManager::current(), nullptr);
    EXPECT_TRUE(got[0]->IsAlive()) << "clearing forgets the pool, its objects stay";
    EXPECT_NE(ArrowManager::getInstance(1, 5), first);
}

// A pool holds one pending request, and a newer one overwrites it. The batch of five less the one
// answered on arrival leaves four, and taking those empties the queue.
TEST_F(ArrowManagerTest, RequestsBeforeAndBetweenBatchesAreAnsweredOnce) {
    // Before the first batch: the later of two requests is answered when it comes.
    const auto pool = ArrowManager::getInstance(1, 4);
    std::vector<ArrowObject*> early, late;
    pool->getArrow(Into(early));
    pool->getArrow(Into(late));
    Settle();
    EXPECT_TRUE(early.empty());
    ASSERT_EQ(late.size(), 1u);
    EXPECT_FALSE(pool->hasPendingRequest());
    // Four more from the batch of five, then a sixth request loads a further batch.
    std::vector<ArrowObject*> got;
    for (int i = 0; i < 4; ++i)
        pool->getArrow(Into(got));
    EXPECT_EQ(got.size(), 4u);
    EXPECT_EQ(pool->queued(), 0u);
    std::vector<ArrowObject*> sixth, seventh;
    pool->getArrow(Into(sixth));
    EXPECT_TRUE(sixth.empty());
    // A second request before that batch arrives asks for one more; each request gets one arrow.
    pool->getArrow(Into(seventh));
    Settle();
    EXPECT_TRUE(sixth.empty()) << "the later request replaced it";
    EXPECT_EQ(seventh.size(), 1u) << "answered once, not again by the second batch";
    EXPECT_FALSE(pool->hasPendingRequest());
    EXPECT_EQ(pool->queued(), 9u) << "two batches of five, one arrow handed out";
    // Handed out so far: one when the first batch came, four from the queue and one for seventh.
    EXPECT_EQ(pool->used().size(), 6u);
}

TEST_F(ArrowManagerTest, SafeClearAllKeepsHandedOutArrowsAndTheNextRequestLoadsAgain) {
    const auto pool = ArrowManager::getInstance(1, 2);
    Settle();
    std::vector<ArrowObject*> got;
    pool->getArrow(Into(got));
    ASSERT_EQ(got.size(), 1u);
    const km::Handle<ArrowObject> out = got[0]->GetHandleAs<ArrowObject>();
    // The handed-out arrow stays where the pool made it until the shooter places it.
    ASSERT_EQ(pool->ArrowGroup()->GetTransform().GetChildCount(), 3);
    pool->SafeClearAll();
    // Gives the destruction a frame to take effect before the group's children are counted: of 2 +
    // 1 arrows only the handed-out one may remain.
    Frames(1);
    EXPECT_NE(out.Get(), nullptr);
    EXPECT_TRUE(pool->used().empty());
    EXPECT_EQ(pool->queued(), 0u);
    EXPECT_EQ(pool->ArrowGroup()->GetTransform().GetChildCount(), 1) << "the queued ones are destroyed";
    got.clear();
    pool->getArrow(Into(got));
    EXPECT_TRUE(got.empty());
    Settle();
    EXPECT_EQ(got.size(), 1u);
}

// Loading a scene destroys the group and the two queued arrows but not the pool, so a request has
// to check that a queued arrow is alive before handing it out. Finding none, it waits for a fresh
// batch.
TEST_F(ArrowManagerTest, QueuedArrowsThatDiedWithTheirSceneAreSkipped) {
    const auto pool = ArrowManager::getInstance(1, 1);
    Settle();
    ASSERT_EQ(pool->queued(), 2u);
    km::SceneManager::LoadScene("Empty");
    Frames(1);
    EXPECT_EQ(pool->ArrowGroup(), nullptr);
    std::vector<ArrowObject*> got;
    pool->getArrow(Into(got));
    EXPECT_TRUE(got.empty()) << "nothing is taken from the dead queue";
    Settle();
    ASSERT_EQ(got.size(), 1u) << "a new batch answers";
    ASSERT_NE(pool->ArrowGroup(), nullptr) << "under a new group in the current scene";
    EXPECT_EQ(pool->queued(), 1u);
}

// Each fake request makes its own arrow, so two waiting at once are both answered, where a second
// getArrow would replace the first. The queue stays at 2 + 1 = 3 and used stays empty.
TEST_F(ArrowManagerTest, FakeArrowsComeOutsideThePool) {
    const auto pool = ArrowManager::getInstance(1, 2);
    Settle();
    std::vector<ArrowObject*> fakes;
    pool->GetFakeArrow(Into(fakes));
    pool->GetFakeArrow(Into(fakes));
    EXPECT_TRUE(fakes.empty());
    Settle();
    ASSERT_EQ(fakes.size(), 2u);
    EXPECT_NE(fakes[0], fakes[1]);
    EXPECT_EQ(fakes[0]->mHitEffectPrefabName, "FX_Hit_Bullet");
    EXPECT_EQ(fakes[0]->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(pool->queued(), 3u);
    EXPECT_TRUE(pool->used().empty());
}

// getInstance still returns a pool for an unknown id and logs the error at that point. Later
// requests are dropped: their callbacks do not run and no batch arrives.
TEST_F(ArrowManagerTest, AnIdWithoutARowLogsOnceAndMakesNothing) {
    const auto pool = ArrowManager::getInstance(99, 3);
    EXPECT_EQ(CountLog("no Arrow row 99", km::LogLevel::Error), 1);
    std::vector<ArrowObject*> got;
    pool->getArrow(Into(got));
    pool->GetFakeArrow(Into(got));
    Settle();
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(pool->preloadDone());
    EXPECT_EQ(pool->queued(), 0u);
    EXPECT_EQ(CountLog("", km::LogLevel::Error), 1) << "no further line";
}

}  // namespace
}  // namespace shootingtest
