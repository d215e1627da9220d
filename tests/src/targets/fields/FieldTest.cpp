// The field plugins (light defaults, the scene's sun and skybox, wind on the skybox and on the
// stadium's flags, the factory's routes) and the field environment (entrance clip, particles by
// device tier, wind on the sky).
#include <gtest/gtest.h>

#include <memory>

#include "battle/StaticObjectManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Cloth.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/res/AnimAssets.h"
#include "engine/res/Resources.h"
#include "engine/scene/Layers.h"
#include "frame/core/Core.h"
#include "src/targets/SpawnFixture.h"
#include "targets/fields/FactoryPlugin.h"
#include "targets/fields/FieldManager.h"
#include "targets/fields/MapPlugins.h"
#include "targets/fields/StadiumPlugin.h"

namespace targettest {
namespace {

// Builds small scenes in code, starts a field plugin or a field manager on them and compares the
// values they expose with fixed expectations. Sun, skybox and object handles go in first, since
// plugins pick them up when they start; light and wind are then asked for directly. The manager
// tests add prefabs on disk, level rows and a registered field object, load a field row and step
// frames until timed or loaded work is done. Sun, skybox, field handle, random source and device
// tier are global, so the order of setup within a test matters.
class FieldTest : public SpawnTest {
protected:
    // Starts the plugin without stepping a frame, so whatever it reads at start must be in place
    // before this call. With a null object it goes on a new GoField of its own.
    template <class P>
    P* Plugin(km::GameObject* on = nullptr) {
        if (!on) on = km::GameObject::Create("GoField");
        P* plugin = on->AddComponent<P>();
        plugin->EnsureStarted();
        return plugin;
    }
    km::MaterialRef Sky() {
        auto sky = std::make_shared<km::Material>(km::Shader::Find("Skybox/Cubemap"), "Sky");
        km::RenderSettings::SetSkybox(sky);
        return sky;
    }
    km::Light* Sun(const glm::vec3& euler) {
        km::GameObject* obj = km::GameObject::Create("Sun");
        obj->GetTransform().SetRotation(km::math::Euler(euler));
        auto* sun = obj->AddComponent<km::Light>();
        sun->color = {0.9f, 0.8f, 0.7f, 1.0f};
        km::RenderSettings::SetSun(sun);
        return sun;
    }
};

// The stadium and the plain factory give the shared fallback: light straight down and a shadow
// alpha of 0.5. The garage differs from it in direction alone.
TEST_F(FieldTest, WithoutASunAPluginGivesItsMapDefaults) {
    struct Case {
        const char* name;
        BaseField* plugin;
        glm::vec3 light;
        glm::vec4 shadow;
    };
    auto* outside = Plugin<OutFactoryPlugin>();
    auto* daylight = Plugin<OutFactoryPlugin>();
    // Set after the start, so the shadow colour must follow the flag when it is asked for: alpha
    // 0.67 here against 0.42 for the untouched twin.
    daylight->Daylight = true;
    const Case cases[] = {
        {"harbour", Plugin<HarbourPlugin>(), {0.27f, -0.19f, 0.95f}, {0, 0, 0, 0.24f}},
        {"military", Plugin<MilitaryPlugin>(), {0.6f, -1.0f, 0.6f}, {0, 0, 0, 0.58f}},
        {"outer factory at night", outside, {0.4f, -0.7f, 0.4f}, {0, 0, 0, 0.42f}},
        {"outer factory by day", daylight, {0.4f, -0.7f, 0.4f}, {0, 0, 0, 0.67f}},
        {"garage", Plugin<GaragePlugin>(), {0, 0, 0}, {0, 0, 0, 0.5f}},
        {"stadium, no defaults of its own", Plugin<StadiumPlugin>(), {0, -1, 0}, {0, 0, 0, 0.5f}},
        {"factory, no defaults of its own", Plugin<FactoryPlugin>(), {0, -1, 0}, {0, 0, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.plugin->sunDirection(), c.light);
        EXPECT_EQ(c.plugin->shadowColor(), c.shadow);
        EXPECT_EQ(c.plugin->sunColor(), glm::vec4(1.0f, 0.96f, 0.84f, 1.0f));
    }
}

TEST_F(FieldTest, ASceneSunLeadsTheLightButNotTheShadowAndTheFactoryTakesNone) {
    km::Light* sun = Sun({40, 120, 0});
    const km::MaterialRef sky = Sky();
    auto* harbour = Plugin<HarbourPlugin>();
    EXPECT_EQ(harbour->sunDirection(), sun->GetTransform().Forward());
    EXPECT_EQ(harbour->sunColor(), sun->color);
    EXPECT_EQ(harbour->shadowColor(), glm::vec4(0, 0, 0, 0.24f));
    EXPECT_EQ(harbour->sky_mat, sky);
    EXPECT_TRUE(sky->IsKeywordEnabled("_FANCY_STUFF"));

    // The sun and skybox are still installed when the factory starts, so its null values show that
    // it declines them, not that there was nothing to take.
    auto* factory = Plugin<FactoryPlugin>();
    EXPECT_EQ(factory->sun.Get(), nullptr);
    EXPECT_EQ(factory->sky_mat, nullptr);
    EXPECT_EQ(factory->sunDirection(), glm::vec3(0, -1, 0));
}

TEST_F(FieldTest, WindTurnsTheSkyboxAndWavesTheStadiumFlags) {
    struct Case {
        glm::vec3 wind;
        float angleSpeed;
        glm::vec3 flag;
    };
    // For the flags, the size of the x and y wind maps linearly from 0.1 to 2 onto 1.5 to 10, is
    // held at those ends and keeps its sign. A wind of 0.5 gives 0.5 * 85 / 19 + 20 / 19 =
    // 3.2894737, and this is its mirror for -0.5.
    const float slow = -(0.5f * (85.0f / 19.0f) + 20.0f / 19.0f);
    // The skybox speeds under wind fit 0.1 times the squared wind length, capped at 0.2: 0.5 gives
    // 0.025, while 3 would give 0.9 and ends at 0.2. Still air is a case apart with 0.1, faster
    // than a light wind.
    const Case cases[] = {
        {{0, 0, 0}, 0.1f, {1.5f, 1.5f, 0}}, {{0.5f, 0, 0}, 0.025f, {3.2894737f, 1.5f, 0}},
        {{3, 0, 0}, 0.2f, {10, 1.5f, 0}},   {{-0.5f, 0, 0}, 0.025f, {slow, 1.5f, 0}},
        {{0, 2, 0}, 0.2f, {1.5f, 10, 0}},   {{0, 0, 0.1f}, 0.001f, {1.5f, 1.5f, 0}},
    };
    // The plugins below run against this one material, so the stadium's loop has to come first:
    // once the harbour has written _AngleSpeed, the check for 0 would fail.
    const km::MaterialRef sky = Sky();
    auto* stadium = Plugin<StadiumPlugin>();
    for (int i = 0; i < 2; ++i) {
        auto* flag = km::GameObject::Create("Flag")->AddComponent<km::Cloth>();
        (i == 0 ? stadium->Horizontal_Flag : stadium->Vertial_Flag).push_back(flag->GetHandleAs<km::Cloth>());
    }
    stadium->Vertial_Flag.emplace_back();  // a flag that is gone
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wind.x << " " << c.wind.y << " " << c.wind.z);
        stadium->windTakeEffect(c.wind);
        EXPECT_EQ(sky->GetFloat("_AngleSpeed"), 0.0f) << "the stadium's wind leaves the skybox alone";
        for (const auto* flags : {&stadium->Horizontal_Flag, &stadium->Vertial_Flag}) {
            const km::Cloth* cloth = flags->front().Get();
            EXPECT_NEAR(cloth->externalAcceleration.x, c.flag.x, 1e-5f);
            EXPECT_NEAR(cloth->externalAcceleration.y, c.flag.y, 1e-5f);
            EXPECT_EQ(cloth->externalAcceleration.z, 0.0f);
        }
    }
    auto* harbour = Plugin<HarbourPlugin>();
    for (const Case& c : cases) {
        harbour->windTakeEffect(c.wind);
        EXPECT_NEAR(sky->GetFloat("_AngleSpeed"), c.angleSpeed, 1e-6f);
    }
    // No wind in the table yields 0.7, so finding it unchanged shows that the military base wrote
    // nothing.
    sky->SetFloat("_AngleSpeed", 0.7f);
    Plugin<MilitaryPlugin>()->windTakeEffect({3, 0, 0});
    EXPECT_EQ(sky->GetFloat("_AngleSpeed"), 0.7f) << "the military base ignores the wind";
}

TEST_F(FieldTest, TheFactoryReadsOneRoutePerChildOfItsRouteRoot) {
    km::GameObject* root = km::GameObject::Create("Routes");
    // The route without waypoints must keep its slot. If it were dropped, the route of two would
    // move from index 2 to 1 and no longer match its child index.
    for (int waypoints : {4, 0, 2}) {
        km::GameObject* route = km::GameObject::Create("Route");
        route->GetTransform().SetParent(&root->GetTransform(), false);
        for (int i = 0; i < waypoints; ++i)
            km::GameObject::Create("Point")->GetTransform().SetParent(&route->GetTransform(), false);
    }
    km::GameObject* field = km::GameObject::Create("GoField");
    // Added by hand and not through Plugin(), because that helper starts the component at once and
    // the routes are read at start. The root has to be assigned in between.
    auto* factory = field->AddComponent<FactoryPlugin>();
    factory->EnemyRoutesRoot = root->GetHandle();
    factory->EnsureStarted();
    ASSERT_EQ(factory->EnemyRoutes().size(), 3u);
    EXPECT_EQ(factory->EnemyRoutes()[0].size(), 4u);
    EXPECT_EQ(factory->EnemyRoutes()[1].size(), 0u);
    EXPECT_EQ(factory->EnemyRoutes()[2].size(), 2u);
    EXPECT_EQ(factory->EnemyRoutes()[2][1].Get(),
              root->GetTransform().GetChild(2)->GetChild(1)->GetGameObject());
    EXPECT_EQ(CountLog("EnemyRoutesRoot exists"), 1);
    EXPECT_TRUE(Plugin<FactoryPlugin>()->EnemyRoutes().empty()) << "no route root";
}

// Gives a FieldManager its surroundings: level 2 with two entrance clips, level 3 with none, a
// registered field object, a camera holder with a clip player and a tagged parent for the effects.
class FieldManagerTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        Write("Prefabs/Environment/Attend_01", R"({"type": "clip", "length": 2})");
        Write("Prefabs/Environment/Attend_02", R"({"type": "clip", "length": 3})");
        Write("Prefabs/Effect/FX_Dustlowend", R"({"type": "template", "root": {"name": "FX_Dustlowend"}})");
        Write("Prefabs/Effect/FX_Steamlowend", R"({"type": "template", "root": {"name": "FX_Steamlowend"}})");
        // The name that an empty particle entry produces, nothing plus the tier's suffix. With
        // this template present, a test can see that an empty entry between two bars is still
        // loaded.
        Write("Prefabs/Effect/lowend", R"({"type": "template", "root": {"name": "lowend"}})");
        Write("Prefabs/Effect/FX_Dusthighend", R"({"type": "template", "root": {"name": "FX_Dusthighend"}})");
        km::Resources::SetRoot(root_);
        auto& level = Tables().Level.emplace_back();
        level.ID = 2;
        level.attendAnims = {"Attend_01", "Attend_02"};
        Tables().Level.emplace_back().ID = 3;
        Publish();

