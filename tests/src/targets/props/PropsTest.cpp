// The field props: the metal barrels' timers and chunk contacts, the lamps' breaks, the blast
// props' three buttons with the held light fade, the crate swapped on a press through the main
// camera, and template light maps appended once per template.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/content/DelayedCalls.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/schedule/Routine.h"
#include "engine/time/Time.h"
#include "src/targets/TargetsFixture.h"
#include "targets/props/CorridorLamp.h"
#include "targets/props/DeskLamp.h"
#include "targets/props/IIIDB_Destroyer.h"
#include "targets/props/MetalBarrel.h"
#include "targets/props/PrefabLightmapData.h"
#include "targets/props/PropaneTank_Explode.h"

namespace targettest {
namespace {

// The same value serves as frame time and as fixed physics step, so a given number of frames
// brings a predictable number of physics steps.
constexpr double kDt = 1.0 / 60.0;

// Drives the props without real collisions: contact and pointer handlers are called directly with
// hand-made arguments, keys and touches are fed in as input frames, and time passes only when a
// test steps the frame loop. A test that makes a prop therefore has to run a few frames before it
// checks anything the prop does on start.
class PropsTest : public TargetsTest {
protected:
    void SetUp() override {
        TargetsTest::SetUp();
        km::Time::SetFixedDeltaTime(kDt);
    }
    // Input state is global. Keys or touches left down by one test would otherwise still be down
    // when the next one starts.
    void TearDown() override {
        km::Input::Reset();
        TargetsTest::TearDown();
    }
    // Rounds to the nearest whole frame. The added 0.5 keeps a quotient such as 5.9999 for 0.1 s
    // from being cut to 5 frames instead of 6; 0.25 s gives 15 frames.
    static void Seconds(double s) { km::FrameLoop::Step(static_cast<int>(s / kDt + 0.5), kDt); }
    // Fills in only the other object and leaves the remaining fields at their defaults, so this
    // suits handlers that decide by the object touched, not by contact points or speeds.
    static km::ContactInfo ContactWith(km::GameObject* other) {
        km::ContactInfo info;
        info.otherObject = other->GetHandle();
        return info;
    }
    static km::GameObject* Tagged(const char* name, const char* tag) {
        km::GameObject* obj = km::GameObject::Create(name);
        obj->SetTag(tag);
        return obj;
    }

