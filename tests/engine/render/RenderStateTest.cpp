// Rendering state: particle playback, materials and private copies, shaders, renderers, settings.
#include <gtest/gtest.h>

#include "engine/loop/FrameLoop.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "support/EngineTest.h"

#include <nlohmann/json.hpp>

namespace km::test {
namespace {

class RenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fixed step of 1000 s is far longer than the few seconds any test here simulates, so
        // frames run without fixed steps in between. It is set after the base SetUp so that
        // nothing done there can replace it.
        Time::SetFixedDeltaTime(1000.0);
    }
};

TEST_F(RenderTest, ParticleSystemStopsPlayingAfterItsDurationUnlessLooping) {
    GameObject* fx = GameObject::Create("Fx");
    // The object is inactive while its systems are set up; otherwise play-on-awake could start
    // before duration and loop have their test values. The child is parented before its component
    // is added, so it waits for the same activation.
    fx->SetActive(false);
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->main.duration = 1.0f;
    ps->main.loop = false;
    GameObject* sub = GameObject::Create("Sparks");
    sub->GetTransform().SetParent(&fx->GetTransform(), false);
    auto* child = sub->AddComponent<ParticleSystem>();
    child->main.playOnAwake = false;
    child->main.duration = 3.0f;
    child->main.loop = true;
    fx->SetActive(true);  // playOnAwake plays this system only
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_FALSE(child->IsPlaying());

    ps->Play();  // with children
    EXPECT_TRUE(child->IsPlaying());
    // Nine frames of 0.1 s reach 0.9 s, just short of the 1 s duration; the tenth frame reaches it
    // and the system stops by itself.
    FrameLoop::Step(9, 0.1);
    EXPECT_TRUE(ps->IsPlaying());
    FrameLoop::Step(1, 0.1);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsStopped());
    // Fifty frames are 5 s, more than the child's 3 s duration, so it is still playing only
    // because it loops.
    FrameLoop::Step(50, 0.1);
    EXPECT_TRUE(child->IsPlaying());  // looping

    // Scaled time: paused game, paused effect; real-time systems go on.
    ps->Play(false);
    // At time scale 0, twenty frames pass 2 s of real time but no scaled time, so a 1 s effect
    // does not end.
    Time::SetTimeScale(0.0);
    FrameLoop::Step(20, 0.1);
    EXPECT_TRUE(ps->IsPlaying());
    // The switch takes effect while the system is playing: the next ten frames count as 1 s of
    // real time and finish it.
    ps->main.useUnscaledTime = true;
    FrameLoop::Step(10, 0.1);
    EXPECT_FALSE(ps->IsPlaying());

    // Passing false limits the call to this one system. A paused system is not a stopped one, and
    // Play takes it back to playing.
    child->Pause(false);
    EXPECT_TRUE(child->IsPaused());
    child->Play(false);
    EXPECT_TRUE(child->IsPlaying());
    // Deactivating the parent reaches the child system as well and leaves it stopped, not paused.
    fx->SetActive(false);
    EXPECT_TRUE(child->IsStopped());
}

// Live particles: emitted at the rate from the system's position after the start delay, moved by
// their velocity, gone after their lifetime; a pause freezes them, Stop and Clear remove them.
TEST_F(RenderTest, ParticleSystemKeepsLiveParticlesForTheirLifetime) {
    GameObject* fx = GameObject::Create("Fx");
    fx->SetActive(false);
    fx->GetTransform().SetPosition({1, 2, 3});
    auto* ps = fx->AddComponent<ParticleSystem>();
    // At 8 particles a second and 0.125 s a frame, exactly one particle is due per frame. Both
    // numbers are exact in binary, so the counts below do not suffer from rounding.
    ps->emission.rateOverTime = 8.0f;
    ps->main.startLifetime = 0.5f;
    ps->main.startDelay = 0.25f;
    fx->SetActive(true);
    // Two frames use up the 0.25 s delay exactly; emission begins with the third frame, so three
    // more frames give three particles.
    FrameLoop::Step(2, 0.125);
    EXPECT_TRUE(ps->Particles().empty()) << "not before the start delay";
    FrameLoop::Step(3, 0.125);
    ASSERT_EQ(ps->Particles().size(), 3u);
    EXPECT_EQ(ps->Particles().front().position, glm::vec3(1, 2, 3));
    // Eight particles have now been emitted, but each lives 0.5 s, which is four frames, so only
    // the latest four are left: 8 x 0.5 = 4.
    FrameLoop::Step(5, 0.125);
    EXPECT_EQ(ps->Particles().size(), 4u) << "rate x lifetime once the first have died";
    for (Particle& p : ps->Particles())
        p.velocity = {2, 0, 0};
    // The newest particle is at the back. The next frame appends another behind it, so it is
    // looked up one place from the end, moved by 2 x 0.125 = 0.25.
    const glm::vec3 before = ps->Particles().back().position;
    FrameLoop::Step(1, 0.125);
    EXPECT_NEAR(ps->Particles()[ps->Particles().size() - 2].position.x, before.x + 0.25f, 1e-5f);
    EXPECT_EQ(ps->Particles().back().velocity, glm::vec3(0)) << "a new particle starts still";

    ps->Pause();
    const auto frozen = ps->Particles().size();
    FrameLoop::Step(10, 0.125);
    EXPECT_EQ(ps->Particles().size(), frozen);
    ps->Play();
    ps->Clear();
    EXPECT_TRUE(ps->Particles().empty());
    // Two frames give two particles at once, so neither resuming after a pause nor Clear starts
    // the 0.25 s delay again; with a new delay the list would still be empty.
    FrameLoop::Step(2, 0.125);
    EXPECT_EQ(ps->Particles().size(), 2u);
    ps->emission.enabled = false;
    // Ten frames are 1.25 s, well past the 0.5 s lifetime, so particles already alive run out
    // while none replace them.
    FrameLoop::Step(10, 0.125);
    EXPECT_TRUE(ps->Particles().empty()) << "no emission: the last ones die";
    ps->emission.enabled = true;
    FrameLoop::Step(2, 0.125);
    ps->Stop();
    EXPECT_TRUE(ps->Particles().empty());
}

