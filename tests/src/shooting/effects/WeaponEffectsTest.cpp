// Weapon effects: ejected shells (pool, throw, impulse, casing sound), a gun's own effects
// component and the camera shake.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/StaticObjectManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/camera/Camera.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/res/Resources.h"
#include "frame/res/ObjectTemplate.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/sound/SoundEngine.h"
#include "frame/sound/SoundLoader.h"
#include "frame/util/ObjectPools.h"
#include "shooting/effects/CameraShakeEffect.h"
#include "shooting/effects/CsWeaponController.h"
#include "shooting/effects/GunShellController.h"
#include "shooting/record/ShootData.h"
#include "src/shooting/ShootingFixture.h"

namespace shootingtest {
namespace {

// A shell: the controller on the root, its body and collider on the child "Body".
km::TemplateRef ShellTemplate(bool withBody) {
    // The controller finds its body through the shellRigi reference to the child "Body". That
    // child starts 0.3 above the root, so a test can see whether a spawn resets its local
    // position.
    nlohmann::json doc = nlohmann::json::parse(R"({"type": "template", "root": {
      "name": "Shell", "components": [{"type": "GunShellController", "fields": {"shellRigi": {"ref": "Body", "component": "Rigidbody"}}}],
      "children": [{"name": "Body", "transform": {"position": [0, 0.3, 0]},
        "components": [{"type": "Rigidbody"}, {"type": "BoxCollider", "fields": {"size": [0.01, 0.01, 0.03]}}]}]}})");
    // Removing the fields cuts just the reference: the child "Body" with its Rigidbody is still in
    // the hierarchy, but the controller has no handle to it. That is what "without a body" means
    // in these tests.
    if (!withBody) doc["root"]["components"][0].erase("fields");
    // The document names no outside assets, so the resolver can answer null to any path.
    return km::Template::FromJson(doc, "Shell", "Shell.json",
                                  [](std::string_view) -> km::AssetRef { return nullptr; });
}

class WeaponEffectsTest : public ShootingTest {
protected:
    // Three different non-zero coordinates, so a shell left at the origin or placed with swapped
    // axes fails the position checks.
    km::GameObject* Outer() {
        km::GameObject* o = km::GameObject::Create("GunShellOuter");
        o->GetTransform().SetPosition({1, 2, 3});
        return o;
    }
};

