// The loading road of a battle on the built content: the weapon choice, the notifications around
// a scene field and a template field, a reload with everything held, the rig of weapon 81 and the
// assembly's variants by table row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/match/ShootMediator.h"
#include "battle/root/LevelHelper.h"
#include "battle/root/Shoot.h"
#include "battle/view/ShootView.h"
#include "data/progress/PlayerProxy.h"
#include "engine/core/Math.h"
#include "engine/res/Bundle.h"
#include "engine/scene/GameObject.h"
#include "frame/mvc/MediatorPlug.h"
#include "menu/LevelSelecter.h"
#include "modes/dungeon/DungonManager.h"
#include "services/ads/weaponoffer/AdWeaponInfo.h"
#include "shooting/aim/AimController.h"
#include "shooting/arm/ArmController.h"
#include "shooting/shooter/Shooter.h"
#include "src/battle/BattleFixture.h"
#include "ui/PrventMultipleCall.h"

namespace battletest {
namespace {

using SOM = StaticObjectManager;

// A field template for a level whose shape is loaded as a template.
constexpr const char* kFieldRoot = R"({"name": "%", "children": [{"name": "Ground"}]})";
// Puts `name` in place of the single '%' of the pattern. The pattern must keep that mark: without
// it `find` returns npos and `replace` throws. "Field_Harbor_02" gives a root of that name with
// one child, "Ground".
std::string FieldRoot(const std::string& name) {
    std::string s = kFieldRoot;
    s.replace(s.find('%'), 1, name);
    return s;
}

// Adds field templates and two lookups to the battle fixture. The lookups are static and read only
// the loader's handles and the scene lists, so they can be called at any point of a road; before a
// shooting scene exists RunningShooter answers null.
class LoadingRoadTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The resource path is the key the loader asks for, and the loaded field also bears it as
        // its name: the tests expect "UnPack/Field_Harbor_02", not the root name written in the
        // template.
        AddTemplate("UnPack/Field_Harbor_02", FieldRoot("Field_Harbor_02"));
        AddTemplate("UnPack/Field_Harbor_03", FieldRoot("Field_Harbor_03"));
    }
    // Follows the links from the held shooting scene to its Shoot component, from there to the
    // shooter object and its Shooter. A missing link gives null instead of a crash, so callers
    // assert the result before they use it.
    static Shooter* RunningShooter() {
        km::GameObject* scene = SOM::shootScene().Get();
        Shoot* shoot = scene ? scene->GetComponent<Shoot>() : nullptr;
        return shoot && shoot->mTranShooter.Get() ? shoot->mTranShooter.Get()->GetComponent<Shooter>()
                                                  : nullptr;
    }
    // Counts root objects of this exact name, in the open scenes and in the keep scene. An object
    // hung under a parent is not counted, which matters for a mounted weapon model.
    static int CountAlive(const std::string& name) {
        int n = 0;
        for (int i = 0; i < km::SceneManager::GetSceneCount(); ++i)
            for (km::GameObject* root : km::SceneManager::GetSceneAt(i)->GetRootObjects())
                if (root->GetName() == name) ++n;
        // The keep scene is walked separately because template and bundle fields are placed there;
        // it may be null, and then adds nothing.
        if (km::Scene* keep = km::SceneManager::GetKeepScene())
            for (km::GameObject* root : keep->GetRootObjects())
                if (root->GetName() == name) ++n;
        return n;
    }
};

