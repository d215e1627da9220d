// The arm controller: what a new arm publishes to the tuning, the muzzle-effect caches (shared
// templates, instances found by name, an instance gone with its scene), the crosshair placement,
// the legacy clip rig, the reset's sounds, the gun parts and the modifiers' clamps.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "battle/StaticObjectManager.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Template.h"
#include "engine/events/Messenger.h"
#include "engine/loop/FrameLoop.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/sound/SoundController.h"
#include "shooting/arm/ArmController.h"
#include "shooting/arm/views/ArmView.h"
#include "shooting/arm/views/KnifeArmView.h"
#include "shooting/arm/views/NewModelArmView.h"
#include "shooting/record/ShootData.h"
#include "shooting/tuning/GamePredata.h"
#include "src/frame/FrameFixture.h"

namespace armtest {
namespace {

using SOM = StaticObjectManager;

// The legacy rig's weapon and arm animators: "Reload" and "Idle" with "IsReloading".
constexpr const char* kNewModel = R"({"name": "NewModel",
  "parameters": [{"name": "IsReloading", "type": "bool"}], "defaultState": "Idle",
  "states": [{"name": "Idle", "clip": "idle", "loop": true}, {"name": "Reload", "clip": "reload", "length": 0.5}],
  "transitions": []})";

// Runs arms against the shared state they write to: the GamePredata singleton, the static effect
// caches, the sound controller, the messenger and the log. MakeArm builds an arm on an inactive
// object so that its fields are in place when it wakes, and the other helpers supply views, effect
// templates, sound sources and clips. Effects and gun parts come from the built content, while
// clips, sounds and animator controllers are small JSON texts whose lengths the tests count in
// frames.
class ArmControllerTest : public frametest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        km::Resources::SetRoot(std::filesystem::path(KM_SOURCE_DIR) / "content" / "resources");
    }
    // One step is a sixtieth of a second, so a 0.3 s clip takes 18 frames and a 0.5 s state takes
    // 30.
    static void Frames(int n = 1) { km::FrameLoop::Step(n, 1.0 / 60.0); }

    // An arm whose fields `setUp` fills before it wakes.
    static ArmController* MakeArm(const std::function<void(ArmController&, km::GameObject&)>& setUp = {}) {
        km::GameObject* obj = km::GameObject::Create("Arm");
        // The object has to be inactive before AddComponent, or the arm would wake with default
        // fields and publish those before setUp could change them.
        obj->SetActive(false);
        ArmController* arm = obj->AddComponent<ArmController>();
        if (setUp) setUp(*arm, *obj);
        // Activation wakes the arm, so what it does on waking has already happened when MakeArm
        // returns.
        obj->SetActive(true);
        return arm;
    }
    template <class View>
    static View* AddView(ArmController& arm, km::GameObject& obj) {
        km::GameObject* child = km::GameObject::Create("ArmView");
        // The view hangs under the arm's object, which is still inactive during setUp, so it
        // becomes active together with the arm and not before it.
        child->GetTransform().SetParent(&obj.GetTransform(), false);
        View* v = child->AddComponent<View>();
        // The arm holds its view through a handle to the base class, so the same field takes any
        // of the views. The template keyword is needed because the type of v depends on View.
        arm.armView = v->template GetHandleAs<BaseArmView>();
        return v;
    }
    static km::TemplateRef Effect(const std::string& name) {
        return std::dynamic_pointer_cast<const km::Template>(Qel::Loader::ResLoaderMgr::Instance().Load(
            "Prefabs/Effect/" + name, "", Qel::Loader::ResCacheMode::Template));
    }
    static km::AudioSource* Source(km::GameObject& parent, const std::string& name) {
        km::GameObject* obj = km::GameObject::Create(name);
        obj->GetTransform().SetParent(&parent.GetTransform(), false);
        auto* src = obj->AddComponent<km::AudioSource>();
        // With play on awake off, a source is heard only after the test or the arm starts it. The
        // 1 s clip is long enough to be still playing when a test looks.
        src->SetPlayOnAwake(false);
        src->SetClip(km::AudioClip::FromJsonText(R"({"length": 1})", name));
        return src;
    }
    static km::ClipRef Clip(const std::string& name, float length) {
        // std::to_string writes six decimals, so 0.6 becomes 0.600000, which JSON reads as a plain
        // number.
        return km::AnimationClip::FromJsonText(R"({"length": )" + std::to_string(length) + "}", name);
    }
};