        field_ = km::GameObject::Create("GoField");
        StaticObjectManager::goField() = field_->GetHandle();
        holder_ = km::GameObject::Create("CameraHolder");
        holder_->SetTag("amsound");
        holder_->GetTransform().SetParent(&field_->GetTransform(), false);
        holder_->AddComponent<km::ClipPlayer>();
        fx_ = km::GameObject::Create("Fx");
        fx_->SetTag("FxTemporaire");
        fx_->SetLayer(km::Layers::NameToLayer("Ground"));
    }
    corvane::FieldDataDefine FieldRow(int id) {
        corvane::FieldDataDefine row;
        row.ID = id;
        return row;
    }
    static void Frames(int n) { km::FrameLoop::Step(n, 1.0 / 60.0); }

    km::GameObject* field_ = nullptr;
    km::GameObject* holder_ = nullptr;
    km::GameObject* fx_ = nullptr;
};

TEST_F(FieldManagerTest, EachBattlePicksOneEntranceClipFromTheSeededSource) {
    int picked[2] = {0, 0};
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        // A second generator with the same seed predicts the choice. This holds while the clip
        // pick is the first draw from the global source after seeding; an extra draw in the
        // constructor or earlier in Load() would break the match.
        km::Random expected(seed);
        const char* clip = expected.Range(0, 2) == 0 ? "Attend_01" : "Attend_02";
        km::Random::Global().Seed(seed);
        FieldManager field;
        field.Load(FieldRow(2), {}, GameType::TargetPractice);
        EXPECT_EQ(field.attendAnimName, clip) << seed;
        EXPECT_FALSE(field.AttendAnimOk);
        ++picked[field.attendAnimName == "Attend_01" ? 0 : 1];
    }
    EXPECT_GT(picked[0], 0);
    EXPECT_GT(picked[1], 0);
}