// Runs the choice on a table of cases and checks two results for each: the weapon returned and the
// weapon left in use. They can differ, since a trial weapon is returned without becoming the one
// in use.
TEST_F(LoadingRoadTest, TheWeaponIsChosenByLevelOwnershipDungeonAndTrial) {
    corvane::Player& player = corvane::Player::instance();
    corvane::LevelDefine& rifleLevel = *Tables().GetLevelByID(1);
    // A copy, so that giving it another fitted weapon type leaves the table's row for level 1 as
    // it is.
    corvane::LevelDefine shotgunLevel = rifleLevel;
    shotgunLevel.fittedWeapon = 2;
    struct Case {
        const char* what;
        const corvane::LevelDefine* level;
        int inUse;  // set as the weapon in use first (-1: leave)
        bool dungeon;
        int trial;  // TEMP_WEAPON (-1: none)
        int chosen;
        int inUseAfter;  // the weapon in use of the level's type afterwards
    };
    // In the second row 82 is in use but not owned, so 81 is chosen and also becomes the weapon in
    // use. In the fifth row the trial weapon 83 wins the choice, yet 82 is still replaced by 81
    // underneath.
    const Case cases[] = {
        {"owned weapon in use", &rifleLevel, 81, false, -1, 81, 81},
        {"not owned on a rifle level", &rifleLevel, 82, false, -1, 81, 81},
        {"not owned on a shotgun level", &shotgunLevel, 62, false, -1, 61, 61},
        {"trial over an owned weapon", &rifleLevel, 81, false, 83, 83, 81},
        {"trial over a weapon not owned", &rifleLevel, 82, false, 83, 83, 81},
        {"dungeon weapon not owned", &rifleLevel, 81, true, -1, 81, 81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Checked again in each round: if 82 had become owned, the rows that rely on the fallback
        // to 81 would test something else.
        ASSERT_FALSE(player.IsWeaponOwn(82));
        player.SetWeaponInUse(c.inUse);
        DungonManager::Instance().IsDungon = c.dungeon;
        // A row without a trial deletes the key instead of storing -1, so the choice meets a truly
        // absent entry. The last check of the test shows that an absent key reads as -1.
        if (c.trial >= 0)
            km::Preferences::Instance().SetInt(AdWeaponInfo::kTempWeaponKey, c.trial);
        else
            km::Preferences::Instance().DeleteKey(AdWeaponInfo::kTempWeaponKey);
        EXPECT_EQ(SOM::ChooseWeapon(*c.level), c.chosen);
        // Read after ChooseWeapon because the call itself may change this value: on the shotgun
        // level 62 goes in and 61 is found afterwards.
        EXPECT_EQ(player.GetWeaponInUse(c.level->fittedWeapon), c.inUseAfter);
    }
    // The dungeon flag and the trial key live in shared singletons, so both are put back before
    // the test ends.
    DungonManager::Instance().IsDungon = false;
    km::Preferences::Instance().DeleteKey(AdWeaponInfo::kTempWeaponKey);
    EXPECT_EQ(AdWeaponInfo::GetTempWeapon(), -1);
}

// Neither starts a road; a game type that loads nothing reopens the level entry that asked for it.
TEST_F(LoadingRoadTest, OtherGameTypesAndMissingRowsStartNothing) {
    // entry() takes the guard and tells whether it was already taken. This first call takes it, so
    // the false answer after the load proves that the load gave it back.
    ASSERT_FALSE(PrventMultipleCall::entry());
    SOM::LoadBattleField(1, GameType::ActualCombat, true);
    EXPECT_FALSE(SOM::IsLoading());
    EXPECT_FALSE(PrventMultipleCall::entry());
    // The weapon report is sent even when nothing is loaded, and then carries weapon 0 because
    // none was chosen.
    EXPECT_EQ(Lines("analytics"), std::vector<std::string>{"analytics EVT_WEAPON_USE WEAPON_ID=0"});
    SOM::LoadBattleField(9999, GameType::TargetPractice, true);
    EXPECT_FALSE(SOM::IsLoading());
    // Two seconds of frames at 60 per second, so that a road starting late would still show up in
    // the listener.
    Step(120);
    EXPECT_TRUE(listener->seen.empty());
    // Both requests are logged and counted although neither starts a road. The middle number
    // differs with the game type: 1 for ActualCombat, 0 for TargetPractice.
    EXPECT_EQ(Lines("battle"), (std::vector<std::string>{"battle load 1 1 True", "battle load 9999 0 True"}));
    EXPECT_EQ(SOM::LoadRequests(), 2);
}

// Level 1's field is a scene: the scene loader reports the change itself, the road does not;
// progress stays 0 until the scene is there.
TEST_F(LoadingRoadTest, AReplayOnASceneFieldSendsItsNotificationsInOrder) {
    // Takes the guard as a level entry would. The check at the end finds it still taken, unlike
    // after a game type that loads nothing.
    ASSERT_FALSE(PrventMultipleCall::entry());
    SOM::LoadBattleField(1, GameType::TargetPractice, true);
    ASSERT_TRUE(SOM::IsLoading());
    ASSERT_TRUE(StepUntilLoaded());
    EXPECT_EQ(Lines("analytics"), std::vector<std::string>{"analytics EVT_WEAPON_USE WEAPON_ID=81"});
    const std::vector<std::string>& seen = listener->seen;
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(seen.front(), "loading mute in");
    // Counted from the end, because the number of progress lines before these three depends on how
    // many frames the scene needs.
    EXPECT_EQ(seen[seen.size() - 3], "sready");
    EXPECT_EQ(seen[seen.size() - 2], "loadpro 2.000000");
    EXPECT_EQ(seen.back(), "loading mute out");
    // Leaves out the last value, the 2 that marks the end of the road; what remains is the
    // progress reported while the field scene loaded.
    std::vector<float> fieldProgress(listener->progress.begin(), listener->progress.end() - 1);
    ASSERT_FALSE(fieldProgress.empty());
    for (float p : fieldProgress)
        EXPECT_EQ(p, 0.0f);
    EXPECT_EQ(km::SceneManager::GetActiveScene()->GetName(), "Bake_Military");
    ASSERT_NE(SOM::goField().Get(), nullptr);
    EXPECT_EQ(SOM::goField().Get()->GetName(), "GoField");
    // Exactly one change is expected. A second entry would mean that the road had reported the
    // scene as well as the scene loader.
    EXPECT_EQ(scenes->changes, std::vector<std::string>{"Empty>Bake_Military"});
    // A replay enters play at once: no carousel, the player shown.
    EXPECT_EQ(Lines("event"), (std::vector<std::string>{"event Blur", "event START"}));
    EXPECT_EQ(LevelSelecter::Current(), nullptr);
    EXPECT_TRUE(LevelHelper::IsInGame());
    EXPECT_EQ(CountLog("", km::LogLevel::Error), 0);
    EXPECT_TRUE(PrventMultipleCall::entry())
        << "a load that reaches its shooting scene leaves the guard to the view";
}

// Level 2's field is a template: its progress rises to 0.5 while it loads, 0.5 when it has
// arrived, 2 at the end; the road reports the (unchanged) scene once. Not a replay: no curtain
// at the start, the carousel over the field and the player hidden at the end.
TEST_F(LoadingRoadTest, ATemplateFieldReportsRisingProgressAndEndsUnderTheCarousel) {
    SOM::LoadBattleField(2, GameType::TargetPractice, false);
    ASSERT_TRUE(StepUntilLoaded());
    EXPECT_EQ(CountSeen("loading mute in"), 0);
    EXPECT_EQ(listener->seen.back(), "loading mute out");
    const std::vector<float>& p = listener->progress;
    ASSERT_GE(p.size(), 3u);
    EXPECT_EQ(p.back(), 2.0f);
    EXPECT_EQ(p[p.size() - 2], 0.5f) << "the arrival";
    // Stops before the last two entries, the arrival and the end. Written as `i + 2 < size` so
    // that the unsigned size cannot wrap below zero. With five values it checks 0, 1 and 2; index
    // 3 is the 0.5 and index 4 the 2.
    for (size_t i = 0; i + 2 < p.size(); ++i) {
        EXPECT_LE(p[i], 0.5f);
        if (i > 0) {
            EXPECT_GE(p[i], p[i - 1]) << "rising";
        }
    }
    km::GameObject* field = SOM::goField().Get();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetName(), "UnPack/Field_Harbor_02");
    // The keep scene holds the field apart from the active scene, which is why the change reported
    // next reads "Empty>Empty".
    EXPECT_EQ(field->GetScene(), km::SceneManager::GetKeepScene());
    EXPECT_EQ(scenes->changes, std::vector<std::string>{"Empty>Empty"});
    LevelSelecter* overlay = LevelSelecter::Current();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(overlay->mask.Get()->IsActiveSelf()) << "faded out";
    EXPECT_TRUE(overlay->btn_AdReward.Get()->interactable);
    EXPECT_TRUE(overlay->btn_WeaponShop.Get()->interactable);
    EXPECT_FALSE(overlay->btnStart.Get()->interactable)
        << "no battle parameters name level 2: not the carousel's";
    EXPECT_FALSE(LevelHelper::IsInGame());
    EXPECT_FALSE(LevelHelper::shootRootPanelCompared().Get()->IsActiveSelf());
    // Two lines on a first load; a reload with everything held gives one, as it does not fade the
    // carousel in.
    EXPECT_EQ(Lines("event"), (std::vector<std::string>{"event BlurOpen", "event BlurOpen"}));
}

