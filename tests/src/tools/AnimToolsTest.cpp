// The animation test tools: the two-layer firing rhythm, the clip stepping buttons (each index
// wrapping at its own list), and the weapon models built from the tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/tables/DataManager.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/events/Messenger.h"
#include "engine/gui/Gui.h"
#include "engine/loop/FrameLoop.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "frame/util/OrvexUtils.h"
#include "src/frame/FrameFixture.h"
#include "support/EngineTest.h"
#include "tools/AnimTest/AnimationTest.h"
#include "tools/AnimTest/WeaponAnimTestCtrl.h"
#include "tools/AnimTest/testGirl.h"

namespace {

using km::Gui;

// Gives each test a registered scene with nothing in it, loaded before any object is made. Tests
// build players and tools by hand, step the frame loop so that the tools run, and read back the
// tools' public fields. The weapon fixture further down builds on this one.
class AnimToolsTest : public km::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        km::SceneManager::Register("Empty", [](km::Scene&) {});
        km::SceneManager::LoadScene("Empty");
    }
    // Each clip lasts one second and the states keep the order of the list. Automatic play is off,
    // so a clip that is playing was started by the tool under test. An empty list gives a player
    // with no states.
    static km::ClipPlayer* Player(const std::string& name, const std::vector<std::string>& clips) {
        km::ClipPlayer* p = km::GameObject::Create(name)->AddComponent<km::ClipPlayer>();
        p->SetPlayAutomatically(false);
        for (const std::string& c : clips)
            p->AddClip(std::make_shared<km::AnimationClip>(c, 1.0f));
        return p;
    }
    // Returns the first playing state in index order, or "-" when none plays. Were two states
    // playing at once, only the lower index would show.
    static std::string Playing(km::ClipPlayer* p) {
        for (size_t i = 0; i < p->GetStateCount(); ++i)
            if (p->IsPlaying(p->GetStateAt(i)->Name())) return p->GetStateAt(i)->Name();
        return "-";
    }
};

TEST_F(AnimToolsTest, TheGirlFiresLeftOnLayerOneAndRightOnLayerTwoEachCycle) {
    km::GameObject* go = km::GameObject::Create("Girl");
    km::Animator* anim = go->AddComponent<km::Animator>();
    // The two fire states do not loop and neither is the default, so layer 1 or 2 shows one of
    // them only after the girl has played it there.
    anim->SetController(km::ControllerRef(km::AnimatorController::FromJsonText(
        R"({"name": "g", "defaultState": "Idle", "states": [{"name": "Idle", "length": 1, "loop": true},
            {"name": "leftFire", "length": 1}, {"name": "rightFire", "length": 1}]})",
        "g")));
    // Three layers give indexes 0 to 2: Idle on the base layer, the left shot on 1 and the right
    // shot on 2.
    anim->SetLayerCount(3);
    testGirl* girl = go->AddComponent<testGirl>();
    girl->mainAnim = anim->GetHandleAs<km::Animator>();
    const double dt = 0.05;
    km::FrameLoop::Step(7, dt);  // 0.35 s: the first cycle starts (past 0.3 s)
    EXPECT_FALSE(anim->GetCurrentStateInfo(1).IsValid());
    // Three frames add 0.15 s, which is past the 0.1 s delay of the left shot but short of the 0.2
    // s of the right one. That is why layer 2 must still be empty here.
    km::FrameLoop::Step(3, dt);  // 0.1 s later: left
    EXPECT_TRUE(anim->GetCurrentStateInfo(1).IsName("leftFire"));
    EXPECT_FALSE(anim->GetCurrentStateInfo(2).IsValid());
    km::FrameLoop::Step(2, dt);  // 0.2 s after the start: right
    EXPECT_TRUE(anim->GetCurrentStateInfo(2).IsName("rightFire"));
    // The shots run on their own layers, so the base layer has to stay in Idle all the while.
    EXPECT_TRUE(anim->GetCurrentStateInfo(0).IsName("Idle"));
}