    // The pointers are plain and own nothing. A barrel is destroyed some time after its burst, so
    // a test that runs that long must take a handle first and stop using obj, barrel, fire and
    // light.
    struct Barrel {
        km::GameObject* obj = nullptr;
        MetalBarrel* barrel = nullptr;
        km::GameObject* fire = nullptr;
        km::Light* light = nullptr;
        std::vector<km::GameObject*> chunks;
    };
    // A barrel far from everything, with flames, a light and two hidden chunks that have bodies.
    static Barrel MakeBarrel(const char* name, glm::vec3 at, bool autoDestroy) {
        Barrel b;
        b.obj = km::GameObject::Create(name);
        b.obj->GetTransform().SetPosition(at);
        b.obj->AddComponent<km::MeshRenderer>();
        b.obj->AddComponent<km::BoxCollider>();
        // Kinematic, so that gravity doesn't move the barrel while its timer runs.
        b.obj->AddComponent<km::Rigidbody>()->SetKinematic(true);
        b.barrel = b.obj->AddComponent<MetalBarrel>();
        b.barrel->AutoDestroy = autoDestroy;
        b.fire = km::GameObject::Create("fire");
        b.fire->GetTransform().SetParent(&b.obj->GetTransform(), false);
        b.barrel->FireFX = b.fire->GetHandle();
        km::GameObject* lightObj = km::GameObject::Create("light");
        lightObj->GetTransform().SetParent(&b.obj->GetTransform(), false);
        b.light = lightObj->AddComponent<km::Light>();
        // The starting level for the dimming checks, which expect less than 1 after the burst and
        // about 0 a second later.
        b.light->intensity = 1.0f;
        b.barrel->ExpLight = lightObj->GetHandle();
        for (int i = 0; i < 2; ++i) {
            // The chunks get a body but no collider, so physics gives them no contacts of their
            // own. With gravity off, their speed after a burst comes from the push the barrel
            // gives them.
            km::GameObject* chunk = Tagged("chunk", MetalBarrel::kChunkTag);
            chunk->GetTransform().SetPosition(at + glm::vec3(0, 50, 0));
            chunk->AddComponent<km::Rigidbody>()->SetUseGravity(false);
            // Hidden here so that finding a chunk active later proves that the burst showed it.
            chunk->SetActive(false);
            b.chunks.push_back(chunk);
            b.barrel->Chunks.push_back(chunk->GetHandle());
        }
        return b;
    }
    // The barrel object outlives its burst by several seconds, so its existence says nothing about
    // it. The switched-off renderer is the sign used instead.
    static bool Burst(const Barrel& b) { return !b.obj->GetComponent<km::Renderer>()->IsEnabled(); }
};

// The waits add up to narrow windows around the two deadlines. The barrel is whole at 1.9 s and
// burst at 2.1 s, then still present at 6.9 s and gone at 7.2 s. The slack on both sides absorbs
// the frames lost to rounding and to start-up, so a changed delay in the barrel needs these sums
// worked out again.
TEST_F(PropsTest, ADefaultMetalBarrelBurstsAfterTwoSecondsAndIsGoneFiveSecondsLater) {
    Barrel b = MakeBarrel("barrel", {0, 0, 0}, true);
    // Taken while the barrel is alive. Once it is destroyed the handle yields null, whereas the
    // plain pointer would dangle.
    const km::Handle<km::GameObject> handle = b.obj->GetHandle();
    Seconds(0.1);
    EXPECT_FALSE(b.fire->IsActiveSelf()) << "the flames start hidden";
    Seconds(1.8);
    EXPECT_FALSE(Burst(b));
    Seconds(0.2);
    ASSERT_TRUE(Burst(b));
    // The remains must neither block anything nor start to move during the seconds before the
    // object is removed.
    EXPECT_FALSE(b.obj->GetComponent<km::BoxCollider>()->IsEnabled());
    EXPECT_TRUE(b.obj->GetComponent<km::Rigidbody>()->IsKinematic());
    for (km::GameObject* chunk : b.chunks) {
        EXPECT_TRUE(chunk->IsActiveSelf());
        // The force pushes along the chunk's own -z; the torques are random.
        EXPECT_LT(chunk->GetComponent<km::Rigidbody>()->GetVelocity().z, 0.0f);
    }
    EXPECT_LT(b.light->intensity, 1.0f) << "the light dims every physics step after the burst";
    Seconds(1.0);
    EXPECT_LE(b.light->intensity, 0.0f);
    // The light falls in steps, so the last one may carry it a little below 0. The bound leaves
    // room for that overshoot but fails if the dimming goes on.
    EXPECT_GT(b.light->intensity, -0.3f) << "it stops once at or below 0";
    Seconds(3.8);
    EXPECT_NE(handle.Get(), nullptr);
    Seconds(0.3);
    EXPECT_EQ(handle.Get(), nullptr);
}

// Follows the number of pending delayed calls, because a burst is scheduled rather than carried
// out on the spot. Only the second barrel is examined; the first lends it two chunks to be touched
// by.
TEST_F(PropsTest, ChunksSetABarrelBurningOnceAndAClickSchedulesAnotherBurst) {
    Barrel first = MakeBarrel("first", {0, 0, 0}, true);
    // Made without its own timer, so each burst pending for it comes from a contact or a click.
    Barrel second = MakeBarrel("second", {10, 0, 0}, false);
    km::GameObject* stone = Tagged("stone", "Untagged");
    Seconds(0.1);
    // The count covers the whole program and not one barrel, so the checks below compare with this
    // baseline instead of with 0.
    const size_t before = km::DelayedCalls::PendingCount();
    second.barrel->OnContactEnter(ContactWith(stone));
    EXPECT_FALSE(second.fire->IsActiveSelf()) << "only chunks set it burning";
    second.barrel->OnContactEnter(ContactWith(first.chunks[0]));
    // The barrel already burns from the contact before, so this one must not schedule a second
    // burst.
    second.barrel->OnContactEnter(ContactWith(first.chunks[1]));
    EXPECT_TRUE(second.fire->IsActiveSelf());
    EXPECT_EQ(km::DelayedCalls::PendingCount(), before + 1) << "two chunk contacts, one burst";

    km::PointerEvent press;
    second.barrel->OnPointerDown(press);
    EXPECT_EQ(km::DelayedCalls::PendingCount(), before + 2) << "a click on a burning barrel adds one";
    EXPECT_FALSE(second.barrel->BreakByClick);
    second.barrel->OnPointerDown(press);
    EXPECT_EQ(km::DelayedCalls::PendingCount(), before + 2) << "a second click does nothing";

    // No frame has run since the contacts and clicks, so both pending bursts count from the same
    // moment. The earlier one has to fall between 2.8 and 3.0 s after it.
    Seconds(2.8);
    EXPECT_FALSE(Burst(second));
    Seconds(0.2);
    EXPECT_TRUE(Burst(second));
    EXPECT_FALSE(second.fire->IsActiveSelf()) << "the burst puts the flames out";
}

// Covers both lamps. The corridor lamp swaps the mesh name on its model and starts its effect,
// while the desk lamp hides some objects and shows another. In both halves an excluded tag comes
// first, so that the later change can only be due to the chunk.
TEST_F(PropsTest, LampsBreakOnTheFirstContactOfATagTheyDoNotExclude) {
    struct Case {
        const char* what;
        bool skinned;
    };
    // The lamp is given just the model object and has to find the renderer on it, whichever of the
    // two kinds it is.
    for (const Case& c : {Case{"a skinned model", true}, Case{"a plain model", false}}) {
        km::GameObject* lampObj = km::GameObject::Create("corridor lamp");
        auto* clip = lampObj->AddComponent<km::ClipPlayer>();
        clip->SetPlayAutomatically(false);
        km::GameObject* model = km::GameObject::Create("model");
        // The two branches give pointers to different classes, which have no common type in a
        // conditional expression. Casting one to the base lets the other convert.
        km::Renderer* r = c.skinned
                              ? static_cast<km::Renderer*>(model->AddComponent<km::SkinnedMeshRenderer>())
                              : model->AddComponent<km::MeshRenderer>();
        r->SetMeshName("lamp");
        km::GameObject* fxObj = km::GameObject::Create("fx");
        auto* fx = fxObj->AddComponent<km::ParticleSystem>();
        fx->main.playOnAwake = false;
        // Emission starts off and the effect silent, so the check after the break shows that the
        // lamp switched on both.
        fx->emission.enabled = false;
        auto* lamp = lampObj->AddComponent<CorridorLamp>();
        lamp->NormalMesh = model->GetHandle();
        lamp->BrokenMesh = "lamp_broken";
        lamp->FX = fxObj->GetHandle();
        Seconds(0.1);

        // None of the three excluded tags may break the lamp, and they come one after another on
        // the same lamp, so a single wrong one fails the checks below.
        for (const char* tag : {"Player", "Untagged", "GameController"})
            lamp->OnContactEnter(ContactWith(Tagged("passer", tag)));
        EXPECT_FALSE(lamp->Crushed) << c.what;
        EXPECT_EQ(r->GetMeshName(), "lamp") << c.what;

        lamp->OnContactEnter(ContactWith(Tagged("chunk", "BarrelChunk")));
        EXPECT_TRUE(lamp->Crushed) << c.what;
        EXPECT_EQ(r->GetMeshName(), "lamp_broken") << c.what;
        EXPECT_TRUE(fx->emission.enabled && fx->IsPlaying()) << c.what;
        // A third name tells a second break from none at all: breaking again would write
        // lamp_broken, which could not be told apart if that name were still set.
        r->SetMeshName("mended");
        lamp->OnContactEnter(ContactWith(Tagged("chunk", "BarrelChunk")));
        EXPECT_EQ(r->GetMeshName(), "mended") << "it breaks once: " << c.what;
    }

    km::GameObject* deskObj = km::GameObject::Create("desk lamp");
    deskObj->AddComponent<km::MeshRenderer>();
    deskObj->AddComponent<km::BoxCollider>();
    km::GameObject* shade = km::GameObject::Create("shade");
    km::GameObject* broken = km::GameObject::Create("broken");
    auto* desk = deskObj->AddComponent<DeskLamp>();
    desk->brokenObj = broken->GetHandle();
    desk->hidingObjs = {shade->GetHandle()};
    Seconds(0.1);
    // The broken version was created active, so it is the lamp that hid it during the first
    // frames.
    EXPECT_FALSE(broken->IsActiveSelf());
    desk->OnContactEnter(ContactWith(Tagged("player", "Player")));
    EXPECT_TRUE(shade->IsActiveSelf());
    desk->OnContactEnter(ContactWith(Tagged("chunk", "BarrelChunk")));
    EXPECT_FALSE(shade->IsActiveSelf());
    EXPECT_TRUE(broken->IsActiveSelf());
    EXPECT_FALSE(deskObj->GetComponent<km::Renderer>()->IsEnabled());
    // The corridor lamp was checked by a repeated contact; here the switched-off collider is what
    // stands against a second break.
    EXPECT_FALSE(deskObj->GetComponent<km::BoxCollider>()->IsEnabled()) << "no further contact";
}

// The tank keeps one clock, t, and one hold, pauseTime, for all its fades, and each explosion
// starts a fade as a routine hosted on the root. The order of the presses matters: the first fade
// has to be held and left unfinished by the reset, so that the second explosion finds it still
// there.
TEST_F(PropsTest, TheTankExplodesPausesAndResetsOnTheThreeButtonsWithItsFadeHeld) {
    km::GameObject* root = km::GameObject::Create("tank");
    km::GameObject* intact = km::GameObject::Create("intact");
    km::GameObject* exploding = km::GameObject::Create("exploding");
    exploding->AddComponent<km::ClipPlayer>()->SetPlayAutomatically(false);
    // Exploding model and scorch mark start hidden, as a tank that hasn't gone off yet, so the
    // first press has to show them.
    exploding->SetActive(false);
    km::GameObject* scorch = km::GameObject::Create("scorch");
    scorch->SetActive(false);
    auto* sparks = km::GameObject::Create("sparks")->AddComponent<km::ParticleSystem>();
    sparks->main.playOnAwake = false;
    auto* light = km::GameObject::Create("flash")->AddComponent<km::Light>();
    auto* tank = root->AddComponent<PropaneTank_Explode>();
    tank->PropaneTank = intact->GetHandle();
    tank->PropaneTankExplode = exploding->GetHandle();
    tank->ScorchMark = scorch->GetHandle();
    tank->SparkParticles = sparks->GetHandleAs<km::ParticleSystem>();
    tank->ExplodeLight = light->GetHandleAs<km::Light>();
    Seconds(0.1);

    auto press = [](int key) {
        km::InputFrame down;
        down.keys.push_back({key, true});
        // The loop gets one frame with the key down, in which the tank sees the press.
        km::Input::BeginFrame(down);
        km::FrameLoop::Step(1, kDt);
        km::InputFrame up;
        up.keys.push_back({key, false});
        // The release is fed in without a frame of its own. The frames that Seconds runs next then
        // see the key up.
        km::Input::BeginFrame(up);
    };
    press('z');  // Fire1
    EXPECT_FALSE(intact->IsActiveSelf());
    EXPECT_TRUE(exploding->IsActiveSelf());
    EXPECT_TRUE(scorch->IsActiveSelf());
    EXPECT_TRUE(sparks->IsPlaying());
    EXPECT_EQ(km::Routines::HostedCount(root), 1);
    Seconds(0.25);
    const float fading = light->intensity;
    // The light has to be strictly between the two ends here. A fade that hadn't begun or had
    // already finished would also stand still, and the hold checks below would prove nothing.
    EXPECT_LT(fading, 15.0f);
    EXPECT_GT(fading, 0.0f);

    press('x');  // Fire2: the fade holds
    EXPECT_EQ(tank->pauseTime, 1.0f);
    EXPECT_TRUE(sparks->IsPaused());
    // Read after the press and not taken from fading, since the press itself runs a frame. The
    // comparisons are exact because a held fade must not move at all.
    const float held = light->intensity;
    Seconds(2.0);
    EXPECT_EQ(light->intensity, held);
    press('c');  // Fire3: the tank is whole again, the fade still held and running
    EXPECT_TRUE(intact->IsActiveSelf());
    EXPECT_FALSE(exploding->IsActiveSelf());
    EXPECT_FALSE(scorch->IsActiveSelf());
    EXPECT_FALSE(sparks->IsPlaying());
    Seconds(1.0);
    EXPECT_EQ(light->intensity, held);
    // The reset brings back the objects but doesn't stop the routine, which goes on waiting at the
    // held level.
    EXPECT_EQ(km::Routines::HostedCount(root), 1);

    press('z');  // a second fade beside the first: both advance the one clock
    EXPECT_EQ(km::Routines::HostedCount(root), 2);
    // This press also lifts the hold, or neither fade could end. One second is enough for the two
    // together to bring the clock to its end once, but not twice.
    Seconds(1.0);
    // One fade met the end of the clock and set it back to 0; the other runs on from there.
    EXPECT_EQ(km::Routines::HostedCount(root), 1);
    EXPECT_LT(tank->t, 1.0f);
    // More than the remaining fade needs, now that it advances the clock alone.
    Seconds(1.1);
    EXPECT_EQ(km::Routines::HostedCount(root), 0);
    // The last fade leaves the clock at its start, ready for another explosion.
    EXPECT_EQ(tank->t, 0.0f);
    EXPECT_EQ(light->intensity, 0.0f);
}

TEST_F(PropsTest, APressThroughTheMainCameraReplacesTheCrateByItsDestroyedVersion) {
    // Makes the touch at (100, 50) the exact middle of the screen. The ray then runs straight
    // ahead from the camera, which stays at its default pose, and meets the crate placed 5 units
    // in front.
    km::Screen::SetResolution(200, 100);
    // The press is cast through the camera found by this tag; without the tag there is no main
    // camera to cast from.
    km::GameObject* eye = Tagged("eye", "MainCamera");
    eye->AddComponent<km::Camera>();
    km::GameObject* crate = km::GameObject::Create("crate");
    crate->GetTransform().SetPosition({0, 0, 5});
    crate->GetTransform().SetLocalScale({2, 2, 2});
    crate->AddComponent<km::BoxCollider>();
    auto* destroyer = crate->AddComponent<IIIDB_Destroyer>();
    // The template names no assets, so the resolver passed in last can return null for everything.
    destroyer->DestroyedPrefab = km::Template::FromJson(
        nlohmann::json::parse(R"({"type": "template", "root": {"name": "CrateBroken"}})"), "CrateBroken",
        "CrateBroken.json", [](std::string_view) -> km::AssetRef { return nullptr; });
    ASSERT_NE(destroyer->DestroyedPrefab, nullptr);
    // The crate is destroyed within the one frame run below, so its end can only be seen through a
    // handle.
    const km::Handle<km::GameObject> handle = crate->GetHandle();

    km::InputFrame touch;
    touch.touches.push_back(km::Touch{0, km::TouchPhase::Began, {100, 50}});
    km::Input::BeginFrame(touch);
    km::FrameLoop::Step(1, kDt);
    EXPECT_EQ(handle.Get(), nullptr);
    // Instances carry the template's name with "(Clone)" added.
    km::GameObject* broken = km::GameObject::Find("CrateBroken(Clone)");
    ASSERT_NE(broken, nullptr);
    // Position and scale are the crate's own, since the template sets neither.
    EXPECT_EQ(broken->GetTransform().GetPosition(), glm::vec3(0, 0, 5));
    EXPECT_EQ(broken->GetTransform().GetLocalScale(), glm::vec3(2, 2, 2));
}

// Indices in a template count from the start of its own list. On the first use they are shifted by
// the number of maps the scene already has, and later instances must get the same shift again
// instead of one based on the grown list.
TEST_F(PropsTest, TemplateLightMapsAreAppendedOncePerTemplate) {
    km::RenderSettings::SetLightmaps({"scene_0", "scene_1"});
    const char* field = R"({"type": "template", "root": {"name": "Field",
        "components": [{"type": "PrefabLightmapData", "fields": {
            "m_Lightmaps": ["field_0", "field_1", "field_2"],
            "m_RendererInfo": [
                {"renderer": {"ref": "Wall"}, "lightmapIndex": 1, "lightmapOffsetScale": [0.5, 0.5, 0, 0.5]},
                {"renderer": {"ref": "Floor"}, "lightmapIndex": 2}]}}],
        "children": [{"name": "Wall", "components": [{"type": "MeshRenderer"}]},
                     {"name": "Floor", "components": [{"type": "MeshRenderer"}]}]}})";
    km::GameObject* first = Make(field);
    ASSERT_NE(first, nullptr);
    const std::vector<std::string> five{"scene_0", "scene_1", "field_0", "field_1", "field_2"};
    EXPECT_EQ(km::RenderSettings::GetLightmaps(), five);
    const km::Renderer* wall = Child(first, "Wall")->GetComponent<km::Renderer>();
    // Two scene maps come first, so the wall's index 1 becomes 2 + 1 = 3 and the floor's 2 becomes
    // 4.
    EXPECT_EQ(wall->GetLightmapIndex(), 3);
    EXPECT_EQ(wall->GetLightmapScaleOffset(), glm::vec4(0.5f, 0.5f, 0.0f, 0.5f));
    EXPECT_EQ(Child(first, "Floor")->GetComponent<km::Renderer>()->GetLightmapIndex(), 4);

    // The same template made again (a level loaded again) adds nothing and shares the entries.
    km::GameObject* second = Make(field);
    EXPECT_EQ(km::RenderSettings::GetLightmaps(), five);
    // Still 3. Shifting by the current length of the list would have given 5 + 1 = 6.
    EXPECT_EQ(Child(second, "Wall")->GetComponent<km::Renderer>()->GetLightmapIndex(), 3);

    // No renderer entries: the list stays as it is, textures or not.
    Make(R"({"type": "template", "root": {"name": "Bare", "components": [{"type": "PrefabLightmapData",
        "fields": {"m_Lightmaps": ["bare_0"]}}]}})");
    EXPECT_EQ(km::RenderSettings::GetLightmaps(), five);
}

}  // namespace
}  // namespace targettest
