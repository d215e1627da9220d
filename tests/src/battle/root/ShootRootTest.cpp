// The shoot root's HUD and "sready", the rig's visibility helpers and the field loader's shoot
// root and distance signs, on the built content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/root/LevelBattleFieldLoader.h"
#include "battle/root/LevelHelper.h"
#include "battle/root/Shoot.h"
#include "battle/view/PracticeShootView.h"
#include "battle/view/ShootView.h"
#include "data/progress/PlayerProxy.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/camera/Camera.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "frame/input/DragProcessor.h"
#include "shooting/arm/ArmController.h"
#include "shooting/shooter/Shooter.h"
#include "src/battle/BattleFixture.h"

namespace battletest {
namespace {

// Fixture for the shoot root, on top of BattleTest. The tests act on a placed scene or on the
// static helpers and then read three records: the notifications in `listener->seen`, the trace
// lines of one category through Lines, and the log. Comparing whole lists also catches a message
// sent twice.
class ShootRootTest : public BattleTest {
protected:
    // Gives null both when the template is not found and when the placed scene has no Shoot at its
    // root, so a test has to assert the result before using it.
    Shoot* PlaceShootScene() {
        auto tmpl = km::Resources::Load<km::Template>("UnPack/ShootScene");
        km::GameObject* scene = tmpl ? km::Instantiate(*tmpl) : nullptr;
        return scene ? scene->GetComponent<Shoot>() : nullptr;
    }
    // The cell decides which HUD Init opens: 0 and -1 give the compared panel, 3 the "Dungon" one.
    // A failed ASSERT leaves only this helper, and the calling test runs on.
    void SetCell(int cell) {
        auto* proxy = QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>();
        ASSERT_NE(proxy, nullptr);
        proxy->create(1, 100, 100, 100, 1, Hand::RightHand, GameMode::Play, GameType::TargetPractice, cell);
    }
};

TEST_F(ShootRootTest, InitOpensTheHudOfTheBattleAndSendsSready) {
    struct Case {
        int cell;
        const char* hud;
    };
    // Each pass places another scene, and the earlier ones are not destroyed here. The checks
    // therefore go through this pass's `shoot` and the newest HUD.
    for (Case c : {Case{0, "ShootRootPanelCompared(Clone)"}, Case{-1, "ShootRootPanelCompared(Clone)"},
                   Case{3, "DungonShootRootPanel(Clone)"}}) {
        SCOPED_TRACE(c.cell);
        SetCell(c.cell);
        // Every pass sends its own "sready", and the check below compares the whole list, so what
        // the last pass left has to go first.
        listener->seen.clear();
        Shoot* shoot = PlaceShootScene();
        ASSERT_NE(shoot, nullptr);
        ASSERT_NE(shoot->uiCamera.Get(), nullptr);
        // The HUD's camera sees what the eye sees: under the eye camera, at its field of view.
        const km::Camera* ui = shoot->uiCamera.Get();
        const km::Transform* above = ui->GetTransform().GetParent();
        // A camera without a parent ends at the null check below instead of in a crash.
        const km::Camera* eye = above ? above->GetGameObject()->GetComponent<km::Camera>() : nullptr;
        ASSERT_NE(eye, nullptr);
        EXPECT_EQ(eye->GetGameObject()->GetName(), "EyeCamera");
        EXPECT_EQ(ui->GetGameObject()->GetName(), "UICamera");
        EXPECT_EQ(ui->fieldOfView, eye->fieldOfView);
        EXPECT_EQ(ui->Position(), eye->Position());
        ASSERT_NE(shoot->cameraAni.Get(), nullptr);
        EXPECT_TRUE(shoot->cameraAni.Get()->HasState(Shoot::kCameraShakeClip));
        shoot->Init(GameType::TargetPractice);
        EXPECT_EQ(listener->seen, std::vector<std::string>{"sready"});
        // The static handle is how code outside the scene reaches the battle HUD; Init has to
        // point it at the panel it has just opened.
        km::GameObject* hud = LevelHelper::shootRootPanelCompared().Get();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->GetName(), c.hud);
        // The trace is not cleared between passes, so only the last "ui" line belongs to this one.
        EXPECT_EQ(Lines("ui").back(), std::string("ui open ") + c.hud);
        ShootView* view = hud->GetComponent<ShootView>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->mTransShooter, shoot->mTranShooter);
        km::Canvas* canvas = hud->GetComponent<km::Canvas>();
        // The canvas must draw through this scene's own UI camera, not through the one of a scene
        // placed in an earlier pass.
        EXPECT_EQ(canvas->worldCamera.Get(), shoot->uiCamera.Get());
        EXPECT_EQ(canvas->planeDistance, 1.0f);
    }
}

