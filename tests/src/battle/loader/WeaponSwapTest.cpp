// The in-battle weapon swap in a running shooting scene: which parts are replaced, the re-armed
// arrow pool and battle player, the guard against a second swap, and a part that never arrives.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battle/root/Shoot.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "shooting/aim/AimController.h"
#include "shooting/arm/ArmController.h"
#include "shooting/hud/DynamicWeaponItem.h"
#include "shooting/hud/MagazineClipController.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/projectile/ArrowManager.h"
#include "shooting/shooter/Shooter.h"
#include "shooting/tuning/GamePredata.h"
#include "src/battle/BattleFixture.h"
#include "ui/UIManager.h"

namespace battletest {
namespace {

using SOM = StaticObjectManager;

class WeaponSwapTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Rifle 31 shares rifle 81's arm and crosshair; its blank weapon gets a rig here.
        AddTemplate("Prefabs/Weapon_Rifle_31", R"({"name": "Weapon_Rifle_31",
            "components": [{"type": "ArmController", "fields": {"armView": {"ref": "ArmView"}}}],
            "children": [{"name": "ArmView", "components": [{"type": "BaseArmView"}]}]})");
        SOM::LoadBattleField(1, GameType::TargetPractice, true);
        ASSERT_TRUE(StepUntilLoaded());
        Shoot* shoot = SOM::shootScene().Get()->GetComponent<Shoot>();
        shooter = shoot->mTranShooter.Get()->GetComponent<Shooter>();
        player = std::make_shared<PlayerInfo>();
        player->initedArrowCnt = 10;
        player->curArrow = 3;
        shooter->mCurPlayer(player);
        host = km::GameObject::Create("SwapHost");
    }

    // Starts a swap; the callback's answer lands in `answer`.
    void Swap(int weaponId, bool reward = false) {
        answer.reset();
        km::Routines::Start(host, SOM::SwapWeaponNew(weaponId, reward, [this](bool ok) { answer = ok; }),
                            "swap");
    }
    // Starts the older swap of a whole rig template.
    void OldSwap(int weaponId, bool reward = false) {
        answer.reset();
        km::Routines::Start(host, SOM::SwapWeapon(weaponId, reward, [this](bool ok) { answer = ok; }),
                            "oldswap");
    }
    bool StepUntilAnswered(int limit = 60) {
        for (int i = 0; i < limit && !answer; ++i)
            Step();
        return answer.has_value();
    }

    Shooter* shooter = nullptr;
    std::shared_ptr<PlayerInfo> player;
    km::GameObject* host = nullptr;
    std::optional<bool> answer;
};

TEST_F(WeaponSwapTest, TheWeaponAlreadyHeldIsReattachedInTheSameFrame) {
    const km::Handle<km::GameObject> held[] = {SOM::goBlankWeapon1(), SOM::goArm1(), SOM::goWeapon1(),
                                               SOM::goCrossHair1()};
    ArrowManager::clearInstance();
    Swap(81);
    ASSERT_EQ(answer, std::optional<bool>(true));
    EXPECT_FALSE(SOM::isSwaping());
    EXPECT_EQ(held[0], SOM::goBlankWeapon1());
    EXPECT_EQ(held[1], SOM::goArm1());
    EXPECT_EQ(held[2], SOM::goWeapon1());
    EXPECT_EQ(held[3], SOM::goCrossHair1());
    for (const auto& h : held)
        EXPECT_NE(h.Get(), nullptr);
    ASSERT_TRUE(ArrowManager::HasInstance());
    EXPECT_EQ(ArrowManager::current()->requestedCount(), 7) << "3 shots spent of 10";
    EXPECT_EQ(ArrowManager::current()->arrowID(), Tables().GetWeaponByid(81)->baseArrowID);
    EXPECT_EQ(player->weapon(), Tables().GetWeaponByid(81));
    EXPECT_EQ(shooter->armCtrl.Get(), SOM::goBlankWeapon1().Get()->GetComponent<ArmController>());
}

