// The levels of the built content: level 2's targets loaded into their rounds as the shooting
// view asks for them, its first round shown, and the field scene the levels use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "battle/match/ShootMediator.h"
#include "battle/view/BaseShootView.h"
#include "battle/view/PracticeShootView.h"
#include "battle/view/ShootView.h"
#include "data/TableData.h"
#include "data/tables/DataManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Colliders.h"
#include "engine/render/RenderSettings.h"
#include "engine/res/Resources.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "frame/core/SceneName.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/shooter/MissCollider.h"
#include "src/frame/FrameFixture.h"
#include "src/targets/TargetsFixture.h"
#include "targets/behaviours/burst/BoomController.h"
#include "targets/behaviours/burst/ClownController.h"
#include "targets/behaviours/burst/ExplodSpreadEffect.h"
#include "targets/behaviours/burst/ExplodingFruit.h"
#include "targets/behaviours/burst/ExplodingKeyPig.h"
#include "targets/behaviours/burst/TimeBombTarget.h"
#include "targets/behaviours/destruction.h"
#include "targets/fields/MapPlugins.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetObject.h"

namespace targettest {
namespace {

// Runs on the real content and the built tables, so these tests check the data as much as the
// code: an edited level row can fail them with no change to the sources.
class LevelContentTest : public TargetsTest {
protected:
    void SetUp() override {
        TargetsTest::SetUp();
        // The root must point at the content before any level loads, as the templates named by the
        // rows are found through it.
        km::Resources::SetRoot(std::filesystem::path(KM_SOURCE_DIR) / "content" / "resources");
        frametest::PublishBuiltTables();
    }
    corvane::TableData& Tables() { return *DataManager::Instance().csvData; }

    // The match on `level` with its target root at the origin, and its targets loaded from the
    // level's field row.
    TargetManager& LoadLevel(int level) {
        // The match is filled before the manager is asked for: player, level, challenge and view
        // come first, and the view needs its target root before load puts targets under it. A
        // further call replaces the match and the manager held here.
        match_ = std::make_shared<ShootMediator>();
        match_->CurPlayer = std::make_shared<PlayerInfo>();
        match_->CurPlayer->choosenFieldID = level;
        match_->challenge = Tables().GetChallengeDataByID(level);
        km::GameObject* root = km::GameObject::Create("TargetGroup");
        match_->baseView = root->AddComponent<BaseShootView>()->GetHandleAs<BaseShootView>();
        match_->baseView->transTarget = root->GetHandle();
        mgr_ = TargetManager::Instance(match_.get());
        const corvane::FieldDataDefine* field = Tables().GetFieldDataByID(level);
        // An EXPECT with a separate null check, because ASSERT returns without a value and can't
        // be used in a function that returns a reference.
        EXPECT_NE(field, nullptr);
        if (field) mgr_->load(field->RoundFactorGroupID, field->Mark, nullptr, GameType::TargetPractice);
        return *mgr_;
    }
    // Keeps the list's order, so comparing the ids also checks the order in which the targets were
    // loaded.
    static std::vector<int> Ids(const std::vector<TargetObject*>& list) {
        std::vector<int> ids;
        for (const TargetObject* t : list)
            ids.push_back(t->m_targetData.ID);
        return ids;
    }

