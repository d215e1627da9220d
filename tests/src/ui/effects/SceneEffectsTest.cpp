// The small scene effects: the scan pass, the fading decal, the explosion's buttons and light,
// the sky box keyword, the shader rebinding, the cube-map render, the rotation follower and the
// billboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/FrameSystems.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/input/InputFrame.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "src/ui/UiStateFixture.h"
#include "ui/effects/Billboard.h"
#include "ui/effects/Explosion.h"
#include "ui/effects/FxParticleDecalCtrl.h"
#include "ui/effects/ScanEffectController.h"
#include "ui/effects/SceneEffects.h"

namespace uitest {
namespace {

// Runs each small scene effect on a bare scene by stepping frames of known length and comparing
// the result with a value worked out by hand. Key presses go through a hook in the input phase:
// Press stores keys, and the next frame's hook hands them to the input system. HookKeys must have
// been called first, or stored keys reach nobody. The explosion fixture builds on this one and
// adds button bindings. The billboard and the cube-map render are called directly and need no
// frame.
class SceneEffectsTest : public UiStateTest {
protected:
    // Keys pressed (down) in the next frame.
    void Press(std::vector<int> keys) { pending_ = std::move(keys); }
    void HookKeys() {
        token_ = km::FrameSystems::Add(km::FramePhase::Input, "test-keys", [this] {
            km::InputFrame f;
            // A key is down for one frame: pressing z sends z down in the next frame and z up in
            // the one after. A key pressed again in that second frame gets another down and no up
            // in between.
            for (int k : pending_)
                f.keys.push_back({k, true});
            for (int k : held_)
                if (std::find(pending_.begin(), pending_.end(), k) == pending_.end())
                    f.keys.push_back({k, false});
            // Must be copied before the pending list is emptied, or the release would never be
            // sent.
            held_ = pending_;
            pending_.clear();
            // Runs in each frame, with an empty key list if nothing was pressed, so the input
            // state moves on.
            km::Input::BeginFrame(f);
        });
    }
    std::vector<int> pending_, held_;
    // The hook captures this and uses the two lists above. Declared after them, the token is
    // destroyed before them.
    km::SystemToken token_;
};

TEST_F(SceneEffectsTest, AScanReachesFiveAfterASecondAndEndsAfterTwo) {
    km::GameObject* o = km::GameObject::Create("Cam");
    auto* cam = o->AddComponent<km::Camera>();
    auto* scan = o->AddComponent<ScanEffectController>();
    scan->scanMat = std::make_shared<km::Material>(nullptr, "Scan");
    Step();
    // The component switches the camera's depth texture on by itself; the test never sets it.
    EXPECT_TRUE(cam->depthTexture);
    EXPECT_FALSE(ScanEffectController::IsScanning());
    ScanEffectController::BeginScan();
    // Ten frames of 0.1 s make one second, and the scan distance grows to 5 in that time.
    Step(10, 0.1);
    EXPECT_NEAR(scan->mDis, 5.0f, 1e-4f);
    EXPECT_NEAR(scan->scanMat->GetFloat("_ScanDistance"), 5.0f, 1e-4f) << "set every rendered frame";
    EXPECT_EQ(cam->LastBlitMaterial(), scan->scanMat);
    const int blits = cam->BlitCount();
    Step(9, 0.1);
    EXPECT_TRUE(ScanEffectController::IsScanning()) << "1.9 s is within the scan's length";
    // This brings the total to 2.1 s, a clear frame past the two-second end, so rounding in the
    // summed times cannot decide the result.
    Step(2, 0.1);
    EXPECT_FALSE(ScanEffectController::IsScanning());
    EXPECT_EQ(scan->mDis, 0.0f);
    EXPECT_EQ(scan->scanTimeDelta, 0.0f);
    // All 9 + 2 frames drew the pass, including the one after the scan had ended: the blit does
    // not depend on a scan running.
    EXPECT_EQ(cam->BlitCount(), blits + 11);
}

TEST_F(SceneEffectsTest, TheKeyAStartsAScanSharedByEveryInstance) {
    HookKeys();
    // Neither object has a camera or a scan material, so the key and the distance must work
    // without them.
    auto* first = km::GameObject::Create("A")->AddComponent<ScanEffectController>();
    auto* second = km::GameObject::Create("B")->AddComponent<ScanEffectController>();
    Step();
    Press({'a'});
    Step(1, 0.1);
    EXPECT_TRUE(ScanEffectController::IsScanning());
    // Whether a scan runs is shared, but each instance counts its own distance. One more frame
    // gives both of them a turn with the scan on.
    Step(1, 0.1);
    EXPECT_GT(first->mDis, 0.0f);
    EXPECT_GT(second->mDis, 0.0f);
}

TEST_F(SceneEffectsTest, ADecalFadesThroughItsGradientHidesAndRestartsWhenEnabledAgain) {
    km::GameObject* o = km::GameObject::Create("Decal");
    // Kept inactive while the fields are filled in, so the fade begins only when the loop enables
    // the object.
    o->SetActive(false);
    auto* sprite = o->AddComponent<km::SpriteRenderer>();
    auto* decal = o->AddComponent<FxParticleDecalCtrl>();
    decal->spriteRender = sprite->GetHandleAs<km::SpriteRenderer>();
    // The fade time in seconds, so ten frames of 0.1 s are half of it.
    decal->TimeMultiplier = 2.0f;
    decal->oldColor = {1.0f, 1.0f, 1.0f, 0.5f};
    // At half time the gradient gives (0.5, 0, 0.5) with alpha 0.5. Multiplied by the base alpha
    // of 0.5 that makes 0.25.
    decal->Color.SetKeys({{0.0f, {1, 0, 0}}, {1.0f, {0, 0, 1}}}, {{0.0f, 1.0f}, {1.0f, 0.0f}});
    // The second round enables the same decal again after it has hidden itself, and must get the
    // same values as the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        o->SetActive(true);
        Step(10, 0.1);
        const glm::vec4 c = sprite->GetColor();
        EXPECT_NEAR(c.x, 0.5f, 1e-4f);
        EXPECT_NEAR(c.z, 0.5f, 1e-4f);
        EXPECT_NEAR(c.w, 0.25f, 1e-4f) << "half the gradient's alpha times the base";
        Step(10, 0.1);
        EXPECT_FALSE(o->IsActiveSelf());
        // The base colour is put back when the decal hides, so it does not keep the faded-out
        // alpha.
        EXPECT_EQ(sprite->GetColor(), decal->oldColor);
    }
}

TEST_F(SceneEffectsTest, ADecalOfNoFadeTimeShowsTheBaseColourAndHides) {
    // The time is a divisor in the fade, so zero and negative values have to end it in the first
    // frame instead of producing a broken colour.
    for (float time : {0.0f, -1.0f}) {
        km::GameObject* o = km::GameObject::Create("Decal");
        auto* sprite = o->AddComponent<km::SpriteRenderer>();
        auto* decal = o->AddComponent<FxParticleDecalCtrl>();
        decal->spriteRender = sprite->GetHandleAs<km::SpriteRenderer>();
        decal->TimeMultiplier = time;
        decal->oldColor = {0.2f, 0.4f, 0.6f, 1.0f};
        Step(1, 0.1);
        EXPECT_EQ(sprite->GetColor(), decal->oldColor) << time;
        EXPECT_FALSE(o->IsActiveSelf());
    }
}

class ExplosionTest : public SceneEffectsTest {
protected:
    void SetUp() override {
        SceneEffectsTest::SetUp();
        // Buttons are bound to keys that the hook can send, so a press takes the same way through
        // the input system as in play.
        km::Input::BindButton("Fire1", 'z');
        km::Input::BindButton("Fire2", 'x');
        HookKeys();
        km::GameObject* o = km::GameObject::Create("Explosion");
        light = km::GameObject::Create("Light")->AddComponent<km::Light>();
        spark = km::GameObject::Create("Spark")->AddComponent<km::ParticleSystem>();
        scorch = km::GameObject::Create("Scorch");
        // Hidden at first, so the test can see the explosion turn it on.
        scorch->SetActive(false);
        ex = o->AddComponent<Explosion>();
        ex->ExplodeLight = light->GetHandleAs<km::Light>();
        ex->SparkParticles = spark->GetHandleAs<km::ParticleSystem>();
        ex->ScorchMark = scorch->GetHandle();
        // A frame without keys lets the explosion start before the first press.
        Step();
    }
    km::Light* light = nullptr;
    km::ParticleSystem* spark = nullptr;
    km::GameObject* scorch = nullptr;
    Explosion* ex = nullptr;
};

TEST_F(ExplosionTest, Fire1FadesTheLightOverASecondAndFire2HoldsIt) {
    Press({'z'});
    Step(1, 0.1);
    EXPECT_TRUE(spark->IsPlaying());
    EXPECT_TRUE(scorch->IsActiveSelf());
    // The frame of the press counts too: 1 + 4 frames are 0.5 s of the one-second fade. An even
    // fall to 0 that reads 15 here began at 30.
    Step(4, 0.1);
    EXPECT_NEAR(light->intensity, 15.0f, 0.01f);
    Press({'x'});
    Step(1, 0.1);
    EXPECT_TRUE(spark->IsPaused());
    // Read after the frame in which Fire2 was pressed, so the value is the one being held.
    const float held = light->intensity;
    Step(5, 0.1);
    EXPECT_EQ(light->intensity, held);
    Press({'z'});
    // 1.2 s is enough for a whole fade, whether the light goes on from the held value or starts
    // over.
    Step(12, 0.1);
    EXPECT_EQ(light->intensity, 0.0f);
    EXPECT_EQ(ex->t, 0.0f);
}

TEST_F(ExplosionTest, AFadeOfNoTimeEndsAtOnceAtItsEndValue) {
    ex->fadeTime = 0.0f;
    // An end value other than the usual 0 shows that the light was really set to the end and not
    // just left dark.
    ex->fadeEnd = 3.0f;
    Press({'z'});
    Step(1, 0.1);
    EXPECT_EQ(light->intensity, 3.0f);
    EXPECT_FALSE(std::isnan(light->intensity));
}

TEST_F(SceneEffectsTest, RefreshShaderRebindsAShaderOfTheSameName) {
    km::GameObject* o = km::GameObject::Create("R");
    auto mat = std::make_shared<km::Material>(km::Shader::Find("Legacy/Water"), "Water");
    o->AddComponent<km::MeshRenderer>()->SetSharedMaterial(mat);
    const km::ShaderRef old = mat->GetShader();
    // From here on the name leads to a new shader object while the material still holds the old
    // one. That is the state the component has to mend, so it is added afterwards.
    km::Shader::Reset();
    o->AddComponent<RefreshShader>();
    Step();
    EXPECT_NE(mat->GetShader(), old);
    EXPECT_EQ(mat->GetShader(), km::Shader::Find("Legacy/Water"));
}

TEST_F(SceneEffectsTest, TheCubeMapGetsSixFacesFromTheTargetAndNoCameraStays) {
    auto* r = km::GameObject::Create("R")->AddComponent<RenderToCubeMap>();
    r->renderToCubemap();  // nothing set: nothing happens
    km::GameObject* target = km::GameObject::Create("Target");
    target->GetTransform().SetPosition({1, 2, 3});
    r->Target = target->GetHandle();
    r->newOne = std::make_shared<km::Cubemap>(64);
    r->renderToCubemap();
    EXPECT_EQ(r->newOne->RenderCount(), 1);
    EXPECT_EQ(r->newOne->RenderedFaces().size(), 6u);
    EXPECT_EQ(r->newOne->RenderedFrom(), glm::vec3(1, 2, 3));
    // The camera used for rendering must be gone as soon as the call returns, with no frame in
    // between.
    EXPECT_EQ(km::GameObject::Find(RenderToCubeMap::kCameraName), nullptr);
}

TEST_F(SceneEffectsTest, FollowRotationCopiesTheTargetsRotationEveryFrame) {
    km::GameObject* target = km::GameObject::Create("T");
    auto* f = km::GameObject::Create("F")->AddComponent<FollowRotation>();
    f->target = target->GetHandle();
    // Two different angles show that the rotation is copied again in later frames and not just at
    // the start.
    for (float yaw : {30.0f, -75.0f}) {
        target->GetTransform().SetRotation(km::math::Euler(10, yaw, 0));
        Step();
        const glm::quat a = f->GetTransform().GetRotation(), b = target->GetTransform().GetRotation();
        // A quaternion and its negative are the same rotation, so the size of the dot product is
        // compared and not its sign.
        EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f) << yaw;
    }
}