// Rifle 31 shares the arm and crosshair: only its blank weapon and model are replaced, and the
// kept arm carries the new model.
TEST_F(WeaponSwapTest, OnlyThePartsThatDifferAreReplaced) {
    const km::Handle<km::GameObject> blank = SOM::goBlankWeapon1(), arm = SOM::goArm1(),
                                     model = SOM::goWeapon1(), crosshair = SOM::goCrossHair1();
    Swap(31);
    EXPECT_FALSE(answer.has_value());
    EXPECT_TRUE(SOM::isSwaping());
    EXPECT_EQ(blank.Get(), nullptr) << "destroyed at once";
    EXPECT_EQ(model.Get(), nullptr);
    ASSERT_TRUE(StepUntilAnswered());
    EXPECT_TRUE(*answer);
    EXPECT_EQ(SOM::goArm1(), arm);
    EXPECT_EQ(SOM::goCrossHair1(), crosshair);
    ASSERT_NE(arm.Get(), nullptr);
    EXPECT_EQ(SOM::goBlankWeapon1().Get()->GetName(), "Weapon_Rifle_31");
    km::GameObject* newModel = SOM::goWeapon1().Get();
    ASSERT_NE(newModel, nullptr);
    EXPECT_EQ(newModel->GetName(), "Model_Rifle_31");
    EXPECT_EQ(newModel->GetTransform().GetParent()->GetGameObject()->GetName(), "WeaponNode");
    EXPECT_TRUE(arm.Get()->GetTransform().IsChildOf(SOM::goBlankWeapon1().Get()->GetTransform()));
    EXPECT_EQ(player->weapon(), Tables().GetWeaponByid(31));
}

// Without a weapon-resource row the held model is neither replaced nor waited for; the arrows
// move to the arm's knife nodes.
TEST_F(WeaponSwapTest, AWeaponWithoutAModelLeavesTheHeldModelAlone) {
    Tables().GetWeaponByid(31)->weaponResID = 0;
    Tables().GetArmByID(1)->knifeAttachNode = {"WeaponNode"};
    const km::Handle<km::GameObject> model = SOM::goWeapon1();
    Swap(31);
    ASSERT_TRUE(StepUntilAnswered());
    EXPECT_TRUE(*answer);
    EXPECT_EQ(SOM::goWeapon1(), model);
    EXPECT_NE(model.Get(), nullptr);
    ASSERT_EQ(shooter->arrowParentList.size(), 1u);
    EXPECT_EQ(shooter->arrowParentList[0].Get()->GetName(), "WeaponNode");
    EXPECT_TRUE(
        shooter->arrowParentList[0].Get()->GetTransform().IsChildOf(SOM::goArm1().Get()->GetTransform()));
}

// A reward weapon arrives with a full clip (a shotgun otherwise keeps the clip it had).
TEST_F(WeaponSwapTest, ARewardWeaponArrivesWithAFullClip) {
    SOM::shootScene().Get()->AddComponent<MagazineClipController>()->OnInit(nullptr, WeaponType::Riflt,
                                                                            player);
    for (bool reward : {false, true}) {
        SCOPED_TRACE(reward ? "reward" : "not a reward");
        player->bulletsInClip = 0;
        Swap(61, reward);
        ASSERT_TRUE(StepUntilAnswered());
        EXPECT_TRUE(*answer);
        const int capacity = Tables().GetWeaponByid(61)->clipCapcity;
        EXPECT_EQ(player->bulletsInClip, reward ? capacity : 0);
    }
}