// The older preload: the curtain's "in" at once, the field of the shape row after 1 s, and no
// carousel. The configuration proxy it could read is never there.
TEST_F(LoadingRoadTest, TheOlderPreloadFadesTheCurtainInAndLoadsTheShapesField) {
    EXPECT_EQ(SOM::Proxy<Qel::Data::PlayerProxy>(), nullptr);
    const corvane::FieldDataDefine* field = Tables().GetFieldDataByID(2);
    const corvane::FieldShapeDataDefine* shape = Tables().GetFieldShapeDataByID(field->FieldShapeID);
    km::GameObject* host = CoroutineProvider::Instance()->GetGameObject();
    const km::RoutineHandle h = km::Routines::Start(host, SOM::preLoadField(*field, *shape), "preLoadField");
    // Checked without a step in between: the routine runs up to its first wait inside Start, so
    // the curtain's "in" is already there.
    EXPECT_EQ(listener->seen, std::vector<std::string>{"loading mute in"});
    // One frame short of a second at 60 frames per second. A 60th step could already end the wait
    // and let the load begin.
    Step(59);
    EXPECT_EQ(listener->seen.size(), 1u) << "nothing during the first second";
    // Gives the load at most 30 more frames and stops early once the routine is done; the check
    // after the loop tells the two endings apart.
    for (int i = 0; i < 30 && km::Routines::IsRunning(h); ++i)
        Step();
    EXPECT_FALSE(km::Routines::IsRunning(h));
    km::GameObject* held = SOM::goField().Get();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetName(), "UnPack/Field_Harbor_02");
    EXPECT_EQ(held->GetScene(), km::SceneManager::GetKeepScene());
    // This routine ends at the field's arrival. The closing 2 and the curtain's "out" belong to
    // the full road, so neither may appear here.
    EXPECT_EQ(listener->seen.back(), "loadpro 0.500000");
    EXPECT_EQ(CountSeen("loading mute out"), 0);
    EXPECT_EQ(LevelSelecter::Current(), nullptr) << "no carousel";
}