TEST_F(WeaponEffectsTest, APooledShellIsThrownFromTheEjectionPointAndBackInThePoolHalfASecondLater) {
    const km::TemplateRef shell = ShellTemplate(true);
    ASSERT_TRUE(shell);
    km::GameObject* outer = Outer();
    // The last argument chooses the pooled ejection. It is also the one that throws with the
    // disorderly impulse and hands the shell back later.
    km::GameObject* obj = GunShellController::SpawnFromWeapon(outer, shell, true);
    ASSERT_NE(obj, nullptr);
    auto* pools = corvane::ObjectPools::Instance();
    EXPECT_EQ(pools->HandedOutCount(), 1u);
    EXPECT_EQ(obj->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
    const GunShellController* c = obj->GetComponent<GunShellController>();
    ASSERT_NE(c->shellTrans.Get(), nullptr);
    EXPECT_EQ(c->shellTrans->GetTransform().GetLocalPosition(), glm::vec3(0.0f)) << "reset before the throw";
    const km::Rigidbody* body = c->shellRigi.Get();
    EXPECT_TRUE(body->GetUseGravity());
    EXPECT_FALSE(body->IsKinematic());
    // The limit on the spin is drawn for each throw, hence a range from 26 to 38 instead of one
    // value.
    EXPECT_GE(body->GetMaxAngularVelocity(), 26.0f);
    EXPECT_LE(body->GetMaxAngularVelocity(), 38.0f);
    // 29 frames are 0.483 s, just short of the half second, and the two that follow make 0.517 s.
    // The return must fall between these two checks.
    Frames(29);
    EXPECT_EQ(pools->HandedOutCount(), 1u);
    Frames(2);
    EXPECT_EQ(pools->HandedOutCount(), 0u);
    // The pool files idle shells by their template, so the lookup has to go through the same asset
    // the shell was spawned from.
    EXPECT_EQ(pools->IdleCount(ObjectTemplate::FromAsset(shell)), 1u);
    // The next ejection re-uses it.
    EXPECT_EQ(GunShellController::SpawnFromWeapon(outer, shell, true), obj);
}

TEST_F(WeaponEffectsTest, MissingTemplatesAndBodiesAndTheUnpooledEjection) {
    km::GameObject* outer = Outer();
    // A null template gives null in both forms, pooled and unpooled, and not an empty object.
    EXPECT_EQ(GunShellController::SpawnFromWeapon(outer, nullptr, true), nullptr);
    EXPECT_EQ(GunShellController::SpawnFromWeapon(outer, nullptr), nullptr);
    // A shell without a body is placed but neither thrown nor returned.
    km::GameObject* loose = GunShellController::SpawnFromWeapon(outer, ShellTemplate(false), true);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
    // One second is twice the time after which a thrown shell goes back. The count of 1 afterwards
    // is this shell, still handed out.
    Frames(60);
    EXPECT_EQ(corvane::ObjectPools::Instance()->HandedOutCount(), 1u);
    // The unpooled form makes a new instance each time.
    const km::TemplateRef shell = ShellTemplate(true);
    // No frame passes between the two ejections, and the results must still be different objects.
    km::GameObject* a = GunShellController::SpawnFromWeapon(outer, shell);
    km::GameObject* b = GunShellController::SpawnFromWeapon(outer, shell);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
}

// The throw leaves at (0, 2.5, 0) plus the impulse (the test shell weighs 1): disorderly within
// (18.75, 0, -5) / 45 .. (31.25, 0, 35) / 45, otherwise along the ejection point's forward.
TEST_F(WeaponEffectsTest, TheImpulseStaysInsideItsBoundsOnTopOfTheUpwardSpeed) {
    const km::TemplateRef shell = ShellTemplate(true);
    km::GameObject* outer = Outer();
    // In numbers, x runs from about 0.417 to 0.694 and z from about -0.111 to 0.778. With a mass
    // of 1 the impulse equals the change of velocity, so these limits apply to the speed directly.
    const glm::vec3 lo(18.75f / 45.0f, 0.0f, -5.0f / 45.0f), hi(31.25f / 45.0f, 0.0f, 35.0f / 45.0f);
    // Starting from reversed extremes lets the first draw replace both values; from then on they
    // hold the smallest and largest push per axis.
    glm::vec3 seenLo(1e9f), seenHi(-1e9f);
    // No frame is stepped inside the loop, so no shell returns to the pool and every turn works on
    // a shell that has not been thrown before.
    for (int i = 0; i < 60; ++i) {
        km::GameObject* obj = GunShellController::SpawnFromWeapon(outer, shell, true);
        // Taking off the upward speed of 2.5 leaves the impulse alone, which is why its y part
        // must be about 0.
        const glm::vec3 push =
            obj->GetComponent<GunShellController>()->shellRigi->GetVelocity() - glm::vec3(0.0f, 2.5f, 0.0f);
        ASSERT_GE(push.x, lo.x - 1e-4f) << i;
        ASSERT_LE(push.x, hi.x + 1e-4f) << i;
        ASSERT_NEAR(push.y, 0.0f, 1e-4f) << i;
        ASSERT_GE(push.z, lo.z - 1e-4f) << i;
        ASSERT_LE(push.z, hi.z + 1e-4f) << i;
        seenLo = glm::min(seenLo, push);
        seenHi = glm::max(seenHi, push);
    }
    // The draws spread over the range rather than sitting at one value.
    EXPECT_LT(seenLo.x, 0.5f);
    EXPECT_GT(seenHi.x, 0.6f);
    EXPECT_LT(seenLo.z, 0.2f);
    EXPECT_GT(seenHi.z, 0.5f);

    // The unpooled ejection pushes along the ejection point's forward, here world +x.
    outer->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // A quarter turn about y takes the +z forward to +x. It is read back from the transform, so
    // the checks compare with what the ejection itself uses.
    const glm::vec3 forward = outer->GetTransform().Forward();
    km::GameObject* loose = GunShellController::SpawnFromWeapon(outer, shell);
    const glm::vec3 push =
        loose->GetComponent<GunShellController>()->shellRigi->GetVelocity() - glm::vec3(0.0f, 2.5f, 0.0f);
    // The cross product is zero when push and forward lie on one line, but it cannot tell forward
    // from backward. The dot product settles that: it must be between about 0.417 and 0.694, so
    // positive.
    EXPECT_NEAR(glm::length(glm::cross(push, forward)), 0.0f, 1e-4f);
    EXPECT_GE(glm::dot(push, forward), lo.x - 1e-4f);
    EXPECT_LE(glm::dot(push, forward), hi.x + 1e-4f);
}

// The casing sound starts 0.2 s after its throw and is scheduled only when none plays at the
// throw: a throw 0.15 s after the first still gets one, a throw while one plays does not.
TEST_F(WeaponEffectsTest, TheCasingSoundIsScheduledOnlyWhenNonePlaysAtTheThrow) {
    // Stands in for real audio files. Each clip is named after the last part of its path, or the
    // whole path if it has no slash, since npos + 1 wraps to 0. Ten seconds of length keep the
    // first sound playing until the last check.
    Qel::Sound::SoundLoader::SetClipSource([](const std::string& path) -> km::AudioClipRef {
        return std::make_shared<km::AudioClip>(path.substr(path.rfind('/') + 1), 10.0f);
    });
    // Counts the sources now playing the casing clip. If the engine does not exist yet, the loop
    // condition ends at once and the count is 0, which is a valid answer before the first sound.
    const auto playing = [] {
        int n = 0;
        Qel::Sound::SoundEngine* e = Qel::Sound::SoundEngine::Instance();
        for (int i = 0; e && i < Qel::Sound::SoundEngine::AUDIO_SOURCE_MAX_COUNT; ++i) {
            const km::AudioSource* s = e->Source(i);
            n += s && s->IsPlaying() && s->GetClip() &&
                 s->GetClip()->Name() == GunShellController::kCasingSound;
        }
        return n;
    };
    const km::TemplateRef shell = ShellTemplate(true);
    km::GameObject* outer = Outer();
    GunShellController::SpawnFromWeapon(outer, shell, true);  // t = 0: its sound at 0.2
    Frames(9);                                                // t = 0.15
    EXPECT_EQ(playing(), 0);
    GunShellController::SpawnFromWeapon(outer, shell, true);  // still scheduled: its sound at 0.35
    Frames(6);                                                // t = 0.25
    EXPECT_EQ(playing(), 1);
    // Were this throw to schedule a sound, it would start at 0.25 + 0.2 = 0.45 s. The last check
    // at 0.5 s would then find three playing, not the two from 0.2 and 0.35.
    GunShellController::SpawnFromWeapon(outer, shell, true);  // one plays: none scheduled
    Frames(15);                                               // t = 0.5, past 0.45
    EXPECT_EQ(playing(), 2);
}

// ---- a gun's own effects ----

// A gun with parts, an ejection point, a muzzle and both muzzle effects (content templates) and a
// shell from the test.
class CsWeaponTest : public WeaponEffectsTest {
protected:
    void SetUp() override {
        WeaponEffectsTest::SetUp();
        // The muzzle effects are content prefabs, so the root has to point at the content before
        // the gun template is parsed and asks for them.
        km::Resources::SetRoot(std::filesystem::path(KM_SOURCE_DIR) / "content" / "resources");
        // Must come before the parse below: the resolver hands out this member for the path
        // "Shell", and it would still be null.
        shell = ShellTemplate(true);
        const nlohmann::json doc = nlohmann::json::parse(R"({"type": "template", "root": {
          "name": "Gun", "components": [{"type": "CsWeaponController", "fields": {
            "partsOfGunAttach": {"ref": "Parts"}, "gunShellOuter": {"ref": "ShellOuter"}, "gunShellObj": "Shell",
            "muzzleEffectPos": {"ref": "Muzzle"}, "muzzleEffectPrefab": "Prefabs/Effect/FX_Muzzle_Rifle",
            "muzzleBulletEffectPrefab": "Prefabs/Effect/FX_Tracer_Shotgun"}}],
          "children": [
            {"name": "Parts", "children": [{"name": "MagazineNode", "children": [{"name": "Mag_A"}, {"name": "Mag_B"}]}]},
            {"name": "ShellOuter", "transform": {"position": [0.1, 0, 0]}},
            {"name": "Muzzle", "transform": {"position": [0, 0, 1]}}]}})");
        // Two sources for the gun's assets: "Shell" is answered with the template built in memory,
        // any other path goes to the resource loader.
        gunTemplate =
            km::Template::FromJson(doc, "Gun", "Gun.json", [this](std::string_view path) -> km::AssetRef {
                if (path == "Shell") return shell;
                return Qel::Loader::ResLoaderMgr::Instance().Load(std::string(path), "",
                                                                  Qel::Loader::ResCacheMode::Template);
            });
        ASSERT_TRUE(gunTemplate);
    }
    CsWeaponController* Gun() {
        km::GameObject* obj = km::Instantiate(*gunTemplate);
        return obj ? obj->GetComponent<CsWeaponController>() : nullptr;
    }
    // One playing system anywhere in the effect is enough, as an effect may be made of several.
    static bool AnyParticlePlays(km::GameObject& obj) {
        std::vector<km::ParticleSystem*> systems;
        obj.GetComponentsInChildren<km::ParticleSystem>(systems, true);
        for (const km::ParticleSystem* p : systems)
            if (p->IsPlaying()) return true;
        return false;
    }

    km::TemplateRef shell;
    km::TemplateRef gunTemplate;
};