TEST_F(SceneEffectsTest, ABillboardFacesTheCameraWithTheChosenUpForEveryAxis) {
    km::GameObject* camObj = km::GameObject::Create("Cam");
    // Turned by 90 degrees so that the camera's axes differ from the world's; a billboard that
    // used world axes would fail.
    camObj->GetTransform().SetRotation(km::math::Euler(0, 90, 0));
    auto* cam = camObj->AddComponent<km::Camera>();
    const glm::quat q = camObj->GetTransform().GetRotation();
    const Billboard::Axis axes[] = {Billboard::Axis::up,    Billboard::Axis::down,    Billboard::Axis::left,
                                    Billboard::Axis::right, Billboard::Axis::forward, Billboard::Axis::back};
    for (bool reverse : {false, true}) {
        for (Billboard::Axis axis : axes) {
            SCOPED_TRACE(testing::Message() << reverse << " " << static_cast<int>(axis));
            auto* b = km::GameObject::Create("B")->AddComponent<Billboard>();
            b->referenceCamera = cam->GetHandleAs<km::Camera>();
            b->reverseFace = reverse;
            b->axis = axis;
            const glm::vec3 up = *Billboard::GetAxis(axis);
            // Normally the billboard looks against the camera's viewing direction, and with
            // reverseFace along it.
            const glm::vec3 look = q * (reverse ? glm::vec3(0, 0, 1) : glm::vec3(0, 0, -1));
            b->FixedUpdate();
            const km::Transform& t = b->GetTransform();
            EXPECT_NEAR(glm::distance(t.Forward(), look), 0.0f, 1e-4f);
            // Up and forward may not be at right angles (forward / back axes): the object's up
            // then stays in the plane they span, else it is the camera's axis itself.
            if (std::fabs(glm::dot(q * up, look)) < 0.5f) {
                EXPECT_NEAR(glm::distance(t.Up(), q * up), 0.0f, 1e-4f);
            }
            EXPECT_NEAR(glm::length(*Billboard::GetAxis(axis)), 1.0f, 1e-6f);
        }
    }
    // The six axes are numbered 0 to 5, so 6 is the first value without a direction and gives an
    // empty result.
    EXPECT_FALSE(Billboard::GetAxis(static_cast<Billboard::Axis>(6)).has_value());
}

}  // namespace
}  // namespace uitest