// A field from a bundle "BG/<name>": "bundle@asset" names the one asset to load; without a single
// '@' no asset is named and the bundle's first asset is the field. A field placed before goes.
TEST_F(LoadingRoadTest, ABundleFieldIsTheNamedOrTheFirstAsset) {
    struct Case {
        const char* resource;
        const char* name;  // the name the bundle loader reports
        const char* mark;  // the child that tells the asset
    };
    km::Handle<km::GameObject> previous;
    // "yard@Dock" has one '@' and picks Dock, keeping the resource as its name. "yard" has none
    // and "yard@Dock@x" has two, so both take the first asset, Yard, and are named by the whole
    // bundle path.
    for (Case c : {Case{"yard@Dock", "yard@Dock", "DockMark"}, Case{"yard", "BG/yard", "YardMark"},
                   Case{"yard@Dock@x", "BG/yard@Dock@x", "YardMark"}}) {
        SCOPED_TRACE(c.resource);
        km::BundleContents contents;
        contents.name = c.resource;
        // Yard must stay first in the list, since the two cases without a named asset expect the
        // first one. Each asset gets a child named after it, "YardMark" or "DockMark", so the
        // loaded field can be told by its content.
        for (std::string asset : {"Yard", "Dock"})
            contents.assets.push_back({"Prefabs/" + asset + ".json", asset,
                                       R"({"type": "template", "root": {"name": ")" + asset +
                                           R"(", "children": [{"name": ")" + asset + R"(Mark"}]}})"});
        std::filesystem::create_directories(TempDir() / "BG");
        ASSERT_TRUE(km::Bundles::Write(
            Qel::Loader::ResLoaderMgr::getBasePath(std::string("BG/") + c.resource), contents));
        // A reference to the table's own row: the load reads its resource name and load method
        // from there, so both must be set before LoadBattleField.
        corvane::FieldShapeDataDefine& shape =
            *Tables().GetFieldShapeDataByID(Tables().GetFieldDataByID(2)->FieldShapeID);
        shape.ResourceName = c.resource;
        shape.LoadMethod = SOM::Bundle;
        // Empties the handle so that the road loads a field again instead of keeping the held one.
        // The object itself lives on until the new field replaces it, which `previous` watches.
        SOM::goField().Reset();
        listener->progress.clear();
        SOM::LoadBattleField(2, GameType::TargetPractice, true);
        ASSERT_TRUE(StepUntilLoaded());
        km::GameObject* field = SOM::goField().Get();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetName(), c.name);
        EXPECT_NE(field->GetTransform().Find(c.mark), nullptr);
        EXPECT_EQ(field->GetScene(), km::SceneManager::GetKeepScene());
        // A bundle field reports its arrival and the end, with no rising values before them. The
        // list was cleared for this round, so the match can be exact.
        EXPECT_EQ(listener->progress, (std::vector<float>{0.5f, 2.0f}));
        // In the first round `previous` is still an empty handle and the check passes by itself;
        // from the second round on it holds the field of the round before.
        EXPECT_EQ(previous.Get(), nullptr) << "the field placed before is destroyed";
        previous = SOM::goField();
    }
}