// ---- creation ----

TEST_F(ArmControllerTest, ANewArmPublishesItsNineValuesAndLeavesTheRestOfTheTuningAlone) {
    GamePredata& g = GamePredata::Instance();
    // The tuning is a singleton, so it is filled beforehand with known values. Those the arm
    // should overwrite differ from the arm's own, such as a field of view of 60 against 40, and
    // those it should leave alone are recognisable afterwards.
    g.CameraHorizontalFreeRange = {-30.0f, 30.0f};
    g.CameraVerticalFreeRange = {-10.0f, 12.0f};
    g.HumanHorizontalFreeArea = {-5.0f, 5.0f};
    g.HumanVerticalFreeArea = {-4.0f, 4.0f};
    g.EyeCamReadyFOV = 60.0f;
    g.EyeCamReadyPosZ = 0.1f;
    g.HumanRotRatio = {0.5f, 0.5f};
    g.BulletFlyRatio = 1.0f;
    g.ShootingPreparationSpeed = 9.0f;
    g.ShootingFocusDelay = 9.0f;
    g.ShootingFocusDuration = 9.0f;
    g.ShotgunRange = 2.5f;
    g.ShotgunSensitivity = 0.3f;
    g.CsGunSensitivity = 0.2f;
    // The returned arm is not kept, because publishing is part of waking and is over once MakeArm
    // returns.
    MakeArm([](ArmController& a, km::GameObject&) {
        a.eyeCamFOV = 40.0f;
        a.eyeCamPosZ = 0.7f;
        a.scopeFOVMin = 12.0f;
        a.scopeFOVMax = 18.0f;
        a.rotateSpeedRatio = {0.01f, 0.02f};
        a.bulletSpeed = 640.0f;
        a.shootingPreparationSpeed = 1.2f;
        a.shootingFocusDelay = 0.2f;
        a.shootingFocusDuration = 0.3f;
    });
    EXPECT_EQ(g.EyeCamReadyFOV, 40.0f);
    EXPECT_EQ(g.EyeCamReadyPosZ, 0.7f);
    EXPECT_EQ(g.ScopeFOVMin, 12.0f);
    EXPECT_EQ(g.ScopeFOVMax, 18.0f);
    EXPECT_EQ(g.HumanRotRatio, glm::vec2(0.01f, 0.02f));
    EXPECT_EQ(g.BulletFlyRatio, 640.0f);
    EXPECT_EQ(g.ShootingPreparationSpeed, 1.2f);
    EXPECT_EQ(g.ShootingFocusDelay, 0.2f);
    EXPECT_EQ(g.ShootingFocusDuration, 0.3f);
    // From here on the values must be the ones set above. One end of each range is enough to show
    // that the arm did not replace the range.
    EXPECT_EQ(g.CameraHorizontalFreeRange.Max, 30.0f);
    EXPECT_EQ(g.CameraVerticalFreeRange.Min, -10.0f);
    EXPECT_EQ(g.HumanHorizontalFreeArea.Max, 5.0f);
    EXPECT_EQ(g.HumanVerticalFreeArea.Min, -4.0f);
    EXPECT_EQ(g.ShotgunRange, 2.5f);
    EXPECT_EQ(g.ShotgunSensitivity, 0.3f);
    EXPECT_EQ(g.CsGunSensitivity, 0.2f);
}