TEST_F(FieldManagerTest, TheEntranceClipEndsPausesAndIsSkipped) {
    int done = 0;
    const FieldManager::JobDone count = [&done](Shoot_Res_Status s) {
        done += s == Shoot_Res_Status::AttendAnim;
    };
    km::Random::Global().Seed(3);
    FieldManager field;
    field.Load(FieldRow(2), {}, GameType::TargetPractice);
    const float length = field.attendAnimName == "Attend_01" ? 2.0f : 3.0f;
    field.PlayAttend(count);
    EXPECT_FLOAT_EQ(field.finishedTime, length);
    // Pausing stops the clip but not its timer: the speed is 0, yet the end call still arrives
    // after the full length. The two extra frames, 122 in all for a clip of 2 seconds, leave room
    // for rounding.
    field.SafePause();
    EXPECT_EQ(field.m_attend->GetState(field.attendAnimName)->Speed(), 0.0f);
    Frames(static_cast<int>(length * 60) + 2);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(field.AttendAnimOk);
    field.JumpAttend(count);
    EXPECT_EQ(done, 1) << "after its end a skip does nothing";

    FieldManager skipped;
    skipped.Load(FieldRow(2), {}, GameType::TargetPractice);
    skipped.PlayAttend(count);
    // Moves the holder away, so that (0, 5, 0) after the skip must have been written by
    // JumpAttend().
    holder_->GetTransform().SetLocalPosition({9, 9, 9});
    skipped.JumpAttend(count);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(holder_->GetTransform().GetLocalPosition(), glm::vec3(0, 5, 0));
    // Four seconds outlast the longer clip of 3, so an end call still pending would have raised
    // the count to 3.
    Frames(4 * 60);
    EXPECT_EQ(done, 2) << "the pending end call was cancelled";

    FieldManager none;
    none.Load(FieldRow(3), {}, GameType::TargetPractice);
    EXPECT_TRUE(none.AttendAnimOk) << "a level without entrance clips";
    // Load() has already set the flag. Clearing it shows that PlayAttend() sets it too when there
    // is no clip, here even with a null callback.
    none.AttendAnimOk = false;
    none.PlayAttend(nullptr);
    EXPECT_TRUE(none.AttendAnimOk);
}