// A reload that keeps the held field and weapon loads only the shooting scene: the held objects
// stay the same, the previous shooting scene and HUD go, and the rig hangs in the new scene.
TEST_F(LoadingRoadTest, AReloadWithEverythingHeldPlacesOnlyANewShootingScene) {
    // Must come before the first load: the new HUD's match is looked up further down and is made
    // from this registration.
    MediatorPlug::Register<ShootMediator>(MediatorEnum::Shoot, ShootMediator::NAME);
    SOM::LoadBattleField(2, GameType::TargetPractice, false);
    ASSERT_TRUE(StepUntilLoaded());
    // Copies of the handles, taken before the reload. Comparing them with the loader's handles
    // afterwards shows that the very same objects are held, not equal new ones.
    const km::Handle<km::GameObject> held[] = {SOM::goField(), SOM::goBlankWeapon1(), SOM::goArm1(),
                                               SOM::goWeapon1(), SOM::goCrossHair1()};
    const km::Handle<km::GameObject> firstScene = SOM::shootScene();
    const km::Handle<km::GameObject> firstHud = LevelHelper::shootRootPanelCompared();
    // Both records are emptied here, so that the exact lists at the end describe the second load
    // alone.
    listener->seen.clear();
    trace.clear();

    SOM::LoadBattleField(2, GameType::TargetPractice, false);
    ASSERT_TRUE(StepUntilLoaded(10)) << "no waits but the shooting scene's";
    Step();
    EXPECT_EQ(held[0], SOM::goField());
    EXPECT_EQ(held[1], SOM::goBlankWeapon1());
    EXPECT_EQ(held[2], SOM::goArm1());
    EXPECT_EQ(held[3], SOM::goWeapon1());
    EXPECT_EQ(held[4], SOM::goCrossHair1());
    EXPECT_EQ(firstScene.Get(), nullptr);
    EXPECT_EQ(firstHud.Get(), nullptr);
    EXPECT_EQ(CountAlive("ShootScene(Clone)"), 1);
    EXPECT_EQ(CountAlive("ShootRootPanelCompared(Clone)"), 1);
    auto* match =
        dynamic_cast<ShootMediator*>(OrvexFacade::Instance().RetrieveMediator(ShootMediator::NAME).get());
    ASSERT_NE(match, nullptr) << "the new HUD's match";
    // The mediator must serve the new HUD's view; one still bound to the HUD of the first load
    // would point at a destroyed object.
    EXPECT_EQ(match->baseView.Get()->GetGameObject(), LevelHelper::shootRootPanelCompared().Get());
    km::GameObject* scene = SOM::shootScene().Get();
    ASSERT_NE(scene, nullptr);
    // The first shooting scene is gone by now, so the rig must have been moved out of it before it
    // was destroyed, or it would have gone with its parent.
    for (const auto& h : {SOM::goBlankWeapon1(), SOM::goArm1(), SOM::goWeapon1()})
        EXPECT_TRUE(h.Get()->GetTransform().IsChildOf(scene->GetTransform())) << h.Get()->GetName();
    // No "loading mute in", as this is not a replay, and no 0.5, as no field had to arrive.
    EXPECT_EQ(listener->seen, (std::vector<std::string>{"sready", "loadpro 2.000000", "loading mute out"}));
    EXPECT_EQ(Lines("event"), std::vector<std::string>{"event BlurOpen"}) << "no fade-in of the carousel";
}