TEST_F(CsWeaponTest, AShotShowsBothEffectsAtTheMuzzleAndEjectsANewShellAndHideHidesThem) {
    CsWeaponController* gun = Gun();
    ASSERT_NE(gun, nullptr);
    // The argument is the weapon id, under which the flash is kept in the shared dictionary
    // checked below.
    gun->LoadMuzzleEffect(81);
    km::GameObject* flash = gun->muzzleEffect.Get();
    km::GameObject* bullet = gun->muzzleBulletEffect.Get();
    ASSERT_NE(flash, nullptr);
    ASSERT_NE(bullet, nullptr);
    EXPECT_FALSE(flash->IsActiveSelf()) << "made inactive";
    // The arm controller's shared caches: a second gun of another weapon finds the same instances.
    EXPECT_EQ(StaticObjectManager::muzzleEffectDic().at(81).Get(), flash);
    CsWeaponController* other = Gun();
    other->LoadMuzzleEffect(82);
    EXPECT_EQ(other->muzzleEffect.Get(), flash);
    EXPECT_EQ(other->muzzleBulletEffect.Get(), bullet);

    ShootData data;
    // The muzzle is at (0, 0, 1), so the direction to this point is (5, 0, 0), or +x once
    // normalised. The flash faced +z before, so the turn is visible.
    data.fireDirectDestPos = {5, 0, 1};
    gun->Fire(data);
    EXPECT_TRUE(flash->IsActiveSelf());
    EXPECT_TRUE(bullet->IsActiveSelf());
    EXPECT_EQ(flash->GetTransform().GetPosition(), glm::vec3(0, 0, 1));
    EXPECT_EQ(bullet->GetTransform().GetPosition(), glm::vec3(0, 0, 1));
    EXPECT_NEAR(glm::distance(flash->GetTransform().Forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-4f)
        << "turned towards the fire-direction point";
    EXPECT_TRUE(AnyParticlePlays(*flash));
    // Fire does not return the shell, so it is looked up by the name of its instance. It must lie
    // at the gun's ShellOuter node, 0.1 along x.
    km::GameObject* thrown = km::GameObject::Find("Shell(Clone)");
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->GetTransform().GetPosition(), glm::vec3(0.1f, 0, 0));
    EXPECT_EQ(corvane::ObjectPools::Instance()->HandedOutCount(), 0u) << "not from the pool";

    gun->MuzzleEffectHide();
    EXPECT_FALSE(flash->IsActiveSelf());
    EXPECT_FALSE(bullet->IsActiveSelf());

    // A gun without effects, muzzle or shell template only does nothing.
    auto* bare = km::GameObject::Create("Bare")->AddComponent<CsWeaponController>();
    // The component was added by code, so none of its references is set. Each of the four calls
    // has to pass over these nulls, and the load must not leave an entry for 83 in the shared
    // dictionary.
    bare->LoadMuzzleEffect(83);
    bare->Fire(data);
    bare->PlayMuzzleEffect();
    bare->MuzzleEffectHide();
    EXPECT_EQ(bare->muzzleEffect.Get(), nullptr);
    EXPECT_EQ(StaticObjectManager::muzzleEffectDic().count(83), 0u);
}