// One swap at a time: a second one is refused at once, silently; a part that never arrives ends
// the swap after 10 s and frees the guard.
TEST_F(WeaponSwapTest, ASecondSwapIsRefusedAndAMissingPartEndsTheSwap) {
    RemoveResource("Prefabs/Arm/Arm_Shotgun");
    Swap(61);
    ASSERT_TRUE(SOM::isSwaping());
    std::optional<bool> second;
    km::Routines::Start(host, SOM::SwapWeaponNew(81, false, [&](bool ok) { second = ok; }), "swap2");
    EXPECT_EQ(second, std::optional<bool>(false));
    EXPECT_EQ(CountLog("SwapWeaponNew"), 0);
    Step(590);
    EXPECT_FALSE(answer.has_value());
    ASSERT_TRUE(StepUntilAnswered(30));
    EXPECT_FALSE(*answer);
    EXPECT_FALSE(SOM::isSwaping());
    EXPECT_EQ(
        CountLog("SwapWeaponNew: Prefabs/Arm/Arm_Shotgun did not arrive within 10 s", km::LogLevel::Error),
        1);
    Swap(81);
    ASSERT_TRUE(StepUntilAnswered());
    EXPECT_TRUE(*answer) << "the guard was released";
    EXPECT_EQ(SOM::goArm1().Get()->GetName(), "Arm_Rifle");
}

// A swap started from a swap's callback keeps the guard until it answers itself.
TEST_F(WeaponSwapTest, ASwapStartedFromTheCallbackKeepsTheGuard) {
    std::optional<bool> second;
    km::Routines::Start(
        host,
        SOM::SwapWeaponNew(81, false,
                           [&](bool) {
                               km::Routines::Start(
                                   host, SOM::SwapWeaponNew(61, false, [&](bool ok) { second = ok; }),
                                   "swap2");
                           }),
        "swap1");
    EXPECT_TRUE(SOM::isSwaping()) << "the second swap waits for its parts";
    for (int i = 0; i < 60 && !second; ++i)
        Step();
    EXPECT_EQ(second, std::optional<bool>(true));
    EXPECT_FALSE(SOM::isSwaping());
}

// A swap whose routine is stopped with its host frees the guard too.
TEST_F(WeaponSwapTest, AStoppedSwapFreesTheGuard) {
    Swap(61);
    ASSERT_TRUE(SOM::isSwaping());
    km::GameObject::Destroy(host);
    Step();
    EXPECT_FALSE(SOM::isSwaping());
    EXPECT_FALSE(answer.has_value());
}

// safeReuse: the arrows on the held model go, and so does the arrow pool.
TEST_F(WeaponSwapTest, SafeReuseDestroysTheArrowsOnTheModel) {
    km::GameObject* muzzle = SOM::goWeapon1().Get()->GetTransform().Find("Muzzle")->GetGameObject();
    km::GameObject* arrow = km::GameObject::Create("Arrow");
    arrow->GetTransform().SetParent(&muzzle->GetTransform(), false);
    km::GameObject* inner = km::GameObject::Create("Arrow");
    inner->GetTransform().SetParent(&arrow->GetTransform(), false);
    ArrowManager::getInstance(1, 1);
    SOM::safeReuse();
    EXPECT_FALSE(ArrowManager::HasInstance());
    EXPECT_EQ(arrow->GetHandle().Get(), nullptr);
    EXPECT_NE(muzzle->GetHandle().Get(), nullptr);
    SOM::goWeapon1().Reset();
    ArrowManager::getInstance(1, 1);
    SOM::safeReuse();
    EXPECT_FALSE(ArrowManager::HasInstance()) << "also without a held model";
}