TEST_F(ArmControllerTest, AKnifeRigOutsideItsIslandGetsTheFixedBulletSpeed) {
    struct Case {
        const char* scene;
        bool knife;
        float bulletSpeed;
    };
    // All three arms start with a bullet speed of 380. Only the knife in the scene Empty is
    // changed, to 1000; the gun in the same scene and the knife in Bake_TropicIsland2 keep 380, so
    // both the view and the scene take part in the choice.
    for (const Case& c : {Case{"Empty", true, 1000.0f}, Case{"Empty", false, 380.0f},
                          Case{"Bake_TropicIsland2", true, 380.0f}}) {
        SCOPED_TRACE(std::string(c.scene) + (c.knife ? " knife" : " gun"));
        km::SceneManager::Register(c.scene, [](km::Scene&) {});
        km::SceneManager::LoadScene(c.scene);
        // The scene load gets a frame before the arm is made, because the arm's speed depends on
        // the scene it wakes in.
        Frames(1);
        ArmController* arm = MakeArm([&](ArmController& a, km::GameObject& obj) {
            a.bulletSpeed = 380.0f;
            a._hasScope = !c.knife;
            if (c.knife)
                AddView<KnifeArmView>(a, obj);
            else
                AddView<ArmView>(a, obj);
        });
        EXPECT_EQ(arm->bulletSpeed, c.bulletSpeed);
        // The fixed speed has to reach both the arm's own field and the published tuning value, so
        // the replacement must come before the publishing.
        EXPECT_EQ(GamePredata::Instance().BulletFlyRatio, c.bulletSpeed);
        // hasScope is static and speaks for the arm made last, so each case overwrites the answer
        // of the one before.
        EXPECT_EQ(ArmController::hasScope(), !c.knife);
    }
}

// ---- the muzzle caches ----

TEST_F(ArmControllerTest, WeaponsSharingAnEffectTemplateShareOneInstance) {
    const km::TemplateRef rifle = Effect("FX_Muzzle_Rifle");
    ASSERT_NE(rifle, nullptr);
    ArmController* first = MakeArm([&](ArmController& a, km::GameObject&) { a.muzzleEffectPrefab = rifle; });
    first->LoadMuzzleEffect(81);
    // The second arm is a separate object with another weapon id but the same template, so only
    // the static cache can lead it to the first arm's instance.
    ArmController* second = MakeArm([&](ArmController& a, km::GameObject&) { a.muzzleEffectPrefab = rifle; });
    second->LoadMuzzleEffect(82);
    ASSERT_NE(first->muzzleEffect.Get(), nullptr);
    EXPECT_EQ(second->muzzleEffect.Get(), first->muzzleEffect.Get());
    EXPECT_EQ(SOM::muzzleEffectDic().at(82).Get(), first->muzzleEffect.Get());
    EXPECT_EQ(first->muzzleEffect->GetName(), "FX_Muzzle_Rifle(Clone)");
    EXPECT_FALSE(first->muzzleEffect->IsActiveSelf()) << "made inactive";
    EXPECT_TRUE(SOM::muzzleBulletEffectDic().empty()) << "no tracer template, no tracer";
}

TEST_F(ArmControllerTest, ATracerFoundByNameUnderAnotherWeaponIsCachedUnderItsOwnId) {
    const km::TemplateRef tracer = Effect("FX_Tracer_Shotgun");
    ASSERT_NE(tracer, nullptr);
    // A hand-made object carries the name an instance of the template would get, with the Clone
    // suffix. If the arm made its own tracer for 62 the pointer comparison below would fail, so
    // passing proves the search by name.
    km::GameObject* made = km::GameObject::Create("FX_Tracer_Shotgun(Clone)");
    SOM::muzzleBulletEffectDic()[61] = made->GetHandle();
    ArmController* arm =
        MakeArm([&](ArmController& a, km::GameObject&) { a.muzzleBulletEffectPrefab = tracer; });
    arm->LoadMuzzleEffect(62);
    EXPECT_EQ(arm->muzzleBulletEffect.Get(), made);
    EXPECT_EQ(SOM::muzzleBulletEffectDic().at(62).Get(), made);
}