TEST_F(ShootRootTest, WithoutAResourceLoaderInitDoesNothing) {
    Shoot* shoot = PlaceShootScene();
    ASSERT_NE(shoot, nullptr);
    // Taken away only after the scene is placed, so that Init is the one to meet the missing
    // loader. It has to give up before it sends "sready" or opens a HUD.
    QelCore::Core::ResLoader = nullptr;
    shoot->Init(GameType::TargetPractice);
    EXPECT_TRUE(listener->seen.empty());
    EXPECT_TRUE(Lines("ui").empty());
    EXPECT_EQ(LevelHelper::shootRootPanelCompared().Get(), nullptr);
}

// The practice HUD of other game types is not kept as the battle HUD.
TEST_F(ShootRootTest, AnotherGameTypeOpensThePracticeHud) {
    Shoot* shoot = PlaceShootScene();
    ASSERT_NE(shoot, nullptr);
    shoot->Init(GameType::ActualCombat);
    EXPECT_EQ(listener->seen, std::vector<std::string>{"sready"});
    EXPECT_EQ(Lines("ui"), std::vector<std::string>{"ui open PracticeShootRoot(Clone)"});
    // The practice HUD is reached through the shoot's `praView` instead, and the view links back
    // through `mShoot`.
    EXPECT_EQ(LevelHelper::shootRootPanelCompared().Get(), nullptr);
    PracticeShootView* view = shoot->praView.Get();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetGameObject()->GetName(), "PracticeShootRoot(Clone)");
    EXPECT_EQ(view->mShoot.Get(), shoot);
    EXPECT_EQ(view->mTransShooter, shoot->mTranShooter);
}

// A room walk of 15 units at speed 5: the tween takes 3 s, the arm runs and the camera shakes,
// the practice view's black fade starts after 2 s and the callback comes when it is done.
TEST_F(ShootRootTest, ARoomWalkEndsThroughThePracticeViewsFade) {
    StaticObjectManager::LoadBattleField(1, GameType::TargetPractice, true);
    ASSERT_TRUE(StepUntilLoaded());
    Shoot* shoot = StaticObjectManager::shootScene().Get()->GetComponent<Shoot>();
    ArmController* arm = shoot->mTranShooter.Get()->GetComponent<Shooter>()->armCtrl.Get();
    ASSERT_NE(arm, nullptr);
    // The arm's run clip (the sample rig has no arm animation).
    auto* run = arm->GetGameObject()->AddComponent<km::ClipPlayer>();
    // The clip loops because one pass lasts about 4 s: a clip of 1 s played once would end by
    // itself, and the later check that OnMoveOver stops it would prove nothing.
    run->AddClip(km::AnimationClip::FromJsonText(R"({"length": 1, "wrapMode": "Loop"})", "Run"));
    arm->_anim = run->GetHandleAs<km::ClipPlayer>();
    km::GameObject* viewObj = km::GameObject::Create("PracticeView");
    auto* view = viewObj->AddComponent<PracticeShootView>();
    km::GameObject* end = km::GameObject::Create("RoomEnd");
    const glm::vec3 from = shoot->GetTransform().GetPosition();
    // 15 units at speed 5 are 3 s, or 180 frames at 60 a second; the Step counts below are built
    // on that.
    end->GetTransform().SetPosition(from + glm::vec3(0, 0, 15));
    shoot->aniSpeed = 1.5f;

    for (bool withView : {false, true}) {
        SCOPED_TRACE(withView ? "with a practice view" : "without");
        // The first pass has an empty handle: the walk itself must still work, but nothing is
        // there to fade or to call back.
        shoot->praView = withView ? view->GetHandleAs<PracticeShootView>() : km::Handle<PracticeShootView>();
        // The pass before ended at the room's end. Without going back, the second walk would have
        // no distance left to cover.
        shoot->GetTransform().SetPosition(from);
        int called = 0;
        shoot->WalkToTheEndOfRoom(&end->GetTransform(), 5.0f, [&] { ++called; });
        EXPECT_TRUE(shoot->cameraAni.Get()->IsPlaying(Shoot::kCameraShakeClip));
        EXPECT_TRUE(run->IsPlaying("Run"));
        EXPECT_EQ(run->GetState("Run")->Speed(), 1.5f) << "at aniSpeed";
        // 119 frames are just short of the 2 s mark at frame 120; the two frames after them step
        // over it.
        Step(119);
        EXPECT_FALSE(km::Tweens::IsTweening(viewObj)) << "no fade before 2 s";
        Step(2);
        EXPECT_EQ(km::Tweens::IsTweening(viewObj), withView) << "the fade runs from 2 s";
        // 179 frames in total, one short of the 3 s at which both the tween and the fade end.
        Step(58);
        EXPECT_EQ(called, 0);
        // 182 frames in total, a little past the end so that float rounding of the frame times
        // cannot matter.
        Step(3);
        EXPECT_NEAR(glm::distance(shoot->GetTransform().GetPosition(), end->GetTransform().GetPosition()),
                    0.0f, 1e-3f);
        EXPECT_EQ(called, withView ? 1 : 0) << "after the 1 s fade, and only through the view";
        // One more second shows that the callback comes once with a view, and not late without
        // one.
        Step(60);
        EXPECT_EQ(called, withView ? 1 : 0);

        // Called by hand, it ends the shake and the run clip and puts the shooter back to the
        // local origin, which leaves the rig ready for the next pass.
        shoot->OnMoveOver();
        EXPECT_FALSE(shoot->cameraAni.Get()->IsPlaying(Shoot::kCameraShakeClip));
        EXPECT_FALSE(run->IsPlaying("Run"));
        EXPECT_EQ(shoot->mTranShooter.Get()->GetTransform().GetLocalPosition(), glm::vec3(0.0f));
    }
    // The walk's time is distance over speed, so a speed of 0 has none; the call answers with a
    // single error in the log.
    shoot->WalkToTheEndOfRoom(&end->GetTransform(), 0.0f, [] {});
    EXPECT_EQ(CountLog("Shoot.WalkToTheEndOfRoom: the speed must be above 0", km::LogLevel::Error), 1);
}