TEST_F(CsWeaponTest, AGunPartReplacesThePartUnderItsNodeAndOnlyTheNamedMagazineShows) {
    CsWeaponController* gun = Gun();
    ASSERT_NE(gun, nullptr);
    gun->AttachToGun("Magazine_01", "MagazineNode");
    // A copied handle, not a raw pointer: it reads null once its object is destroyed, so the check
    // after the second attach can use it where a pointer would dangle.
    const km::Handle<km::GameObject> first = gun->mPartsOfGunDict.at("MagazineNode");
    ASSERT_NE(first.Get(), nullptr);
    EXPECT_EQ(first->GetTransform().GetParent()->GetGameObject()->GetName(), "MagazineNode");
    EXPECT_EQ(first->GetTransform().GetLocalPosition(), glm::vec3(0.0f));
    // The same part again is still a replacement: the old instance goes within the call, with no
    // frame in between, and a new one takes its place in the dictionary.
    gun->AttachToGun("Magazine_01", "MagazineNode");
    EXPECT_EQ(first.Get(), nullptr) << "the held part is destroyed";
    km::GameObject* second = gun->mPartsOfGunDict.at("MagazineNode").Get();
    ASSERT_NE(second, nullptr);
    // An unknown part logs one error and leaves the dictionary without an entry for its node.
    gun->AttachToGun("NoSuchPart", "OtherNode");
    EXPECT_EQ(CountLog("PartsOfGun prefab is null !!!", km::LogLevel::Error), 1);
    EXPECT_EQ(gun->mPartsOfGunDict.count("OtherNode"), 0u);
    gun->AttachToGun("", "MagazineNode");
    EXPECT_EQ(gun->mPartsOfGunDict.at("MagazineNode").Get(), second) << "an empty name changes nothing";

    gun->DisplayGunMagzine("Mag_B", "MagazineNode");
    // Find may or may not return an inactive object. Both outcomes count as hidden here: no
    // result, or one whose active flag is off.
    EXPECT_FALSE(km::GameObject::Find("Mag_A") && km::GameObject::Find("Mag_A")->IsActiveSelf());
    ASSERT_NE(km::GameObject::Find("Mag_B"), nullptr);
    EXPECT_TRUE(km::GameObject::Find("Mag_B")->IsActiveSelf());
    // The part attached earlier sits under the same node but does not carry the asked name, so it
    // is hidden along with Mag_A.
    EXPECT_FALSE(second->IsActiveSelf());
}