TEST_F(ArmControllerTest, AFlashDestroyedWithItsSceneIsMadeAgain) {
    const km::TemplateRef rifle = Effect("FX_Muzzle_Rifle");
    ArmController* arm = MakeArm([&](ArmController& a, km::GameObject&) { a.muzzleEffectPrefab = rifle; });
    // The arm must outlive the scene because it is called again after the load. The flash is not
    // kept, so it goes with the old scene and leaves a dead handle in the cache under 81.
    km::SceneManager::KeepAcrossLoads(arm->GetGameObject());
    arm->LoadMuzzleEffect(81);
    const km::Handle<km::GameObject> old = arm->muzzleEffect;
    ASSERT_NE(old.Get(), nullptr);
    km::SceneManager::Register("Next", [](km::Scene&) {});
    km::SceneManager::LoadScene("Next");
    Frames(2);
    ASSERT_EQ(old.Get(), nullptr) << "the instance belonged to the scene";
    arm->LoadMuzzleEffect(82);  // the name search skips the dead entry
    // The entry for 81 still holds the dead handle, so finding the key is not enough and the
    // handle must be checked too. The name search then finds the instance just made for 82, and
    // both ids end on the same object.
    arm->LoadMuzzleEffect(81);
    km::GameObject* fresh = arm->muzzleEffect.Get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(SOM::muzzleEffectDic().at(81).Get(), fresh);
    EXPECT_EQ(SOM::muzzleEffectDic().at(82).Get(), fresh);
}

// ---- crosshair placement ----

TEST_F(ArmControllerTest, TheCrosshairTakesTheArmsPlacementForItsFieldOfView) {
    ArmController* arm = MakeArm([](ArmController& a, km::GameObject&) {
        a.crosshairPosition80 = {0.0f, -0.2f, 0.0f};
        a.crosshairScale80 = glm::vec3(0.8f);
        a.crosshairPosition50 = {0.0f, -0.05f, 0.0f};
        a.crosshairScale50 = glm::vec3(0.4f);
        a.crosshairRotation = {0.0f, 90.0f, 0.0f};
    });
    struct Case {
        float fov;
        glm::vec3 position, scale;
    };
    for (const Case& c : {Case{80.0f, {0.0f, -0.2f, 0.0f}, glm::vec3(0.8f)},
                          Case{50.0f, {0.0f, -0.05f, 0.0f}, glm::vec3(0.4f)}}) {
        SCOPED_TRACE(c.fov);
        // Cleared for each case, so that values left by the field of view of 80 cannot satisfy the
        // checks for 50. The rotation is common to both fields of view.
        GamePredata::Instance().CrosshairTrans = {};
        arm->InitPreDataCrosshairInfo(c.fov);
        const TransformCross& t = GamePredata::Instance().CrosshairTrans;
        EXPECT_EQ(t.position, c.position);
        EXPECT_EQ(t.scale, c.scale);
        EXPECT_EQ(t.rotation, glm::vec3(0.0f, 90.0f, 0.0f));
    }
}

// ---- the legacy clip rig ----

class LegacyRigTest : public ArmControllerTest {
protected:
    ArmController* Rig(bool scope) {
        return MakeArm([&](ArmController& a, km::GameObject& obj) {
            a._hasScope = scope;
            auto* anim = obj.AddComponent<km::ClipPlayer>();
            // Nothing plays by itself, so IsPlaying answers only for clips that a call on the arm
            // has started.
            anim->SetPlayAutomatically(false);
            for (const char* n : {"ShootingPreparation", "ShootingPreparationNoScope", "ShootingGiveup",
                                  "ShootingRelease", "ShootingFocus", "Run"})
                anim->AddClip(Clip(n, 0.6f));
            // The fire clip has its own length because the shotgun test counts frames against it:
            // 0.3 s is 18 frames.
            anim->AddClip(Clip("ShootingFire", 0.3f));
            a._anim = anim->GetHandleAs<km::ClipPlayer>();
            NewModelArmView* v = AddView<NewModelArmView>(a, obj);
            // The view's weapon and arm animators each get their own object and controller. The
            // shell animator stays unset, so the arm's calls have to work without it.
            for (auto* h : {&v->gunAnimator, &v->armAnimator}) {
                auto* animator = km::GameObject::Create("Model")->AddComponent<km::Animator>();
                animator->SetController(km::AnimatorController::FromJsonText(kNewModel, "NewModel"));
                *h = animator->GetHandleAs<km::Animator>();
            }
        });
    }
    static std::string ViewState(const ArmController& arm) {
        return std::string(arm.armView->gunAnimator->GetCurrentStateInfo().name);
    }
    static std::shared_ptr<ShootData> Shot(WeaponType type) {
        // Only the weapon type is filled in, as it is what decides whether a shot is followed by a
        // reload.
        auto data = std::make_shared<ShootData>();
        data->weaponType = type;
        return data;
    }
};