TEST_F(FieldManagerTest, ParticlesComeInTheDeviceTiersVariantUnderTheEffectsRoot) {
    struct Case {
        const char* names;
        End_Device tier;
        GameType game;
        std::vector<std::string> made;
    };
    // Names are split at the bars and the tier's suffix is added to each piece: FX_Dust on a
    // low-end device loads FX_Dustlowend. Actual combat makes no particles, and neither does the
    // name none.
    const Case cases[] = {
        {"FX_Dust|FX_Steam",
         End_Device::LowEnd,
         GameType::TargetPractice,
         {"FX_Dustlowend(Clone)", "FX_Steamlowend(Clone)"}},
        {"FX_Dust||FX_Steam",
         End_Device::LowEnd,
         GameType::TargetPractice,
         {"FX_Dustlowend(Clone)", "lowend(Clone)", "FX_Steamlowend(Clone)"}},
        {"FX_Dust", End_Device::HighEnd, GameType::TargetPractice, {"FX_Dusthighend(Clone)"}},
        {"FX_Dust", End_Device::LowEnd, GameType::ActualCombat, {}},
        {"none", End_Device::LowEnd, GameType::TargetPractice, {}},
    };
    QelCore::Core::hardware = std::make_unique<DetectHardware>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        QelCore::Core::hardware->performance(c.tier);
        corvane::FieldShapeDataDefine shape;
        shape.EnvParticleName = c.names;
        FieldManager field;
        field.Load(FieldRow(3), shape, c.game);
        // Loading may take several frames, so this waits up to 30 and stops once the expected
        // number has arrived. A case expecting none skips the wait, and the two frames after it
        // give surplus particles a chance to show up.
        for (int i = 0; i < 30 && field.m_EnvParticles.size() < c.made.size(); ++i)
            Frames(1);
        Frames(2);
        std::vector<std::string> made;
        for (const auto& p : field.m_EnvParticles) {
            ASSERT_NE(p.Get(), nullptr);
            made.push_back(std::string(p->GetName()));
            EXPECT_EQ(p->GetTransform().GetParent(), &fx_->GetTransform());
            EXPECT_EQ(p->GetLayer(), fx_->GetLayer());
        }
        std::sort(made.begin(), made.end());
        std::vector<std::string> expected = c.made;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(made, expected);
    }
}