// The older swap: the running rig slides down and goes, the new rig template slides up under the
// aim controller and takes the shooter; the held parts are left as they are.
TEST_F(WeaponSwapTest, TheOlderSwapSlidesTheWholeRigOutAndTheNewOneIn) {
    km::GameObject* old = SOM::goBlankWeapon1().Get();
    const km::Handle<km::GameObject> crosshair = SOM::goCrossHair1();
    const float oldY = old->GetTransform().GetPosition().y;
    OldSwap(61);
    EXPECT_TRUE(SOM::isSwaping());
    Step(9);
    ASSERT_NE(old->GetHandle().Get(), nullptr);
    EXPECT_LT(old->GetTransform().GetPosition().y, oldY) << "sliding down";
    ASSERT_TRUE(StepUntilAnswered());
    EXPECT_TRUE(*answer);
    EXPECT_FALSE(SOM::isSwaping());
    EXPECT_EQ(SOM::goBlankWeapon1().Get(), nullptr) << "the old rig went with its arm and model";
    EXPECT_EQ(SOM::goCrossHair1(), crosshair);

    ArmController* arm = shooter->armCtrl.Get();
    ASSERT_NE(arm, nullptr);
    km::GameObject* rig = arm->GetGameObject();
    EXPECT_EQ(rig->GetName(), "Weapon_Shotgun_61(Clone)");
    EXPECT_EQ(arm->mShooter.Get(), shooter);
    EXPECT_EQ(rig->GetTransform().GetParent(), &shooter->aimCtrl.Get()->GetGameObject()->GetTransform());
    EXPECT_EQ(rig->GetTransform().GetLocalScale(), glm::vec3(5.0f));
    EXPECT_LT(rig->GetTransform().GetPosition().y, SOM::kSlideHeight + 0.2f) << "starts from below";
    Step(20);
    const glm::vec3 place = rig->GetTransform().GetLocalPosition();
    EXPECT_NEAR(glm::distance(place, glm::vec3(0.0f, -8.5f, 1.6f)), 0.0f, 1e-3f) << "slid up to its place";
    EXPECT_EQ(player->weapon(), Tables().GetWeaponByid(61));
}

// The crosshair placement follows the eye camera: the 80-degree set at exactly 80, else the
// 50-degree one.
TEST_F(WeaponSwapTest, TheOlderSwapPlacesTheCrosshairByTheEyeCamerasView) {
    AddTemplate("Prefabs/Weapon_Rifle_31", R"({"name": "Weapon_Rifle_31",
        "components": [{"type": "ArmController", "fields": {"armView": {"ref": "ArmView"},
            "crosshairPosition80": [0, 1, 0], "crosshairScale80": [2, 2, 2],
            "crosshairPosition50": [0, 3, 0], "crosshairScale50": [4, 4, 4],
            "crosshairRotation": [0, 90, 0]}}],
        "children": [{"name": "ArmView", "components": [{"type": "BaseArmView"}]}]})");
    const struct {
        float fov;
        glm::vec3 position, scale;
    } cases[] = {{80.0f, {0, 1, 0}, {2, 2, 2}}, {50.0f, {0, 3, 0}, {4, 4, 4}}, {79.5f, {0, 3, 0}, {4, 4, 4}}};
    // The crosshair as the shooter mounts it at match set-up: under the aim controller.
    km::GameObject* cross = SOM::goCrossHair1().Get();
    cross->GetTransform().SetParent(&shooter->aimCtrl.Get()->GetGameObject()->GetTransform(), false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fov);
        shooter->eyeCamera.Get()->fieldOfView = c.fov;
        OldSwap(31);
        ASSERT_TRUE(StepUntilAnswered());
        EXPECT_TRUE(*answer);
        const TransformCross& placed = GamePredata::Instance().CrosshairTrans;
        EXPECT_EQ(placed.position, c.position);
        EXPECT_EQ(placed.scale, c.scale);
        EXPECT_EQ(placed.rotation, glm::vec3(0, 90, 0));
        EXPECT_EQ(cross->GetTransform().GetLocalPosition(), c.position)
            << "the crosshair under the aim controller takes it";
    }
}