TEST_F(LegacyRigTest, TheDrawPlaysThePreparationClipOfTheScopeAndTheViewsReload) {
    for (const bool scope : {true, false}) {
        SCOPED_TRACE(scope);
        ArmController* arm = Rig(scope);
        Frames(1);
        EXPECT_TRUE(arm->_anim->IsEnabled()) << "the view leaves testNewModel clear";
        const char* clip = scope ? "ShootingPreparation" : "ShootingPreparationNoScope";
        // The clip name is asked of the class and not of an arm, so it follows the scope flag of
        // the rig made last. Each round therefore makes its rig before asking and destroys it at
        // the end.
        EXPECT_STREQ(ArmController::SHOOTING_PREPARATION_ANIM_NAME(), clip);
        arm->OnShootingPrepared(glm::vec3(0.0f), true);
        EXPECT_TRUE(arm->_anim->IsPlaying(clip));
        EXPECT_FLOAT_EQ(arm->_anim->GetState(clip)->Speed(), 1.5f);
        // The length reported is the played one: 0.6 s at a speed of 1.5 lasts 0.4 s. A change of
        // the draw speed changes this value as well.
        EXPECT_FLOAT_EQ(arm->prepareAnimDuration(), 0.6f / 1.5f);
        EXPECT_FLOAT_EQ(arm->GetAnimReadyLen(), 0.6f / 1.5f) << "the view has no Ready clip";
        // The view's animator reports the new state only after a frame has run, unlike the clip
        // player, which is already playing when the call returns.
        Frames(1);
        EXPECT_EQ(ViewState(*arm), "Reload");
        km::GameObject::Destroy(arm->GetGameObject());
    }
}

TEST_F(LegacyRigTest, AShotgunShotSchedulesTheReloadAfterTheFireClipAndARifleShotDoesNot) {
    for (const WeaponType type : {WeaponType::Shotgun, WeaponType::Riflt}) {
        SCOPED_TRACE(static_cast<int>(type));
        ArmController* arm = Rig(true);
        Frames(1);
        arm->OnShootGo(Shot(type), nullptr);
        EXPECT_TRUE(arm->_anim->IsPlaying("ShootingFire"));
        EXPECT_FLOAT_EQ(arm->_anim->GetState("ShootingFire")->Speed(), 1.5f);
        Frames(17);  // 0.3 s of the clip's own length, not its 1.5 speed
        // At the speed of 1.5 the clip would end after 0.2 s, or 12 frames, and the reload would
        // already show here. Idle after 17 frames proves that the delay uses the unscaled 0.3 s;
        // the reload is due at 18 and visible by 19.
        EXPECT_EQ(ViewState(*arm), "Idle");
        Frames(2);
        EXPECT_EQ(ViewState(*arm), type == WeaponType::Shotgun ? "Reload" : "Idle");
        km::GameObject::Destroy(arm->GetGameObject());
    }
}