TEST_F(WeaponEffectsTest, AShakeFadesOutAndPutsTheCameraBackAndASecondBeginChangesNothing) {
    km::GameObject* parent = km::GameObject::Create("Holder");
    // With the parent 5 units up, the camera's local and world positions differ. A shake that
    // saved one and restored the other would miss the local (0.5, 0, 0) checked at the end.
    parent->GetTransform().SetPosition({0, 5, 0});
    km::GameObject* camObj = km::GameObject::Create("Cam");
    camObj->GetTransform().SetParent(&parent->GetTransform(), false);
    camObj->GetTransform().SetLocalPosition({0.5f, 0, 0});
    auto* cam = camObj->AddComponent<km::Camera>();
    auto* shake = km::GameObject::Create("Shake")->AddComponent<CameraShakeEffect>();
    shake->shakeTime = 0.5f;
    shake->mainCamera = cam->GetHandleAs<km::Camera>();
    shake->Begin();
    EXPECT_TRUE(shake->mShakeUpdate);
    Frames(1);
    const glm::vec3 moved = camObj->GetTransform().GetLocalPosition();
    EXPECT_NE(moved, glm::vec3(0.5f, 0, 0));
    EXPECT_LE(glm::abs(moved.x - 0.5f), 1.0f);
    // Together with the frame before, 11 frames or about 0.18 s of the 0.5 s have passed, so the
    // second Begin comes in the middle of a running shake.
    Frames(10);
    const float left = shake->currentTime;
    shake->Begin();
    EXPECT_FLOAT_EQ(shake->currentTime, left) << "neither restarted nor extended";
    EXPECT_FLOAT_EQ(shake->totalTime, 0.5f);
    // This makes 36 frames, or 0.6 s in total: past the first shake's 0.5 s, but short of the 0.68
    // s at which a shake restarted by the second Begin would end.
    Frames(25);
    EXPECT_FALSE(shake->mShakeUpdate);
    EXPECT_EQ(camObj->GetTransform().GetLocalPosition(), glm::vec3(0.5f, 0, 0));

    // Stop ends it at the next frame, the camera back too.
    shake->Begin();
    // Three frames are far less than the shake's 0.5 s, so it is Stop that ends it and not the
    // elapsed time.
    Frames(3);
    shake->Stop();
    Frames(1);
    EXPECT_FALSE(shake->mShakeUpdate);
    EXPECT_EQ(camObj->GetTransform().GetLocalPosition(), glm::vec3(0.5f, 0, 0));

    // Without any camera only the flag is set.
    auto* lonely = km::GameObject::Create("Shake2")->AddComponent<CameraShakeEffect>();
    // The new effect has no camera assigned, and destroying this one leaves none from this test
    // for it to find. The frame after it lets the removal take effect before Begin.
    km::GameObject::Destroy(camObj);
    Frames(1);
    lonely->Begin();
    Frames(5);
    EXPECT_TRUE(lonely->mShakeUpdate);
    EXPECT_EQ(lonely->mainCamera.Get(), nullptr);
}

}  // namespace
}  // namespace shootingtest