TEST_F(AnimToolsTest, PlayAllWrapsEachListAtItsOwnLength) {
    km::ClipPlayer* bow = Player("Bow", {"draw"});
    km::ClipPlayer* body = Player("Body", {"a", "b", "c"});
    AnimationTest* tool = body->GetGameObject()->AddComponent<AnimationTest>();
    tool->bow_anim = bow->GetHandleAs<km::ClipPlayer>();
    // The first frame lets the tool collect the clip names and set the clips to loop; both are
    // checked before a button is pressed.
    km::FrameLoop::Step(1);
    EXPECT_EQ(tool->anim_names, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(body->GetStateAt(0)->GetWrapMode(), km::WrapMode::Loop);
    std::vector<std::string> seen;
    // With three body clips and one bow clip, four presses give a, b, c and then a again, while
    // the bow plays draw each time. A single index wrapped at one shared length could not give
    // both sequences. The press is queued first and takes effect in the frame that follows.
    for (int i = 0; i < 4; ++i) {
        Gui::Press("Play All");
        km::FrameLoop::Step(1);
        seen.push_back(Playing(body) + "/" + Playing(bow));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a/draw", "b/draw", "c/draw", "a/draw"}));
    Gui::Press("Bow Animation");
    km::FrameLoop::Step(1);
    EXPECT_EQ(tool->mBowIndex, 0) << "one clip: wraps at once";
}

TEST_F(AnimToolsTest, AButtonOfAPlayerWithoutClipsDoesNothing) {
    km::ClipPlayer* bow = Player("Bow", {});
    km::ClipPlayer* body = Player("Body", {"a", "b"});
    AnimationTest* tool = body->GetGameObject()->AddComponent<AnimationTest>();
    tool->bow_anim = bow->GetHandleAs<km::ClipPlayer>();
    km::FrameLoop::Step(1);
    // Both presses are queued before one frame, so the empty bow list and the working body list
    // are handled in the same pass.
    Gui::Press("Bow Animation");
    Gui::Press("Play All");
    km::FrameLoop::Step(1);
    EXPECT_EQ(tool->mBowIndex, 0);
    EXPECT_EQ(Playing(body), "a") << "Play All still plays the body";
    // The index moves on after playing: clip 0 was played and 1 is next, still inside the list of
    // two.
    EXPECT_EQ(tool->mAllIndex, 1);
    EXPECT_EQ(CountLog("", km::LogLevel::Error), 0);
}

}  // namespace

// ---- the weapon models, on the built content and tables ----

namespace {

class WeaponAnimToolTest : public AnimToolsTest {
protected:
    void SetUp() override {
        AnimToolsTest::SetUp();
        km::Resources::SetRoot(std::filesystem::path(KM_INSTALLDATA_DIR) / "resources");
        km::Layers::Load(std::filesystem::path(KM_INSTALLDATA_DIR) / "layers.json");
        // The tables are published before the controller exists, because its load looks up weapon,
        // arm and arrow rows by id.
        frametest::PublishBuiltTables();
        parent = km::GameObject::Create("attachParent");
        ctrl = km::GameObject::Create("ctrl")->AddComponent<WeaponAnimTestCtrl>();
        ctrl->attachParent = parent->GetHandle();
        ctrl->weaponID = 81;
        ctrl->arrowID = 2;
    }
    // The reference is mutable, so a test can break or redirect a row before the controller reads
    // it.
    corvane::TableData& Tables() { return *DataManager::Instance().csvData; }
    km::GameObject* parent = nullptr;
    WeaponAnimTestCtrl* ctrl = nullptr;
};

TEST_F(WeaponAnimToolTest, TheRifleIsBuiltFromItsRowsAndItsArrowCanBeSwapped) {
    ctrl->OnPressLoadBtn();
    ctrl->OnPressLoadBtn();  // a second load builds nothing
    const km::Transform& t = parent->GetTransform();
    EXPECT_EQ(t.GetLocalPosition(), glm::vec3(0, -8.5f, 1.6f));
    EXPECT_EQ(t.GetLocalScale(), glm::vec3(5));
    // Two loads were pressed, so one child proves that the second press did not add another arm.
    ASSERT_EQ(t.GetChildCount(), 1);
    // The lookup takes two steps: weapon row 81 gives a weaponResID, and that id finds the row
    // with the mount position and the arrow node.
    corvane::WeaponResDefine* res = Tables().GetWeaponResByid(Tables().GetWeaponByid(81)->weaponResID);
    ASSERT_NE(res, nullptr);
    km::Transform* arm = t.GetChild(0);
    // The node name comes from arm row 1, so this test relies on weapon 81 being held by that arm.
    km::Transform* mount = OrvexUtils::FindChild(arm, Tables().GetArmByID(1)->weaponAttachNode);
    ASSERT_NE(mount, nullptr);
    EXPECT_EQ(mount->GetLocalPosition(),
              glm::vec3(res->weaponMountPos[0], res->weaponMountPos[1], res->weaponMountPos[2]));
    EXPECT_NE(ctrl->armAnimator.Get(), nullptr);
    km::GameObject* arrow = ctrl->mArrow.Get();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->GetTransform().GetParent()->GetGameObject()->GetName(), res->arrowAttachNode);
    // The holder is kept before the swap because the old arrow must not be dereferenced
    // afterwards; from then on its pointer is only compared.
    km::Transform* holder = arrow->GetTransform().GetParent();
    ctrl->OnPressChangeBtn();
    ASSERT_NE(ctrl->mArrow.Get(), nullptr);
    EXPECT_NE(ctrl->mArrow.Get(), arrow);
    EXPECT_EQ(ctrl->mArrow.Get()->GetTransform().GetParent(), holder);
    EXPECT_EQ(holder->GetChildCount(), 1) << "the old arrow is gone at once";
}

TEST_F(WeaponAnimToolTest, WithoutAWeaponModelArrowsGoOnTheKnifeNodesAndOnlyTheArmIsDriven) {
    // A weaponResID of 0 stands for no weapon model. The knife node list is then pointed at a node
    // the arm is known to have, so the place where the arrow lands can be found.
    Tables().GetWeaponByid(81)->weaponResID = 0;
    Tables().GetArmByID(1)->knifeAttachNode = {Tables().GetArmByID(1)->weaponAttachNode};
    ctrl->OnPressLoadBtn();
    EXPECT_EQ(ctrl->gunAnimator.Get(), nullptr);
    // Arrows put on knife nodes are not stored in mArrow, which is why the change button below has
    // nothing to replace.
    EXPECT_EQ(ctrl->mArrow.Get(), nullptr);
    km::Transform* node =
        OrvexUtils::FindChild(&parent->GetTransform(), Tables().GetArmByID(1)->weaponAttachNode);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetChildCount(), 1);
    ctrl->OnPressChangeBtn();
    EXPECT_EQ(node->GetChildCount(), 1) << "no remembered arrow: nothing swapped";

    int stops = 0, begins = 0;
    km::Subscription a(km::Messenger::AddListener("STOP_MOVE_ARM", [&] { ++stops; }));
    km::Subscription b(km::Messenger::AddListener("BEGIN_MOVE_ARM", [&] { ++begins; }));
    // With the arm animator cleared as well, the two buttons have nothing to drive, yet between
    // them they must still send each message once.
    ctrl->armAnimator = {};
    ctrl->OnPressAimBtn();
    ctrl->OnPressAttackBtn();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(begins, 1);
}

TEST_F(WeaponAnimToolTest, AMissingRowIsOneLineAndBuildsNothing) {
    // The three ids break the chain at different links: 9999 has no weapon row, 61 names an arm
    // that does not exist, and 1 names a missing model row.
    Tables().GetWeaponByid(61)->armID = 999;
    Tables().GetWeaponByid(1)->weaponResID = 999;
    for (int id : {9999, 61, 1}) {
        // Clearing here makes the count of one apply to this id alone.
        ClearLog();
        ctrl->AttachWeapon(id);
        EXPECT_EQ(parent->GetTransform().GetChildCount(), 0) << id;
        EXPECT_EQ(CountLog("WeaponAnimTestCtrl: weapon " + std::to_string(id) + " cannot be built",
                           km::LogLevel::Error),
                  1)
            << id;
    }
}

}  // namespace