TEST_F(LegacyRigTest, TheResetPlaysTheGiveUpClipAndTheViewsIdleEveryTime) {
    ArmController* arm = Rig(true);
    Frames(1);
    // The view is put into Reload first, so that Idle after the first reset is a real change and
    // not the default state.
    arm->PlayReloadAnim();
    Frames(1);
    // The second reset finds the arm already idle and must still play the clip and log its line.
    // The log is not cleared in between, so the count equals the round number.
    for (int i = 1; i <= 2; ++i) {
        arm->OnBattleReset(nullptr, Shoot_Status::Loosing, false);
        EXPECT_TRUE(arm->_anim->IsPlaying("ShootingGiveup"));
        EXPECT_TRUE(arm->_isIdle);
        Frames(1);
        EXPECT_EQ(ViewState(*arm), "Idle");
        EXPECT_EQ(CountLog("OnShootingGiveUp Successfully"), i);
    }
    // With the last argument true and the status Aiming, the reset plays ShootingRelease in place
    // of ShootingGiveup.
    arm->OnBattleReset(nullptr, Shoot_Status::Aiming, true);
    EXPECT_TRUE(arm->_anim->IsPlaying("ShootingRelease")) << "a cancelled shot";
}

// ---- the reset's sounds ----

TEST_F(ArmControllerTest, TheResetStopsTheClipAndCasingSoundsAndPlaysTheClipBack) {
    km::GameObject* root = km::GameObject::Create("GunSounds");
    km::AudioSource* front = Source(*root, "clip_sidefront");
    km::AudioSource* casing = Source(*root, "casing_45mm");
    km::AudioSource* back = Source(*root, "clip_sideback");
    root->AddComponent<SoundController>();
    // The sources are in place under the root before the controller is added, and the controller
    // gets a frame before the arm uses it.
    Frames(1);
    // Two sources are started and the third is left silent, so the reset has to turn all three
    // around for the checks to pass.
    front->Play();
    casing->Play();
    // This arm is given no reference to the sources, so its reset has to reach them through the
    // sound controller.
    ArmController* arm = MakeArm();
    arm->OnBattleReset(nullptr, Shoot_Status::Loosing, false);
    EXPECT_FALSE(front->IsPlaying());
    EXPECT_FALSE(casing->IsPlaying());
    EXPECT_TRUE(back->IsPlaying());
}

// ---- the animator rig's shot ----

TEST_F(ArmControllerTest, AMachineGunShotOfAnAnimatorRigPlaysItsSoundAndAsksForTheFireCheck) {
    ArmController* arm = MakeArm([](ArmController& a, km::GameObject& obj) {
        AddView<ArmView>(a, obj);
        a.emissionSound = Source(obj, "Shot")->GetHandleAs<km::AudioSource>();
    });
    Frames(1);
    int checks = 0;
    km::Messenger::AddListener<>("CHECK_FIRE_ANIM", [&] { ++checks; });
    for (const WeaponType type : {WeaponType::Riflt, WeaponType::Machinegun}) {
        // The sound is stopped between shots. Otherwise the 1 s clip of the rifle shot would still
        // be playing and would hide a machine gun shot that starts nothing.
        arm->emissionSound->Stop();
        auto data = std::make_shared<ShootData>();
        data->weaponType = type;
        arm->OnShootGo(data, nullptr);
        EXPECT_TRUE(arm->emissionSound->IsPlaying());
    }
    // The listener is there for both shots, so a count of 1 means that only one of the two types
    // sends the message. The error for the missing weapon animator comes with each shot, which
    // gives 2.
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(CountLog("ArmView.Fire"), 2) << "the rig has no weapon model";
}

// ---- gun parts ----

TEST_F(ArmControllerTest, AGunPartReplacesThePartUnderItsNodeAndAMissingOneIsLogged) {
    ArmController* arm = MakeArm([](ArmController& a, km::GameObject& obj) {
        km::GameObject* parts = km::GameObject::Create("PartsOfGun");
        parts->GetTransform().SetParent(&obj.GetTransform(), false);
        // Only LaserNode exists under the parts object. The dictionary is keyed by node name, not
        // by part name, which is why a second part on the same node replaces the first.
        km::GameObject::Create("LaserNode")->GetTransform().SetParent(&parts->GetTransform(), false);
        a.partsOfGunAttach = parts->GetHandle();
    });
    arm->AttachToGun("LaserSight_01", "LaserNode");
    const km::Handle<km::GameObject> first = arm->mPartsOfGunDict.at("LaserNode");
    ASSERT_NE(first.Get(), nullptr);
    EXPECT_EQ(first->GetTransform().GetParent()->GetGameObject()->GetName(), "LaserNode");
    arm->AttachToGun("LaserSight_02", "LaserNode");
    // No frame has run since the second attach, so the handle of the old part must go dead within
    // the call itself.
    EXPECT_EQ(first.Get(), nullptr) << "the first part is destroyed";
    EXPECT_EQ(arm->mPartsOfGunDict.at("LaserNode")->GetName(), "LaserSight_02(Clone)");

    arm->AttachToGun("NoSuchPart", "MagazineNode");
    EXPECT_EQ(CountLog("PartsOfGun prefab is null !!!", km::LogLevel::Error), 1);
    // A part that cannot be loaded must leave no entry behind, since an empty one would look like
    // a mounted part.
    EXPECT_EQ(arm->mPartsOfGunDict.count("MagazineNode"), 0u);
}