// Another field replaces a template field: the previous one is destroyed.
TEST_F(LoadingRoadTest, AnotherFieldReplacesTheTemplateFieldHeldBefore) {
    SOM::LoadBattleField(2, GameType::TargetPractice, false);
    ASSERT_TRUE(StepUntilLoaded());
    // Taken before the handles are reset, so the test can still see what becomes of the old
    // field's object.
    const km::Handle<km::GameObject> first = SOM::goField();
    // Emptying all five handles makes the road load field and rig anew, in contrast to the reload
    // with everything held.
    for (km::Handle<km::GameObject>* h :
         {&SOM::goField(), &SOM::goBlankWeapon1(), &SOM::goArm1(), &SOM::goWeapon1(), &SOM::goCrossHair1()})
        h->Reset();
    SOM::LoadBattleField(3, GameType::TargetPractice, false);
    ASSERT_TRUE(StepUntilLoaded());
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(SOM::goField().Get()->GetName(), "UnPack/Field_Harbor_03");
    EXPECT_EQ(CountAlive("ShootScene(Clone)"), 1);
    EXPECT_EQ(CountAlive("ShootRootPanelCompared(Clone)"), 1);
}

// The rig of weapon 81 from the built content.
TEST_F(LoadingRoadTest, TheRigOfWeapon81IsAssembledInTheShootingScene) {
    // Checks the rig from the outside in: the blank weapon under the aim controller, the arm under
    // the blank weapon's arm view, the model on the arm's WeaponNode, and the arrow and effect
    // nodes inside the model.
    SOM::LoadBattleField(1, GameType::TargetPractice, true);
    ASSERT_TRUE(StepUntilLoaded());
    km::GameObject* blank = SOM::goBlankWeapon1().Get();
    km::GameObject* arm = SOM::goArm1().Get();
    km::GameObject* model = SOM::goWeapon1().Get();
    km::GameObject* crosshair = SOM::goCrossHair1().Get();
    ASSERT_TRUE(blank && arm && model && crosshair);
    EXPECT_EQ(blank->GetName(), "Weapon_Rifle_81");
    EXPECT_EQ(arm->GetName(), "Arm_Rifle");
    EXPECT_EQ(model->GetName(), "Model_Rifle_81");
    EXPECT_EQ(crosshair->GetName(), "Crosshair_Rifle");

    Shooter* shooter = RunningShooter();
    ASSERT_NE(shooter, nullptr);
    ASSERT_NE(shooter->aimCtrl.Get(), nullptr);
    EXPECT_EQ(blank->GetTransform().GetParent(), &shooter->aimCtrl.Get()->GetGameObject()->GetTransform());
    const glm::vec3 pos = blank->GetTransform().GetLocalPosition();
    EXPECT_NEAR(pos.x, 0.12f, 1e-6f);
    EXPECT_NEAR(pos.y, -0.18f, 1e-6f);
    EXPECT_NEAR(pos.z, 0.35f, 1e-6f);
    EXPECT_EQ(blank->GetTransform().GetLocalScale(), glm::vec3(5.0f));
    // The half turn comes from the weapon row's rotation; with an empty rotation the yaw stays 0,
    // as the row variants below show.
    EXPECT_NEAR(km::math::EulerAngles(blank->GetTransform().GetLocalRotation()).y, 180.0f, 1e-3f);

    ArmController* armCtrl = blank->GetComponent<ArmController>();
    ASSERT_NE(armCtrl, nullptr);
    // The link is kept on both sides, shooter to arm controller and back, so code that replaces
    // the rig has to set both.
    EXPECT_EQ(shooter->armCtrl.Get(), armCtrl);
    EXPECT_EQ(armCtrl->mShooter.Get(), shooter);
    BaseArmView* view = armCtrl->armView.Get();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(arm->GetTransform().GetParent(), &view->GetGameObject()->GetTransform());
    // The arm view animates two separate objects, so it must get the animator of the loaded arm
    // and that of the loaded model.
    EXPECT_EQ(view->armAnimator.Get(), arm->GetComponent<km::Animator>());
    EXPECT_EQ(view->gunAnimator.Get(), model->GetComponent<km::Animator>());
    ASSERT_NE(view->armAnimator.Get(), nullptr);
    ASSERT_NE(view->gunAnimator.Get(), nullptr);
    EXPECT_EQ(model->GetTransform().GetParent()->GetGameObject()->GetName(), "WeaponNode");
    EXPECT_TRUE(model->GetTransform().IsChildOf(arm->GetTransform()));
    // With a mounted model the arrows start from its "Muzzle" alone; the arm's knife nodes serve
    // when the weapon has no model row.
    ASSERT_EQ(shooter->arrowParentList.size(), 1u);
    ASSERT_NE(shooter->arrowParentList[0].Get(), nullptr);
    EXPECT_EQ(shooter->arrowParentList[0].Get()->GetName(), "Muzzle");
    EXPECT_TRUE(shooter->arrowParentList[0].Get()->GetTransform().IsChildOf(model->GetTransform()));
    ASSERT_NE(armCtrl->muzzleEffectPos.Get(), nullptr);
    EXPECT_EQ(armCtrl->muzzleEffectPos.Get()->GetName(), "muzzleEffectPos");
    EXPECT_TRUE(armCtrl->muzzleEffectPos.Get()->GetTransform().IsChildOf(model->GetTransform()));
    ShootView* hud = LevelHelper::shootRootPanelCompared().Get()->GetComponent<ShootView>();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->mTransShooter.Get(), shooter->GetGameObject());
}