TEST_F(ShootRootTest, ThePlayerIsShownAndHiddenWithWhatIsHeld) {
    // Before any battle only the drag input and the two events.
    Qel::Util::DragProcessor::SetActivated(false);
    LevelHelper::ShowPlayer();
    EXPECT_TRUE(Qel::Util::DragProcessor::IsActivated());
    // The order counts too: "Blur" comes before "START".
    EXPECT_EQ(Lines("event"), (std::vector<std::string>{"event Blur", "event START"}));
    EXPECT_FALSE(LevelHelper::IsInGame());

    km::GameObject* arm = km::GameObject::Create("Arm_Rifle");
    km::GameObject* crosshair = km::GameObject::Create("Crosshair_Rifle");
    km::GameObject* hud = km::GameObject::Create("Hud");
    // These accessors return references, so assigning to them stands in for a battle that has
    // picked up its arm, crosshair and HUD.
    StaticObjectManager::goArm1() = arm->GetHandle();
    StaticObjectManager::goCrossHair1() = crosshair->GetHandle();
    LevelHelper::shootRootPanelCompared() = hud->GetHandle();
    LevelHelper::HidPlayer();
    EXPECT_FALSE(arm->IsActiveSelf());
    EXPECT_FALSE(crosshair->IsActiveSelf());
    EXPECT_FALSE(hud->IsActiveSelf());
    EXPECT_FALSE(Qel::Util::DragProcessor::IsActivated());
    // Holding an arm is not enough: IsInGame also wants it active, which is why hiding the player
    // ends the game state.
    EXPECT_FALSE(LevelHelper::IsInGame()) << "the arm is held but inactive";
    LevelHelper::ShowPlayer();
    EXPECT_TRUE(arm->IsActiveSelf() && crosshair->IsActiveSelf() && hud->IsActiveSelf());
    EXPECT_TRUE(LevelHelper::IsInGame());
    km::GameObject::Destroy(arm);
    // No frame is stepped after Destroy, so the answer has to change at once.
    EXPECT_FALSE(LevelHelper::IsInGame()) << "a destroyed arm counts as none";
    // Hiding must get past the dead arm handle and still reach the HUD.
    LevelHelper::HidPlayer();
    EXPECT_FALSE(hud->IsActiveSelf());
}

TEST_F(ShootRootTest, DistanceSignsComeEveryTwentyUnitsUpTo130) {
    struct Case {
        int km;
        std::vector<bool> present;
    };
    // Signs stand at 30, 50, 70, 90, 110 and 130. A distance of 100 covers the first four and 500
    // stops at all six, while 29 does not reach the first. The list has an entry for each distance
    // covered, and a null handle where no sign was loaded.
    for (const Case& c : {Case{29, {}}, Case{30, {true}}, Case{100, {true, true, false, false}},
                          Case{500, {true, true, false, false, false, false}}}) {
        SCOPED_TRACE(c.km);
        const auto signs = corvane::LevelBattleFieldLoader::LoadDistanceSigns(c.km);
        ASSERT_EQ(signs.size(), c.present.size());
        for (size_t i = 0; i < signs.size(); ++i)
            EXPECT_EQ(signs[i].Get() != nullptr, c.present[i]) << i;
        if (signs.size() >= 2) {
            EXPECT_EQ(signs[0].Get()->GetName(), "cmsdistancesign@30(Clone)");
            EXPECT_EQ(signs[1].Get()->GetName(), "cmsdistancesign@50(Clone)");
        }
    }
}

TEST_F(ShootRootTest, TheShootRootScreenLoadsAtOnceOrOnALaterFrame) {
    km::GameObject* now = corvane::LevelBattleFieldLoader::LoadUI();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->GetName(), "ShootRoot(Clone)");
    // Lines of the direct load must not count, since the check at the end wants exactly one
    // opening, that of the asynchronous load.
    trace.clear();
    corvane::LevelBattleFieldLoader::LoadUIAsync();
    // The call returns before the screen is there; the opening must fall within the five frames
    // stepped next.
    EXPECT_TRUE(Lines("ui").empty());
    Step(5);
    EXPECT_EQ(Lines("ui"), std::vector<std::string>{"ui open ShootRoot(Clone)"});
}

}  // namespace
}  // namespace battletest