// ---- modifiers ----

TEST_F(ArmControllerTest, TheModifiersClampTheirResults) {
    struct Case {
        const char* what;
        std::function<void(ArmController&)> change;
        std::function<float(const ArmController&)> read;
        float expected;
    };
    // The critical rate is capped at 60, so 50 + 20 gives 60 and not 70. A negative replacement is
    // ignored and keeps the old 30; it is not clamped to 0.
    const auto crit = [](const ArmController& a) { return a.currCritRate; };
    // A replacement of 0 or less leaves the accuracy at 12, so 0 cannot be used to clear it.
    const auto accuracy = [](const ArmController& a) { return a.accuracyRate; };
    // A higher reload bonus lowers the value, which starts at 1.5: 20 % gives 1.5 * 0.8 = 1.2.
    // With 80 % it would be 0.3, which the floor raises to 0.5, and a direct replacement by 0.2
    // meets the same floor.
    const auto reload = [](const ArmController& a) { return a.changeMagazineSpeed; };
    // Damage stops at 0, so 10 - 15 gives 0. Percentages round a half up: 10 * 1.25 = 12.5 becomes
    // 13, and 10 * 0.25 = 2.5 becomes 3, which rounding to even would make 2. Adding a percentage
    // raises the current value, while replacing takes that share of it.
    const auto damage = [](const ArmController& a) { return static_cast<float>(a.currHitDamage); };
    const Case cases[] = {
        {"crit 50 + 20", [](ArmController& a) { a.AddCurrentCrit(50), a.AddCurrentCrit(20); }, crit, 60.0f},
        {"crit replaced by -5", [](ArmController& a) { a.AddCurrentCrit(30), a.ReplaceCurrentCrit(-5); },
         crit, 30.0f},
        {"accuracy replaced by 0",
         [](ArmController& a) { a.AddCurrentAccuracy(12), a.ReplaceCurrentAccuracy(0); }, accuracy, 12.0f},
        {"accuracy replaced by -3",
         [](ArmController& a) { a.AddCurrentAccuracy(12), a.ReplaceCurrentAccuracy(-3); }, accuracy, 12.0f},
        {"reload 1.5 + 80 %", [](ArmController& a) { a.AddReloadSpeed(80); }, reload, 0.5f},
        {"reload 1.5 + 20 %", [](ArmController& a) { a.AddReloadSpeed(20); }, reload, 1.2f},
        {"reload replaced by 0.2", [](ArmController& a) { a.ReplaceReloadSpeed(0.2f); }, reload, 0.5f},
        {"damage 10 - 15", [](ArmController& a) { a.ReplaceAttackVal(10), a.AddAttackVal(-15); }, damage,
         0.0f},
        {"damage 10 + 25 %", [](ArmController& a) { a.ReplaceAttackVal(10), a.AddAttackPercent(25); }, damage,
         13.0f},
        {"damage 10 to 25 %", [](ArmController& a) { a.ReplaceAttackVal(10), a.ReplaceAttackPercent(25); },
         damage, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a new arm, so the results start from the default values and not from the
        // previous case.
        ArmController* arm = MakeArm();
        c.change(*arm);
        EXPECT_FLOAT_EQ(c.read(*arm), c.expected);
    }
}

}  // namespace
}  // namespace armtest