// Variants of the table rows: where the weapon model and the arrows go.
struct RigCase {
    const char* what;
    int weaponResID;                      // weapon 81's
    std::string attachNode;               // arm 1's weaponAttachNode
    std::vector<std::string> knifeNodes;  // arm 1's knifeAttachNode
    std::vector<float> rotate;            // weapon 81's weaponRotate
    std::vector<float> mountPos;          // weapon-resource row 7's
    bool modelHeld, modelMounted;
    std::vector<std::string> arrowNodes;  // "" for an empty entry
    glm::vec3 nodePos;                    // WeaponNode's local position
    float yaw;                            // the blank weapon's
};
// GoogleTest finds this by argument lookup and prints the case's text in its reports instead of
// the raw bytes of the struct.
void PrintTo(const RigCase& c, std::ostream* os) {
    *os << c.what;
}

// Takes WithParamInterface rather than TestWithParam, because LoadingRoadTest already brings the
// test base class and a second one would be ambiguous.
class RigRowsTest : public LoadingRoadTest, public ::testing::WithParamInterface<RigCase> {};

TEST_P(RigRowsTest, TheRowsDecideWhatIsMountedAndWhere) {
    const RigCase& c = GetParam();
    // References to the tables' own rows: the edits have to be made before LoadBattleField, which
    // assembles the rig from them.
    corvane::WeaponDefine& weapon = *Tables().GetWeaponByid(81);
    weapon.weaponResID = c.weaponResID;
    weapon.weaponRotate = c.rotate;
    corvane::ArmDefine& arm = *Tables().GetArmByID(1);
    arm.weaponAttachNode = c.attachNode;
    arm.knifeAttachNode = c.knifeNodes;
    Tables().GetWeaponResByid(7)->weaponMountPos = c.mountPos;
    SOM::LoadBattleField(1, GameType::TargetPractice, true);
    ASSERT_TRUE(StepUntilLoaded());
    EXPECT_EQ(listener->seen.back(), "loading mute out");
    km::GameObject* model = SOM::goWeapon1().Get();
    EXPECT_EQ(model != nullptr, c.modelHeld);
    // CountAlive sees root objects only, so a mounted model is added by hand. Mounted gives 0 + 1,
    // loaded but unmounted 1 + 0, no model row 0 + 0. A stray second copy at the root would make
    // it 2.
    EXPECT_EQ(CountAlive("Model_Rifle_81") + (model && model->GetTransform().GetParent() ? 1 : 0),
              c.modelHeld ? 1 : 0)
        << "a model is loaded only with a weapon-resource row";
    if (model) {
        EXPECT_EQ(model->GetTransform().IsChildOf(SOM::goArm1().Get()->GetTransform()), c.modelMounted);
    }
    Shooter* shooter = RunningShooter();
    ASSERT_NE(shooter, nullptr);
    // An empty handle is kept as "" so that order and length are compared too: knife nodes
    // "WeaponNode" and "Lost" give "WeaponNode" and "", as the arm has no node "Lost".
    std::vector<std::string> nodes;
    for (const auto& h : shooter->arrowParentList)
        nodes.push_back(h.Get() ? h.Get()->GetName() : "");
    EXPECT_EQ(nodes, c.arrowNodes);
    // The mount position moves the arm's node and not the model itself, so it is read here. A
    // position of two values is ignored as a whole and leaves the node at zero.
    km::Transform* node = SOM::goArm1().Get()->GetTransform().Find("WeaponNode");
    ASSERT_NE(node, nullptr);
    EXPECT_NEAR(glm::distance(node->GetLocalPosition(), c.nodePos), 0.0f, 1e-6f);
    const float yaw = km::math::EulerAngles(SOM::goBlankWeapon1().Get()->GetTransform().GetLocalRotation()).y;
    EXPECT_NEAR(yaw, c.yaw, 1e-3f);
}

