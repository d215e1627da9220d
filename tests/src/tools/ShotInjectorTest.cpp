// The shot injector on level 3 of the built content: a shot at the oil drum of round 1 sets off its
// explosion over the round's targets, through a wall, or over nothing when the round's colliders
// are off; and the record the injector builds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "battle/match/ShootMediator.h"
#include "battle/view/BaseShootView.h"
#include "data/TableData.h"
#include "data/tables/DataManager.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Colliders.h"
#include "engine/res/Resources.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/record/ShootData.h"
#include "src/targets/TargetsFixture.h"
#include "targets/behaviours/AnimationPlayer.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetObject.h"
#include "tools/ShotInjector.h"

namespace {

// A behaviour that keeps what its target's death was dealt with.
class DeathRecorder : public AnimationPlayer {
public:
    // Copies the values out of both records, so the test can read them frames later without
    // depending on how long the records live. "-" stands for a hit without a collider.
    float death(ShootResult* sr, ShootData* data) override {
        point = sr->hitRealPos;
        collider = sr->hitCollider.Get() ? sr->hitCollider->GetGameObject()->GetName() : "-";
        mat = data->targetMat;
        kind = data->targetType;
        return 0.0f;
    }
    glm::vec3 point{0.0f};
    std::string collider;
    EnvMaterials mat = EnvMaterials::None;
    HitObjectType kind = HitObjectType::None;
};

// Works on the built tables and the real scene instead of rows made by hand, so ids, names and
// scores here come from the content. LoadLevel3 has to run before Row, Build or Inject, since it
// sets up the match, the target group and the manager they work on.
class ShotInjectorTest : public targettest::TargetsTest {
protected:
    void SetUp() override {
        TargetsTest::SetUp();
        km::Resources::SetRoot(std::filesystem::path(KM_SOURCE_DIR) / "content" / "resources");
        std::ifstream in(std::filesystem::path(KM_BINARY_DIR) / "tables" / "TableData.bin", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto result = DataManager::Stream2Config(bytes);
        // Stops here when the tables cannot be read, so that an empty pointer never replaces
        // csvData; gtest then skips the test body.
        ASSERT_TRUE(result.tables) << result.error;
        DataManager::Instance().csvData = std::move(result.tables);
        km::SceneManager::LoadScene("Bake_Military");
        Frames(1);
    }

    // Level 3 loaded on the range field, round 1 shown (its colliders on when asked); the objects of
    // an earlier load are gone first.
    TargetManager& LoadLevel3(bool colliders) {
        // Objects from the previous case would otherwise stay in the physics world, where an old
        // wall could block the next explosion.
        for (km::GameObject* o : {root_, wall_})
            if (o) km::GameObject::Destroy(o);
        // Most loads create no wall, so a kept pointer would have the next load destroy an object
        // that is already gone.
        root_ = wall_ = nullptr;
        // Destroying is deferred; this frame completes it before the new group is created.
        Frames(1);
        corvane::TableData& tables = *DataManager::Instance().csvData;
        match_ = std::make_shared<ShootMediator>();
        match_->CurPlayer = std::make_shared<PlayerInfo>();
        match_->CurPlayer->choosenFieldID = 3;
        match_->challenge = tables.GetChallengeDataByID(3);
        km::GameObject* root = root_ = km::GameObject::Create("TargetGroup");
        match_->baseView = root->AddComponent<BaseShootView>()->GetHandleAs<BaseShootView>();
        match_->baseView->transTarget = root->GetHandle();
        mgr_ = TargetManager::Instance(match_.get());
        const corvane::FieldDataDefine* field = tables.GetFieldDataByID(3);
        // gtest's ASSERT macros need a function that returns void, hence EXPECT followed by an
        // explicit test of the pointer.
        EXPECT_NE(field, nullptr);
        if (field) mgr_->load(field->RoundFactorGroupID, field->Mark, nullptr, GameType::TargetPractice);
        mgr_->showRoundTarget(1);
        if (colliders) mgr_->roundCollision(1, true);
        return *mgr_;
    }
    // Searches round 1 by the id of the table row, which is separate from the ID() that shot
    // results carry. Null when the round has no such row.
    TargetObject* Row(int id) {
        for (TargetObject* t : mgr_->GetRoundTargets(1))
            if (t->m_targetData.ID == id) return t;
        return nullptr;
    }
    std::vector<std::string> TargetEvents() const {
        std::vector<std::string> out;
        // Keeps the target events and cuts whatever precedes "event ", so the expected lists need
        // just the name, the row id and the score.
        for (const std::string& l : TraceLines("event"))
            if (l.find(" TARGET_") != std::string::npos) out.push_back(l.substr(l.find("event ")));
        return out;
    }
    static void Frames(int n) { km::FrameLoop::Step(n, 1.0 / 60.0); }

    std::shared_ptr<ShootMediator> match_;
    std::shared_ptr<TargetManager> mgr_;
    km::GameObject* root_ = nullptr;
    km::GameObject* wall_ = nullptr;
};

TEST_F(ShotInjectorTest, TheDrumOfLevelThreeChainsToTheRoundsTargets) {
    struct Case {
        const char* name;
        bool colliders;
        bool wall;
        std::vector<std::string> events;
        bool sideTargetsDie;
    };
    // The drum is hit with its own score, 5, and dies first. The explosion then reaches 303 and
    // 306, in that order, with score 0, which makes six events for the full chain.
    const std::vector<std::string> drum = {"event TARGET_BE_HIT 304 5", "event TARGET_DEAD 304 5"};
    std::vector<std::string> chain = drum;
    for (const char* id : {"303", "306"})
        for (const char* e : {"event TARGET_BE_HIT ", "event TARGET_DEAD "})
            chain.push_back(e + std::string(id) + " 0");
    const Case cases[] = {
        {"colliders on", true, false, chain, true},
        {"a wall before 306", true, true, chain, true},
        {"colliders off", false, false, drum, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TargetManager& mgr = LoadLevel3(c.colliders);
        ASSERT_NE(Row(303), nullptr);
        ASSERT_NE(Row(304), nullptr);
        ASSERT_NE(Row(306), nullptr);
        auto* recorder = Row(306)->m_objShape->AddComponent<DeathRecorder>();
        // Puts the recorder in place of 306's own player, so the death call arrives there with the
        // result and the record of the explosion.
        Row(306)->aniPlayer = recorder->GetHandleAs<AnimationPlayer>();
        if (c.wall) {
            km::GameObject* wall = wall_ = km::GameObject::Create("Wall");
            wall->SetLayer(km::Layers::NameToLayer("Wall"));
            wall->SetTag("rock");
            // The box is 0.5 wide around x = 3, so the face towards the drum is at 3 - 0.25 =
            // 2.75, the point checked below. The wall does not save 306; it changes what its death
            // is told about the hit.
            wall->GetTransform().SetPosition({3, 1.5f, 45});
            wall->AddComponent<km::BoxCollider>()->SetSize({0.5f, 4, 4});
            // Gives the new collider a frame to join the physics world before the shot.
            Frames(1);
        }
        // Drops what loading the level traced, so the lists hold the shot's events alone.
        trace_.clear();
        CaptureTrace();
        ShotInjector::Inject(1, {{304, "drum"}});
        EXPECT_TRUE(TargetEvents().empty()) << "nothing before the hit's time";
        // 30 frames are 0.5 s, enough for the 0.3 s until the drum is hit and for the explosion
        // after it.
        Frames(30);
        EXPECT_EQ(TargetEvents(), c.events);
        EXPECT_TRUE(Row(304)->IsDead);
        EXPECT_EQ(Row(303)->IsDead, c.sideTargetsDie);
        EXPECT_EQ(Row(306)->IsDead, c.sideTargetsDie);
        if (c.wall) {
            EXPECT_EQ(recorder->collider, "Wall");
            EXPECT_NEAR(recorder->point.x, 2.75f, 1e-3f) << "at the wall's face";
            EXPECT_EQ(recorder->mat, EnvMaterials::rock);
            EXPECT_EQ(recorder->kind, HitObjectType::Wall);
        }
        EXPECT_FALSE(mgr.GetRoundTargets(1).empty());
        km::Trace::Disable();
    }
}

TEST_F(ShotInjectorTest, TheRecordRunsFromTheEyeToTheLastHitOrThreeHundredAhead) {
    LoadLevel3(true);
    // With no hits the record is a miss: it runs 300 straight ahead along z and keeps the same 0.3
    // s flight time.
    const std::shared_ptr<ShootData> miss = ShotInjector::Build(1, {});
    ASSERT_NE(miss, nullptr);
    EXPECT_EQ(miss->firePos, glm::vec3(0, 5, 0)) << "no shooter";
    EXPECT_EQ(miss->fireDestPos, glm::vec3(0, 5, 300));
    EXPECT_FLOAT_EQ(miss->hitTime, 0.3f);
    EXPECT_EQ(miss->targetType, HitObjectType::None);
    EXPECT_FALSE(miss->getHited());

    // One unknown target rejects the whole record, although the hit on 303 before it is valid.
    EXPECT_EQ(ShotInjector::Build(1, {{303, "ring6"}, {404, "drum"}}), nullptr);
    EXPECT_EQ(CountLog("ShotInjector: round 1 has no target 404"), 1);
    EXPECT_EQ(ShotInjector::Build(1, {{303, "nothere"}}), nullptr) << "no such collider";

    const std::shared_ptr<ShootData> d = ShotInjector::Build(1, {{303, "ring6"}, {304, "drum"}});
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->listResults->size(), 2u);
    const ShootResult& first = (*d->listResults)[0];
    const ShootResult& last = (*d->listResults)[1];
    EXPECT_EQ(first.id, Row(303)->ID());
    EXPECT_EQ(first.hitScore, 6);
    EXPECT_EQ(first.hitScoreIndex, -1);
    EXPECT_EQ(last.id, Row(304)->ID());
    EXPECT_EQ(last.hitScore, 5);
    EXPECT_FLOAT_EQ(last.hitTime, 0.3f);
    // The last hit takes the full 0.3 s and earlier ones a share by distance from the eye: a hit
    // at half the distance would come at 0.15 s.
    EXPECT_NEAR(
        first.hitTime,
        0.3f * glm::distance(d->firePos, first.hitRealPos) / glm::distance(d->firePos, last.hitRealPos),
        1e-5f);
    // The record's end point, target kind and collider come from the last hit in the list, here
    // the drum, not from the first.
    EXPECT_EQ(d->fireDestPos, last.hitRealPos);
    EXPECT_EQ(d->targetType, HitObjectType::Target);
    EXPECT_EQ(d->collider.Get(), last.hitCollider.Get());
    EXPECT_TRUE(d->containUnPenetrative);
    EXPECT_FALSE(d->containPenetrative);
    EXPECT_EQ(d->round, 1);
}

}  // namespace