// Refused while a swap runs; a template that never arrives, or a weapon without a row, ends the
// swap with one error line and frees the guard.
TEST_F(WeaponSwapTest, TheOlderSwapIsRefusedDuringASwapAndEndsWhenItsTemplateIsMissing) {
    RemoveResource("Prefabs/Weapon_Shotgun_61");
    OldSwap(61);
    ASSERT_TRUE(SOM::isSwaping());
    std::optional<bool> second;
    km::Routines::Start(host, SOM::SwapWeapon(81, false, [&](bool ok) { second = ok; }), "oldswap2");
    EXPECT_EQ(second, std::optional<bool>(false));
    Step(590);
    EXPECT_FALSE(answer.has_value());
    ASSERT_TRUE(StepUntilAnswered(30));
    EXPECT_FALSE(*answer);
    EXPECT_FALSE(SOM::isSwaping());
    EXPECT_EQ(
        CountLog("SwapWeapon: Prefabs/Weapon_Shotgun_61 did not arrive within 10 s", km::LogLevel::Error), 1);
    EXPECT_EQ(shooter->armCtrl.Get(), nullptr) << "the old rig slid out and went";

    ClearLog();
    OldSwap(12345);
    EXPECT_EQ(answer, std::optional<bool>(false)) << "no row: at once";
    EXPECT_FALSE(SOM::isSwaping());
    EXPECT_EQ(CountLog("SwapWeapon: weapon 12345 has no rig template", km::LogLevel::Error), 1);
    OldSwap(81);
    ASSERT_TRUE(StepUntilAnswered());
    EXPECT_TRUE(*answer) << "the guard was released";
}

// A weapon-bar swap the loader carries out. A trial weapon (not owned) stores the weapon it
// replaces as the armed one, when none is stored yet, and clears the level's lottery result;
// the mask hides in every case.
TEST_F(WeaponSwapTest, ASuccessfulWeaponBarSwapToATrialWeaponStoresTheArmedWeaponOnce) {
    struct Case {
        const char* what;
        bool owned;
        int armedBefore;
        int armedAfter;
        bool lotteryKept;
    };
    // The owned row comes last: the record keeps the weapon owned.
    const Case cases[] = {
        {"trial, nothing armed", false, 0, 81, false},
        {"trial, a weapon armed already", false, 84, 84, true},
        {"owned", true, 0, 0, true},
    };
    corvane::Player& record = corvane::Player::instance();
    ASSERT_FALSE(record.IsWeaponOwn(31));
    // The battle's parameters name level 1, whose lottery result is cleared.
    QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>()->create(
        1, 100, 100, 100, 1, Hand::RightHand, GameMode::Play, GameType::TargetPractice, 0);
    km::GameObject* obj = km::GameObject::Create("Item");
    auto* item = obj->AddComponent<DynamicWeaponItem>();
    for (const char* name : {"Mask", "Selected"}) {
        km::GameObject* child = km::GameObject::Create(name);
        child->GetTransform().SetParent(&obj->GetTransform(), false);
        (name[0] == 'M' ? item->mask : item->selectedImg) =
            child->AddComponent<km::Image>()->GetHandleAs<km::Image>();
    }
    item->weaponId = 31;
    item->mWeapon = Tables().GetWeaponByid(31);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.owned) record.SetWeaponOwn(31);
        record.SetWeaponInUse(81);
        UIManager::CurrUseWeapon(c.armedBefore);
        km::Preferences::Instance().SetString("1REWARD", "31");
        item->OnComplete();
        if (SOM::isSwaping()) {
            EXPECT_TRUE(item->mask->GetGameObject()->IsActiveSelf()) << "busy meanwhile";
        }
        for (int i = 0; i < 60 && SOM::isSwaping(); ++i)
            Step();
        ASSERT_FALSE(SOM::isSwaping());
        EXPECT_EQ(player->weapon(), Tables().GetWeaponByid(31));
        EXPECT_EQ(record.GetWeaponInUse(0), 31);
        EXPECT_EQ(UIManager::CurrUseWeapon(), c.armedAfter);
        EXPECT_EQ(km::Preferences::Instance().HasKey("1REWARD"), c.lotteryKept);
        EXPECT_FALSE(item->mask->GetGameObject()->IsActiveSelf());
        EXPECT_TRUE(item->selectedImg->GetGameObject()->IsActiveSelf());
    }
}

}  // namespace
}  // namespace battletest