// The second row shows that a model without an attach node is loaded but gives no arrow node: its
// Muzzle counts only once the model is mounted. The third shows that an empty rotation means yaw
// 0, while the position is applied.
INSTANTIATE_TEST_SUITE_P(Rows, RigRowsTest,
                         ::testing::Values(RigCase{"no weapon-resource row: the arm's knife nodes",
                                                   0,
                                                   "WeaponNode",
                                                   {"WeaponNode", "Lost"},
                                                   {0, 180, 0},
                                                   {0, 0, 0},
                                                   false,
                                                   false,
                                                   {"WeaponNode", ""},
                                                   glm::vec3(0),
                                                   180},
                                           RigCase{"no attach node: loaded, not mounted, no arrow nodes",
                                                   7,
                                                   "",
                                                   {},
                                                   {0, 180, 0},
                                                   {0, 0, 0},
                                                   true,
                                                   false,
                                                   {},
                                                   glm::vec3(0),
                                                   180},
                                           RigCase{"no rotation, a mount position",
                                                   7,
                                                   "WeaponNode",
                                                   {},
                                                   {},
                                                   {0.1f, 0.2f, 0.3f},
                                                   true,
                                                   true,
                                                   {"Muzzle"},
                                                   glm::vec3(0.1f, 0.2f, 0.3f),
                                                   0},
                                           RigCase{"a mount position of two values",
                                                   7,
                                                   "WeaponNode",
                                                   {},
                                                   {0, 180, 0},
                                                   {0.1f, 0.2f},
                                                   true,
                                                   true,
                                                   {"Muzzle"},
                                                   glm::vec3(0),
                                                   180}));

// An arm row naming a node its template lacks: one error line, the model stays unmounted.
TEST_F(LoadingRoadTest, AMissingAttachNodeLeavesTheModelUnmounted) {
    // A name that is not found, unlike the empty name in the variants above. The road must still
    // run to its end, with the model held but outside the arm.
    Tables().GetArmByID(1)->weaponAttachNode = "NoSuchNode";
    SOM::LoadBattleField(1, GameType::TargetPractice, true);
    ASSERT_TRUE(StepUntilLoaded());
    EXPECT_EQ(CountLog("AttachWeapon: Arm_Rifle has no node NoSuchNode", km::LogLevel::Error), 1);
    EXPECT_FALSE(SOM::goWeapon1().Get()->GetTransform().IsChildOf(SOM::goArm1().Get()->GetTransform()));
    EXPECT_EQ(listener->seen.back(), "loading mute out");
}
}  // namespace
}  // namespace battletest