// Changes are made from both sides once the copy exists: a colour on the copy must not reach the
// shared material, and a keyword on the shared one must reach the other renderer but not the copy.
TEST_F(RenderTest, OwnMaterialIsAPrivateCopySharedMaterialIsShared) {
    auto shared = std::make_shared<Material>(Shader::Find("Unlit/HardShadowPlanar"), "Weapon_PBR");
    shared->SetColor(glm::vec4(1, 0, 0, 1));
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    Material* own = a->GetMaterial();
    ASSERT_NE(own, shared.get());
    EXPECT_EQ(a->GetMaterial(), own);  // made once
    EXPECT_EQ(own->GetName(), "Weapon_PBR (Instance)");
    own->SetColor(glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(shared->GetColor(), glm::vec4(1, 0, 0, 1));
    shared->EnableKeyword("_FadeByHeight");
    EXPECT_TRUE(b->GetSharedMaterial()->IsKeywordEnabled("_FadeByHeight"));
    EXPECT_FALSE(own->IsKeywordEnabled("_FadeByHeight"));

    // Material lists: append a material, then drop it again.
    std::vector<MaterialRef> list = b->GetSharedMaterials();
    // The list is a local vector, so adding to it changes nothing on the renderer until it is
    // handed back with SetSharedMaterials; the same goes for the removal below.
    list.push_back(std::make_shared<Material>(Shader::Find("Shield")));
    b->SetSharedMaterials(list);
    EXPECT_EQ(b->GetMaterialCount(), 2u);
    list.pop_back();
    b->SetSharedMaterials(list);
    EXPECT_EQ(b->GetMaterialCount(), 1u);

    // Shaders are interned by name: the same name is the same object.
    EXPECT_EQ(Shader::Find("Unlit/HardShadowPlanar"), shared->GetShader());
    // A name that differs must give a different object, or the equality above would prove nothing.
    EXPECT_NE(Shader::Find("Unlit/SoftShadowPlanar"), shared->GetShader());
}

TEST_F(RenderTest, CopyingMaterialPropertiesKeepsNameShaderAndWhatTheSourceLacks) {
    Material source(Shader::Find("Unlit/HardShadowPlanar"), "Pot");
    source.SetFloat("_Glow", 2.0f);
    source.SetColor({1, 0, 0, 1});
    source.SetVector("_Wind", {0, 1, 0, 0});
    source.SetTexture("_MainTex", "pot_diffuse");
    source.SetTextureOffset("_MainTex", {0.5f, 0.25f});
    source.SetTextureScale("_MainTex", {2, 2});
    source.EnableKeyword("CRACKED");
    Material piece(Shader::Find("Unlit/NoShadowPlanar"), "Shard");
    // Both materials have _Glow, so the source's 2 must replace this 9. Only this one has _Edge,
    // so its 0.1 must survive.
    piece.SetFloat("_Glow", 9.0f);
    piece.SetFloat("_Edge", 0.1f);
    piece.SetColor({0, 0, 1, 1});
    piece.EnableKeyword("WHOLE");

    piece.CopyPropertiesFromMaterial(source);
    EXPECT_FLOAT_EQ(piece.GetFloat("_Glow"), 2.0f);
    EXPECT_FLOAT_EQ(piece.GetFloat("_Edge"), 0.1f) << "the source has none: kept";
    EXPECT_EQ(piece.GetColor(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(piece.GetVector("_Wind"), glm::vec4(0, 1, 0, 0));
    EXPECT_EQ(piece.GetTexture("_MainTex"), "pot_diffuse");
    EXPECT_EQ(piece.GetTextureOffset("_MainTex"), glm::vec2(0.5f, 0.25f));
    EXPECT_EQ(piece.GetTextureScale("_MainTex"), glm::vec2(2, 2));
    // Keywords are replaced as a set, not merged like the floats: WHOLE is gone although the
    // source never mentions it.
    EXPECT_EQ(piece.Keywords(), std::vector<std::string>{"CRACKED"});
    EXPECT_EQ(piece.GetName(), "Shard");
    EXPECT_EQ(piece.GetShaderName(), "Unlit/NoShadowPlanar");
    // An unset float reads as 0, so this shows that _Edge did not travel back into the source.
    EXPECT_EQ(source.GetFloat("_Edge"), 0.0f) << "the source is not changed";

    // Copying a material onto itself must keep its values; an implementation that cleared the
    // target before reading the source would lose them here.
    piece.CopyPropertiesFromMaterial(piece);
    EXPECT_FLOAT_EQ(piece.GetFloat("_Glow"), 2.0f);
}

TEST_F(RenderTest, MaterialPropertiesAndDocuments) {
    Material m;
    // Reading an unset float gives 0 and does not create the property, which is why HasProperty is
    // asked after the read.
    EXPECT_EQ(m.GetFloat("_MainTexInt"), 0.0f);
    EXPECT_FALSE(m.HasProperty("_MainTexInt"));
    m.SetFloat("_MainTexInt", 1.3f);
    m.SetVector("_LightDir", glm::vec4(0, -1, 0, 2));
    m.SetTextureOffset("_NormalMap", glm::vec2(0.5f, 0.25f));
    m.EnableKeyword("GRAY_OFF");
    // Enabling a keyword twice keeps a single entry, and disabling one that was never enabled does
    // nothing, so the count below is 1.
    m.EnableKeyword("GRAY_OFF");
    m.DisableKeyword("METALLIC_ON");
    EXPECT_EQ(m.GetFloat("_MainTexInt"), 1.3f);
    EXPECT_EQ(m.GetVector("_LightDir").w, 2.0f);
    EXPECT_EQ(m.GetTextureOffset("_NormalMap"), glm::vec2(0.5f, 0.25f));
    // Offset and scale are separate: setting only the offset leaves the scale at its default of 1,
    // not 0.
    EXPECT_EQ(m.GetTextureScale("_NormalMap"), glm::vec2(1.0f));
    EXPECT_EQ(m.Keywords().size(), 1u);

    auto doc = Material::FromJson(nlohmann::json::parse(R"({"shader": "Unlit/NoShadowPlanar",
        "keywords": ["_UpperGround"], "floats": {"_shadowfactor": 0.2}, "colors": {"_Color": [1, 1, 1, 0.5]},
        "textures": {"_MainTex": "Mask"}, "textureOffsets": {"_MainTex": [0.1, 0]}})"),
                                  "Shadow");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetName(), "Shadow");
    EXPECT_EQ(doc->GetShaderName(), "Unlit/NoShadowPlanar");
    EXPECT_EQ(doc->GetColor().w, 0.5f);
    EXPECT_EQ(doc->GetTexture("_MainTex"), "Mask");
    EXPECT_FLOAT_EQ(doc->GetTextureOffset("_MainTex").x, 0.1f);
    // A colour with two numbers instead of four makes the whole document fail: the result is null,
    // with one error line carrying the material name passed in.
    EXPECT_EQ(Material::FromJson(nlohmann::json::parse(R"({"colors": {"_Color": [1, 1]}})"), "bad"), nullptr);
    EXPECT_EQ(CountLog("material bad:", LogLevel::Error), 1);
}

TEST_F(RenderTest, SceneSettingsAndComponentState) {
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    RenderSettings::SetSun(sun);
    RenderSettings::SetLightmaps({"Lightmap-0_comp_light", "Lightmap-1_comp_light"});
    EXPECT_EQ(RenderSettings::GetSun(), sun);
    EXPECT_EQ(RenderSettings::GetLightmaps().size(), 2u);
    // No frame is run after Destroy, so the sun must read as null at once and not only after some
    // later clean-up.
    GameObject::Destroy(sun->GetGameObject());
    EXPECT_EQ(RenderSettings::GetSun(), nullptr);  // a handle, not a pointer

    auto* trail = GameObject::Create("Arm")->AddComponent<TrailRenderer>();
    trail->SetEmitting(false);
    trail->Clear();
    EXPECT_EQ(trail->ClearCount(), 1);
    // Looking up the base type finds the trail, so code that handles renderers in general reaches
    // it too.
    EXPECT_NE(trail->GetGameObject()->GetComponent<Renderer>(), nullptr);

    auto* blur = GameObject::Create("Cam")->AddComponent<ImageEffect>();
    blur->effect = "TiltShiftBlur";
    blur->strength = 0.4f;
    blur->SetEnabled(false);
    EXPECT_FALSE(blur->IsEnabled());

    // Fresh bounds are a point at the origin. The added box has centre (2, 0, 0) and size 2, so it
    // spans x from 1 to 3 and y and z from -1 to 1; the union keeps the origin, giving x from 0 to
    // 3.
    Bounds box;
    box.Encapsulate(Bounds{glm::vec3(2, 0, 0), glm::vec3(2, 2, 2)});
    EXPECT_EQ(box.Min(), glm::vec3(0, -1, -1));  // grown from the origin
    EXPECT_EQ(box.Max(), glm::vec3(3, 1, 1));
}

}  // namespace
}  // namespace km::test