    // Declared before the manager, so the fixture lets go of the manager first, while the match it
    // was made with still exists.
    std::shared_ptr<ShootMediator> match_;
    std::shared_ptr<TargetManager> mgr_;
};

// The distance marks go into round -1 and the five targets into round 0. Target 205 is the
// successor of 204 and waits far below the field at (0, -50, -50) until its turn.
TEST_F(LevelContentTest, LevelTwoLoadsItsMarksAndItsRoundWithTheSuccessorParked) {
    TargetManager& mgr = LoadLevel(2);
    EXPECT_EQ(Ids(mgr.roundTargets[-1]), std::vector<int>({30, -30, 50, -50}));
    const std::vector<TargetObject*> round = mgr.roundTargets[0];
    ASSERT_EQ(Ids(round), std::vector<int>({201, 202, 203, 204, 205}));
    EXPECT_EQ(round[3]->nextTarObj, round[4]);
    EXPECT_EQ(round[4]->getWorldPos(), glm::vec3(0, -50, -50));
    EXPECT_FLOAT_EQ(mgr.Max_Tractor_Z(), 240.0f);
    ASSERT_NE(mgr.missColl.Get(), nullptr);
    // The collider that catches misses stands 110 units behind the farthest target depth of 240.
    EXPECT_FLOAT_EQ(mgr.missColl->GetTransform().GetLocalPosition().z, 350.0f);
    // Four marks and five targets make nine; a higher count would mean that a later round had been
    // loaded too.
    EXPECT_EQ(Ids(mgr.targets).size(), 9u) << "nothing else loads";

    // Showing the round starts the sliding target's animation and arms the 6 s timer of 203, but
    // must leave the parked successor alone.
    mgr.showRoundTarget(0);
    TargetObject* slide = round[1];
    ASSERT_NE(slide->m_aniEventCtrl.Get(), nullptr);
    EXPECT_TRUE(slide->animPlayed);
    EXPECT_TRUE(slide->m_aniEventCtrl->IsPlaying(slide->getCtrlAnimName()));
    corvane::TargetController* flyby = round[2]->targetCtrl.Get();
    ASSERT_NE(flyby, nullptr);
    EXPECT_TRUE(flyby->destoryTimerEnable);
    EXPECT_FLOAT_EQ(flyby->_destoryCD, 6.0f);
    TargetObject* parked = round[4];
    EXPECT_EQ(parked->getWorldPos(), glm::vec3(0, -50, -50));
    EXPECT_FALSE(parked->animPlayed);
    // A parked target may have no animation controller at all; if it has one, it mustn't be
    // playing. The timer check below makes the same allowance.
    EXPECT_TRUE(!parked->m_aniEventCtrl.Get() || !parked->m_aniEventCtrl->IsPlaying());
    EXPECT_FALSE(parked->targetCtrl.Get() && parked->targetCtrl->destoryTimerEnable);
}

// Each template has to bring its own bursting behaviour, checked by casting the target's aniPlayer
// to the concrete type. The rows' ids don't give the order of the second round: 1104, the bomb,
// follows 1107.
TEST_F(LevelContentTest, LevelElevenLoadsItsBurstingTargetsAndOnlyTheLevelViewTakesThePigsKey) {
    TargetManager& mgr = LoadLevel(11);
    const std::vector<TargetObject*> first = mgr.roundTargets[0], second = mgr.roundTargets[1];
    ASSERT_EQ(Ids(first), std::vector<int>({1101, 1102, 1103}));
    ASSERT_EQ(Ids(second), std::vector<int>({1105, 1106, 1107, 1104})) << "the bomb comes last";
    EXPECT_NE(dynamic_cast<ExplodingFruit*>(first[0]->aniPlayer.Get()), nullptr);
    EXPECT_NE(dynamic_cast<ExplodSpreadEffect*>(first[1]->aniPlayer.Get()), nullptr);
    EXPECT_NE(dynamic_cast<ClownController*>(second[0]->aniPlayer.Get()), nullptr);
    EXPECT_NE(dynamic_cast<BoomController*>(second[1]->aniPlayer.Get()), nullptr);
    auto* crate = dynamic_cast<destruction*>(second[2]->aniPlayer.Get());
    ASSERT_NE(crate, nullptr);
    EXPECT_FALSE(crate->AutoDestroy) << "the crate shatters only when shot";
    auto* bomb = dynamic_cast<TimeBombTarget*>(second[3]->aniPlayer.Get());
    ASSERT_NE(bomb, nullptr);
    EXPECT_FLOAT_EQ(bomb->AutoDestTime, 20.0f);
    EXPECT_FLOAT_EQ(bomb->time, 3.0f);
    for (TargetObject* t : {first[0], first[1], first[2], second[0], second[1], second[2], second[3]}) {
        EXPECT_TRUE(t->isRealTarget) << t->m_targetData.ID;
        EXPECT_EQ(t->targetCtrl->TcType, corvane::TargetController::ObstacleType::None) << t->m_targetData.ID;
    }

    // The key pig drops its key through the level view, with its row id; the practice view takes
    // none.
    TargetObject* pig = first[2];
    ASSERT_NE(dynamic_cast<ExplodingKeyPig*>(pig->aniPlayer.Get()), nullptr);
    ShootResult hit;
    // The hit names a real collider of the pig. The access with at makes the test fail by
    // exception if the pig was loaded with none.
    hit.hitCollider = pig->targetCtrl->colliders.at(0).collider;
    for (const bool practice : {true, false}) {
        SCOPED_TRACE(practice);
        km::GameObject* viewObject = km::GameObject::Create("View");
        // The two arms have different pointer types, so one is cast to the common base and the
        // other converts to it.
        BaseShootView* view = practice
                                  ? static_cast<BaseShootView*>(viewObject->AddComponent<PracticeShootView>())
                                  : viewObject->AddComponent<ShootView>();
        view->mMediator = match_.get();
        match_->baseView = view->GetHandleAs<BaseShootView>();
        // Both fields are reset on each pass, so a value found afterwards comes from this view and
        // not from the one before.
        match_->CurPlayer->keyTargetId = -1;
        match_->CurPlayer->dropKey = false;
        // The burst reports the same 10 under both views; only the key depends on the view, which
        // is 1103, the pig's row id, in the level view and untouched in the practice view.
        EXPECT_EQ(pig->aniPlayer->death(&hit, nullptr), 10.0f);
        EXPECT_EQ(match_->CurPlayer->keyTargetId, practice ? -1 : 1103);
        EXPECT_EQ(match_->CurPlayer->dropKey, !practice);
    }
}

// Follows the rows as a level does: the challenge's id finds the field row, whose shape id finds
// the scene name. The missing-row checks are fatal since the next line reads through the pointer,
// and the trace names the level at fault.
TEST_F(LevelContentTest, EveryLevelLoadsARoundOfTargetsOnItsFieldScene) {
    for (const corvane::ChallengeDataDefine& challenge : Tables().ChallengeData) {
        SCOPED_TRACE(challenge.ID);
        const corvane::FieldDataDefine* field = Tables().GetFieldDataByID(challenge.ID);
        ASSERT_NE(field, nullptr);
        const corvane::FieldShapeDataDefine* shape = Tables().GetFieldShapeDataByID(field->FieldShapeID);
        ASSERT_NE(shape, nullptr);
        EXPECT_TRUE(SceneName::isShootingScene(shape->ResourceName)) << shape->ResourceName;
        TargetManager& mgr = LoadLevel(challenge.ID);
        EXPECT_FALSE(mgr.roundTargets[0].empty());
        EXPECT_FALSE(mgr.checkRoundTarget(0)) << "the first round has something to shoot";
    }
}

// Checks the scene by what other code looks up in it: the field object with its plugin, the sun in
// the render settings, the ground's layer and tag, and two tagged objects.
TEST_F(LevelContentTest, TheMilitaryFieldSceneHasItsPluginSunAndGround) {
    km::SceneManager::LoadScene("Bake_Military");
    km::GameObject* field = km::GameObject::Find("GoField");
    ASSERT_NE(field, nullptr);
    auto* plugin = field->GetComponent<HarbourPlugin>();
    ASSERT_NE(plugin, nullptr);
    // No frame is stepped in this test, so the plugin is started by hand before its sun and sky
    // material are read.
    plugin->EnsureStarted();
    km::Light* sun = km::RenderSettings::GetSun();
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(plugin->sun.Get(), sun);
    EXPECT_EQ(plugin->sunDirection(), sun->GetTransform().Forward());
    EXPECT_EQ(plugin->shadowColor(), glm::vec4(0, 0, 0, 0.24f));
    ASSERT_NE(plugin->sky_mat, nullptr);
    EXPECT_TRUE(plugin->sky_mat->IsKeywordEnabled("_FANCY_STUFF"));

    km::GameObject* ground = Child(field, "ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->GetLayer(), km::Layers::NameToLayer("Ground"));
    EXPECT_EQ(ground->GetTag(), "sand");
    auto* floor = ground->GetComponent<km::BoxCollider>();
    ASSERT_NE(floor, nullptr);
    // The top of the box is its object's height plus the centre offset plus half its size. The sum
    // leaves out scale and rotation, so it holds only for an unscaled, level floor.
    EXPECT_FLOAT_EQ(ground->GetTransform().GetPosition().y + floor->GetCenter().y + floor->GetSize().y / 2,
                    0.0f)
        << "the floor's top";
    std::vector<km::Collider*> colliders;
    for (km::GameObject* root : km::SceneManager::GetActiveScene()->GetRootObjects())
        root->GetComponentsInChildren<km::Collider>(colliders, true);
    // The list has to be exactly the floor, gathered over all root objects. Any further collider
    // could catch a shot before it reached the ground or a target.
    EXPECT_EQ(colliders, std::vector<km::Collider*>({floor})) << "nothing else for a shot to hit";
    for (const char* tag : {"FxTemporaire", "amsound"})
        EXPECT_NE(km::GameObject::FindWithTag(tag), nullptr) << tag;
}

}  // namespace
}  // namespace targettest