TEST_F(FieldManagerTest, WindTurnsTheSkyCloudsAndReachesThePlugin) {
    struct Case {
        glm::vec3 wind;
        float speed;
        const char* state;
    };
    // The speeds fit 0.001 times the wind length, held between 0.0001 and 0.002: 0.05 would give
    // 0.00005 and is raised to 0.0001, while 3 is cut to 0.002. A positive x selects windcloud; a
    // negative x, or a wind along z alone, selects the other state.
    const Case cases[] = {
        {{1, 0, 0}, 0.001f, "windcloud"},
        {{2, 0, 0}, 0.002f, "windcloud"},
        {{0.05f, 0, 0}, 0.0001f, "windcloud"},
        {{0, 0, 3}, 0.002f, "windcloudcounterwise"},
        {{-1, 0, 0}, 0.001f, "windcloudcounterwise"},
    };
    Write("Prefabs/Environment/SkyWind", R"({"type": "controller", "states": [
        {"name": "windcloud", "length": 60, "loop": true}, {"name": "windcloudcounterwise", "length": 60, "loop": true}]})");
    km::GameObject* sky = km::GameObject::Create("sky");
    sky->GetTransform().SetParent(&field_->GetTransform(), false);
    auto* animator = sky->AddComponent<km::Animator>();
    auto controller = std::dynamic_pointer_cast<const km::ControllerAsset>(
        km::Resources::Load("Prefabs/Environment/SkyWind"));
    ASSERT_NE(controller, nullptr);
    animator->SetController(controller->Controller());

    FieldManager bare;
    ClearLog();
    bare.windTakeEffect({1, 0, 0});
    EXPECT_FLOAT_EQ(animator->GetSpeed(), 0.001f) << "a field without a plugin still turns its sky";
    EXPECT_EQ(CountLog("", km::LogLevel::Warning), 0) << "and says nothing of the missing plugin";

    // Skybox, plugin, manager, in this order: mField is checked right after construction, so the
    // plugin has to be on field_ by then.
    const km::MaterialRef skybox = Sky();
    Plugin<HarbourPlugin>(field_);
    FieldManager field;
    ASSERT_NE(field.mField.Get(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        field.windTakeEffect(c.wind);
        Frames(1);
        EXPECT_FLOAT_EQ(animator->GetSpeed(), c.speed);
        EXPECT_TRUE(animator->GetCurrentStateInfo().IsName(c.state));
        EXPECT_GT(skybox->GetFloat("_AngleSpeed"), 0.0f);
    }
    // The last case left the speed at 0.001. A wind of 2 would set 0.002, so the old value shows
    // that nothing was done.
    StaticObjectManager::goField() = {};
    FieldManager gone;
    gone.windTakeEffect({2, 0, 0});
    EXPECT_FLOAT_EQ(animator->GetSpeed(), 0.001f) << "no field object: nothing";
}

}  // namespace
}  // namespace targettest
