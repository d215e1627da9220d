// The engine's component types as documents describe them: values from template documents reach
// the components, silent fields keep their defaults, document bindings and clip events reach
// operations by name, and the registrations outlive resets.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <typeindex>

#include "ContentTestTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/input/Screen.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BlurHole.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Projector.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/res/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace km::test {
namespace {

class EngineComponentsTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        UseFixtures();
    }
    // Separate from SetUp because a test that calls ResetAll midway has to set the resolution and
    // the resource root again before it loads a template.
    static void UseFixtures() {
        Screen::SetResolution(800, 600);
        Resources::SetRoot(std::filesystem::path(KM_SOURCE_DIR) /
                           "tests/engine/content/fixtures/engine/resources");
    }
    // A failed load is recorded as a test failure but the null is still returned. Get dereferences
    // the root for an empty path and for a child path alike, so assert on the result before
    // passing it on.
    static GameObject* Make(std::string_view path) {
        GameObject* o = Instantiate(path);
        EXPECT_TRUE(o) << path;
        return o;
    }
    // Finds a component by the path of its object below the root; an empty path means the root
    // itself. A wrong path and a missing component are each reported with the path, and both
    // return null, so chaining a call onto the result crashes the test after the report.
    template <class T>
    static T* Get(GameObject* root, std::string_view path) {
        Transform* t = path.empty() ? &root->GetTransform() : root->GetTransform().Find(path);
        EXPECT_TRUE(t) << path;
        T* c = t ? t->GetGameObject()->GetComponent<T>() : nullptr;
        EXPECT_TRUE(c) << path;
        return c;
    }
};

// Allows for rounding in the layout arithmetic, which exact comparison of the vectors would not.
void ExpectNear(glm::vec2 got, glm::vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
}

// The expected values mirror the Hud template in the fixtures folder, so a change there has to be
// matched here. Other tests in this file also start from some of them, such as the slider at 4 and
// the toggle switched on.
TEST_F(EngineComponentsTest, UiTemplateValuesReachTheComponentsAndSilentFieldsKeepDefaults) {
    GameObject* hud = Make("Prefabs/Hud");
    ASSERT_TRUE(hud);

    auto* canvas = Get<Canvas>(hud, "");
    EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(canvas->sortOrder, 5);
    EXPECT_EQ(canvas->planeDistance, 100.0f);
    auto* scaler = Get<CanvasScaler>(hud, "");
    EXPECT_EQ(scaler->uiScaleMode, CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->referenceResolution, glm::vec2(1280, 720));
    EXPECT_EQ(scaler->matchWidthOrHeight, 0.0f);
    EXPECT_EQ(Get<CanvasGroup>(hud, "")->alpha, 0.5f);
    EXPECT_FALSE(Get<CanvasGroup>(hud, "")->ignoreParentGroups);

    auto* iconRect = Get<RectTransform>(hud, "Icon");
    EXPECT_EQ(iconRect->GetAnchorMin(), glm::vec2(0, 1));
    EXPECT_EQ(iconRect->GetAnchorMax(), glm::vec2(0, 1));
    EXPECT_EQ(iconRect->GetPivot(), glm::vec2(0, 1));
    EXPECT_EQ(iconRect->GetSizeDelta(), glm::vec2(64, 32));
    ExpectNear(iconRect->GetAnchoredPosition(), {10, -20});  // kept while the canvas sized its root
    auto* icon = Get<Image>(hud, "Icon");
    // The lines below dereference the sprite, so a missing one has to stop the test here.
    ASSERT_TRUE(icon->GetSprite());
    EXPECT_EQ(icon->GetSpriteName(), "Coin");
    // The sprite names its texture by resource path; its size and pivot are its own and do not
    // come from the RectTransform, which is 64 by 32.
    EXPECT_EQ(icon->GetSprite()->texture, "Textures/Sky");
    EXPECT_EQ(icon->GetSprite()->size, glm::vec2(32, 48));
    EXPECT_EQ(icon->GetSprite()->pivot, glm::vec2(0.5f, 0));
    EXPECT_NEAR(icon->color.x, 1.0f, 1e-6f);
    // An alpha byte of 128 becomes 128 / 255, about 0.502, not 0.5.
    EXPECT_NEAR(icon->color.w, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(icon->type, Image::Type::Filled);
    EXPECT_EQ(icon->fillMethod, Image::FillMethod::Horizontal);
    EXPECT_EQ(icon->GetFillAmount(), 0.25f);
    EXPECT_FALSE(icon->raycastTarget);
    EXPECT_TRUE(icon->fillClockwise);
    // The counterpart to the icon above: the same component type with no sprite, the simple type
    // and plain white.
    auto* plain = Get<Image>(hud, "Play");
    EXPECT_EQ(plain->type, Image::Type::Simple);
    EXPECT_EQ(plain->GetSprite(), nullptr);
    EXPECT_EQ(plain->color, glm::vec4(1));

    auto* label = Get<Text>(hud, "Label");
    EXPECT_EQ(label->GetText(), "Score: 0");
    EXPECT_EQ(label->fontSize, 28);
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(label->lineSpacing, 1.5f);
    EXPECT_TRUE(label->wrap);
    auto* photo = Get<RawImage>(hud, "Photo");
    EXPECT_EQ(photo->texture, "Textures/Sky");
    EXPECT_EQ(photo->uvRect, glm::vec4(0, 0, 0.5f, 0.5f));

    auto* slider = Get<Slider>(hud, "Volume");
    EXPECT_EQ(slider->GetMinValue(), 2.0f);
    EXPECT_EQ(slider->GetMaxValue(), 10.0f);
    EXPECT_TRUE(slider->GetWholeNumbers());
    // 4 is a whole number between 2 and 10, so it agrees with the limits and the whole number
    // setting checked above.
    EXPECT_EQ(slider->GetValue(), 4.0f);
    EXPECT_EQ(slider->GetDirection(), Slider::Direction::BottomToTop);
    EXPECT_TRUE(slider->interactable);
    auto* toggle = Get<Toggle>(hud, "Music");
    // The reference resolves to the Image component on the child, not merely to the child object.
    EXPECT_EQ(toggle->graphic.Get(), Get<Image>(hud, "Music/Check"));
    EXPECT_TRUE(toggle->IsOn());
    // Counted here and run in the next test, which expects SetValue, Play and SetIsOn in that
    // order.
    EXPECT_EQ(Get<Button>(hud, "Play")->bindings.size(), 3u);

    auto* scroll = Get<ScrollRect>(hud, "List");
    EXPECT_EQ(scroll->content.Get(), Get<RectTransform>(hud, "List/Content"));
    EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);
    EXPECT_FALSE(scroll->horizontal);
    EXPECT_TRUE(scroll->vertical);
    EXPECT_TRUE(scroll->inertia);
    // Sits on the same object as the ScrollRect, so one object's component list fills both.
    auto* list = Get<RecyclingList>(hud, "List");
    EXPECT_FALSE(list->horizontal);
    EXPECT_EQ(list->itemSize, 40.0f);
    EXPECT_EQ(list->moveStep, 20.0f);
    auto* column = Get<VerticalLayoutGroup>(hud, "List/Content");
    // Four different numbers, so two sides swapped in the order left, right, top, bottom would
    // show up.
    EXPECT_EQ(column->GetPadding().left, 1.0f);
    EXPECT_EQ(column->GetPadding().right, 2.0f);
    EXPECT_EQ(column->GetPadding().top, 3.0f);
    EXPECT_EQ(column->GetPadding().bottom, 4.0f);
    EXPECT_EQ(column->GetSpacing(), 6.0f);
    EXPECT_EQ(column->GetChildAlignment(), TextAnchor::UpperCenter);
    auto* grid = Get<GridLayoutGroup>(hud, "Grid");
    EXPECT_EQ(grid->GetCellSize(), glm::vec2(50, 60));
    EXPECT_EQ(grid->GetConstraint(), GridLayoutGroup::Constraint::FixedColumnCount);
    EXPECT_EQ(grid->GetConstraintCount(), 3);
    EXPECT_EQ(grid->GetStartCorner(), GridLayoutGroup::Corner::LowerRight);
    EXPECT_EQ(grid->GetStartAxis(), GridLayoutGroup::Axis::Horizontal);
    EXPECT_EQ(grid->GetPadding().left, 5.0f);
    EXPECT_EQ(grid->GetPadding().top, 0.0f);
    EXPECT_EQ(CountLog(""), 0);
}

TEST_F(EngineComponentsTest, AButtonClickRunsItsDocumentBindingsThroughOperationsByName) {
    // A tap on the button of one instance reaches that instance's slider, sound and toggle.
    GameObject* first = Make("Prefabs/Hud");
    GameObject* second = Make("Prefabs/Hud");
    ASSERT_TRUE(first && second);
    // Taken from the second instance's button, since the tap is aimed at a screen position and not
    // at an object.
    const glm::vec3 at = Get<RectTransform>(second, "Play")->GetWorldCenter();
    GameObject::Destroy(first);  // the later canvas would take the tap; the first is not under test
    // A click needs both phases from the same pointer id; beginning and ending at one point keeps
    // it on the button.
    EventSystem::Process(1, PointerPhase::Began, {at.x, at.y});
    EventSystem::Process(1, PointerPhase::Ended, {at.x, at.y});
    EXPECT_EQ(Get<Button>(second, "Play")->ClickCount(), 1);
    // The template starts the slider at 4, so 7 can only come from the binding.
    EXPECT_EQ(Get<Slider>(second, "Volume")->GetValue(), 7.0f);  // an int argument to a float operation
    EXPECT_TRUE(Get<AudioSource>(second, "Sound")->IsPlaying());
    EXPECT_FALSE(Get<Toggle>(second, "Music")->IsOn());
    // The check image is the toggle's graphic. That it is disabled shows the operation went
    // through the toggle's own logic and did more than change a flag.
    EXPECT_FALSE(Get<Image>(second, "Music/Check")->IsEnabled());

    // A live copy's bindings point into the copy.
    GameObject* copy = Instantiate(*second);
    ASSERT_TRUE(copy);
    // Moves the original away from 7 before the copy is pressed. If the copy's binding still
    // pointed at the original, the original would jump back to 7 and the last check of this block
    // would fail.
    Get<Slider>(second, "Volume")->SetValue(3);
    // Press runs the bindings directly, with no pointer events or hit test involved.
    EXPECT_TRUE(Get<Button>(copy, "Play")->Press());
    EXPECT_EQ(Get<Slider>(copy, "Volume")->GetValue(), 7.0f);
    EXPECT_EQ(Get<Slider>(second, "Volume")->GetValue(), 3.0f);

    // An invoker set by code is kept; after a reset, documents bring the registry's back.
    std::vector<std::string> seen;
    // Set before the third instance is made, so this also checks that loading a document does not
    // put the registry's invoker back. The lambda refers to the local vector, which therefore has
    // to outlive its use; ResetAll below ends that.
    PersistentBindings::SetInvoker([&](const PersistentBinding& b) {
        seen.push_back(b.operation);
        return true;
    });
    GameObject* third = Make("Prefabs/Hud");
    Get<Button>(third, "Play")->Press();
    // Bindings run in document order, one call each.
    EXPECT_EQ(seen, (std::vector<std::string>{"SetValue", "Play", "SetIsOn"}));
    // The replacement invoker reports success without calling anything, so the slider stays at the
    // template's 4.
    EXPECT_EQ(Get<Slider>(third, "Volume")->GetValue(), 4.0f);

    // Drops the invoker set above. The test then works on a fresh instance and leaves the earlier
    // pointers alone.
    ResetAll();
    UseFixtures();
    GameObject* fresh = Make("Prefabs/Hud");
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(Get<Button>(fresh, "Play")->Press());
    EXPECT_EQ(Get<Slider>(fresh, "Volume")->GetValue(), 7.0f);
    EXPECT_EQ(CountLog("binding"), 0);
}

// Each object of the Rig template carries several components, so the checks are grouped by kind
// rather than by object. As with the Hud, the numbers mirror a fixture document, and the animation
// test below relies on the same template.
TEST_F(EngineComponentsTest, WorldTemplateValuesReachPhysicsAnimationAudioAndRenderers) {
    GameObject* rig = Make("Prefabs/Rig");
    ASSERT_TRUE(rig);

    auto* box = Get<BoxCollider>(rig, "Crate");
    EXPECT_EQ(box->GetCenter(), glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(box->GetSize(), glm::vec3(1, 2, 3));
    EXPECT_TRUE(box->IsTrigger());
    auto* body = Get<Rigidbody>(rig, "Crate");
    EXPECT_EQ(body->GetMass(), 4.0f);
    EXPECT_FALSE(body->GetUseGravity());
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(body->GetConstraints(), static_cast<uint32_t>(kFreezeRotation));
    // The collider finds the body on its own object, so the two are linked and not just both
    // present.
    EXPECT_EQ(box->GetAttachedRigidbody(), body);
    auto* sphere = Get<SphereCollider>(rig, "Ball");
    EXPECT_EQ(sphere->GetRadius(), 0.25f);
    EXPECT_FALSE(sphere->IsTrigger());
    auto* capsule = Get<CapsuleCollider>(rig, "Ball");
    EXPECT_EQ(capsule->GetHeight(), 3.0f);
    EXPECT_EQ(capsule->GetDirection(), 0);
    auto* ramp = Get<MeshCollider>(rig, "Ramp");
    EXPECT_TRUE(ramp->IsConvex());
    // The mesh comes from an asset and may be null if loading failed; the next two lines would
    // dereference it. The fixture is a single triangle.
    ASSERT_TRUE(ramp->GetMesh());
    EXPECT_EQ(ramp->GetMesh()->vertices.size(), 3u);
    EXPECT_EQ(ramp->GetMesh()->indices, (std::vector<uint32_t>{0, 1, 2}));
    // Beyond holding the field, the collider has an id in the physics world.
    EXPECT_TRUE(ramp->GetWorldId());

    auto* animator = Get<Animator>(rig, "");
    // Controller, clips and sounds are given in the document as asset references; the names
    // checked below show which asset was actually loaded.
    ASSERT_TRUE(animator->GetController());
    EXPECT_EQ(animator->GetController()->Name(), "Arm");
    EXPECT_EQ(animator->GetSpeed(), 2.0f);
    EXPECT_FALSE(animator->GetApplyRootMotion());
    auto* player = Get<ClipPlayer>(rig, "");
    ASSERT_TRUE(player->GetClip());
    EXPECT_EQ(player->GetClip()->Name(), "Spin");
    // The default clip and the additional one each get a state under their clip's name. The
    // animation test later plays "Wave" by that name.
    EXPECT_TRUE(player->HasState("Spin"));
    EXPECT_TRUE(player->HasState("Wave"));
    EXPECT_FALSE(player->GetPlayAutomatically());
    // Automatic playing is off in the document, so creating the instance must not start the clip,
    // in contrast to the audio source and the particles on the same object.
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->GetWrapMode(), WrapMode::Loop);
    auto* source = Get<AudioSource>(rig, "");
    ASSERT_TRUE(source->GetClip());
    EXPECT_EQ(source->GetClip()->Name(), "Click");
    EXPECT_EQ(source->GetClip()->Length(), 1.25f);
    EXPECT_EQ(source->GetVolume(), 0.25f);
    EXPECT_EQ(source->GetPitch(), 1.5f);
    EXPECT_TRUE(source->GetLoop());
    EXPECT_EQ(source->GetChannel(), 2);
    EXPECT_FALSE(source->GetMute());
    EXPECT_TRUE(source->IsPlaying());  // plays on awake by default
    auto* particles = Get<ParticleSystem>(rig, "");
    EXPECT_EQ(particles->main.duration, 2.0f);
    EXPECT_FALSE(particles->main.loop);
    EXPECT_EQ(particles->main.startLifetime, 0.5f);
    EXPECT_TRUE(particles->main.playOnAwake);
    EXPECT_EQ(particles->main.simulationSpeed, 1.0f);
    EXPECT_EQ(particles->emission.rateOverTime, 30.0f);
    EXPECT_TRUE(particles->emission.enabled);
    // Follows from playOnAwake: no Play call is made by this test.
    EXPECT_TRUE(particles->IsPlaying());

    auto* mesh = Get<MeshRenderer>(rig, "Crate");
    // Asserted first because the material is dereferenced right below.
    ASSERT_EQ(mesh->GetMaterialCount(), 1u);
    // Kept for comparison further down: the sign and the projector must hold this very material,
    // not an equal copy of it.
    const MaterialRef& wood = mesh->GetSharedMaterial();
    EXPECT_EQ(wood->GetName(), "Wood");
    EXPECT_EQ(wood->GetShaderName(), "Standard");
    EXPECT_EQ(wood->GetFloat("_Glossiness"), 0.5f);
    // The green channel is the byte 128 as a fraction. Comparing exactly works because the
    // expected value is the same float division.
    EXPECT_EQ(wood->GetColor(), glm::vec4(1, 128.0f / 255.0f, 0, 1));
    EXPECT_EQ(wood->GetTexture("_MainTex"), "Textures/Sky");
    EXPECT_EQ(mesh->GetMeshName(), "Crate");
    auto* sign = Get<SpriteRenderer>(rig, "Sign");
    EXPECT_EQ(sign->GetSharedMaterial(), wood);  // one shared material per material asset
    ASSERT_TRUE(sign->GetSprite());
    EXPECT_EQ(sign->GetSprite()->name, "Coin");
    EXPECT_TRUE(sign->GetFlipX());
    EXPECT_FALSE(sign->GetFlipY());
    EXPECT_EQ(sign->GetColor(), glm::vec4(0, 1, 0, 1));
    auto* text = Get<TextMesh>(rig, "Sign");
    EXPECT_EQ(text->GetText(), "Hi");
    EXPECT_EQ(text->GetFontStyle(), FontStyle::Bold);
    EXPECT_EQ(text->GetFontSize(), 12);
    EXPECT_EQ(text->GetCharacterSize(), 0.1f);
    auto* trail = Get<TrailRenderer>(rig, "Trail");
    EXPECT_EQ(trail->GetTime(), 0.5f);
    EXPECT_EQ(trail->GetStartWidth(), 0.2f);
    EXPECT_EQ(trail->GetEndWidth(), 1.0f);
    EXPECT_FALSE(trail->GetEmitting());
    // Shares the object with the TrailRenderer, so one object can hold two kinds of renderer.
    EXPECT_EQ(Get<SkinnedMeshRenderer>(rig, "Trail")->GetMeshName(), "Body");

    auto* camera = Get<Camera>(rig, "Eye");
    EXPECT_EQ(camera->fieldOfView, 40.0f);
    EXPECT_TRUE(camera->orthographic);
    EXPECT_EQ(camera->nearClipPlane, 0.3f);
    auto* light = Get<Light>(rig, "Eye");
    EXPECT_EQ(light->type, LightType::Spot);
    EXPECT_EQ(light->spotAngle, 45.0f);
    EXPECT_EQ(light->shadows, LightShadows::Soft);
    EXPECT_EQ(light->color, glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(light->intensity, 1.0f);
    auto* effect = Get<ImageEffect>(rig, "Eye");
    EXPECT_EQ(effect->effect, "Blur");
    EXPECT_EQ(effect->strength, 0.5f);
    // Nothing is read from the listener; Get itself fails the test if the component is missing.
    Get<AudioListener>(rig, "Eye");
    auto* projector = Get<Projector>(rig, "Shadow");
    EXPECT_TRUE(projector->orthographic);
    EXPECT_EQ(projector->orthographicSize, 0.75f);
    EXPECT_EQ(projector->aspectRatio, 2.0f);
    EXPECT_EQ(projector->nearClipPlane, 0.1f);  // left at its default
    EXPECT_EQ(projector->farClipPlane, 12.0f);
    EXPECT_EQ(projector->fieldOfView, 60.0f);
    // A layer mask and not a layer number: 1024 is 1 << 10, so just bit 10 is set.
    EXPECT_EQ(projector->ignoreLayers, 1024);
    EXPECT_EQ(projector->material, wood);

    // Two instances share the sprite object of one sprite asset, also across UI and renderers.
    GameObject* hud = Make("Prefabs/Hud");
    // Compares the sprite objects themselves. Loading the asset a second time, from another
    // document and for a UI image, must hand out the object the sign already holds.
    EXPECT_EQ(Get<Image>(hud, "Icon")->GetSprite(), sign->GetSprite());
    EXPECT_EQ(CountLog(""), 0);
}

TEST_F(EngineComponentsTest, AClipEventOfADocumentClipReachesTheAnimatorsOperation) {
    GameObject* rig = Make("Prefabs/Rig");
    ASSERT_TRUE(rig);
    // Gives the animator frames to enter its first state, so that the later change to "Run" is
    // known to start from "Idle".
    FrameLoop::Step(2);
    auto* animator = Get<Animator>(rig, "");
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
    // "Play" by name with the state as argument; the clip's event at 0.1 s calls SetTrigger("Go").
    ASSERT_TRUE(ComponentRegistry::Invoke(*Get<ClipPlayer>(rig, ""), "Play", OpArg::String("Wave")));
    // Enough frames to carry the clip past its event at 0.1 s. The event finds SetTrigger on the
    // Animator of the same object, and the trigger moves the state machine from "Idle" to "Run".
    FrameLoop::Step(12);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Run"));
    // Unlike Invoke, which takes one component, this offers the operation to the components of the
    // object. Both that have a "Stop" must have run it, as the next two checks show.
    EXPECT_TRUE(ComponentRegistry::InvokeOnObject(*rig, "Stop"));  // the clip player and the audio source
    EXPECT_FALSE(Get<ClipPlayer>(rig, "")->IsPlaying());
    EXPECT_FALSE(Get<AudioSource>(rig, "")->IsPlaying());
}

TEST_F(EngineComponentsTest, EngineTypesAreRegisteredUnderTheirDocumentNamesAndOutliveResets) {
    // Document names paired with C++ types. They mostly match, but "Animation" stands for
    // ClipPlayer, so a document name cannot be derived from the class name. A newly registered
    // engine type needs a row here to be covered.
    const std::pair<const char*, std::type_index> kTypes[] = {
        {"RectTransform", typeid(RectTransform)},
        {"Canvas", typeid(Canvas)},
        {"CanvasScaler", typeid(CanvasScaler)},
        {"CanvasGroup", typeid(CanvasGroup)},
        {"Image", typeid(Image)},
        {"RawImage", typeid(RawImage)},
        {"Text", typeid(Text)},
        {"Button", typeid(Button)},
        {"Toggle", typeid(Toggle)},
        {"Slider", typeid(Slider)},
        {"HorizontalLayoutGroup", typeid(HorizontalLayoutGroup)},
        {"VerticalLayoutGroup", typeid(VerticalLayoutGroup)},
        {"GridLayoutGroup", typeid(GridLayoutGroup)},
        {"ScrollRect", typeid(ScrollRect)},
        {"RecyclingList", typeid(RecyclingList)},
        {"Camera", typeid(Camera)},
        {"BoxCollider", typeid(BoxCollider)},
        {"SphereCollider", typeid(SphereCollider)},
        {"CapsuleCollider", typeid(CapsuleCollider)},
        {"MeshCollider", typeid(MeshCollider)},
        {"Rigidbody", typeid(Rigidbody)},
        {"HingeJoint", typeid(HingeJoint)},
        {"Animation", typeid(ClipPlayer)},
        {"Animator", typeid(Animator)},
        {"AudioSource", typeid(AudioSource)},
        {"AudioListener", typeid(AudioListener)},
        {"MeshRenderer", typeid(MeshRenderer)},
        {"SkinnedMeshRenderer", typeid(SkinnedMeshRenderer)},
        {"SpriteRenderer", typeid(SpriteRenderer)},
        {"TrailRenderer", typeid(TrailRenderer)},
        {"TextMesh", typeid(TextMesh)},
        {"ParticleSystem", typeid(ParticleSystem)},
        {"Light", typeid(Light)},
        {"ImageEffect", typeid(ImageEffect)},
        {"BlurHole", typeid(BlurHole)},
        {"Projector", typeid(Projector)},
    };
    // The second pass repeats the lookups after a repeated registration and a ResetAll, so an
    // entry lost or altered by either one fails there.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [name, type] : kTypes) {
            const ComponentType* t = ComponentRegistry::Find(name);
            ASSERT_TRUE(t) << name;
            EXPECT_EQ(t->CppType(), type) << name;
            // Looking up by type must lead to the same entry as looking up by name, not just to
            // one with equal contents.
            EXPECT_EQ(ComponentRegistry::FindByType(type), t) << name;
        }
        RegisterEngineComponents();  // a second call changes nothing
        ResetAll();
    }
    EXPECT_EQ(CountLog(""), 0);
}

TEST_F(EngineComponentsTest, BadEngineValuesGiveOneLineEachAndKeepTheDefault) {
    // One bad field value and what should come of it. The value is raw JSON spliced into a
    // document, so strings bring their own quotes; the message is a part of the expected log line.
    struct Case {
        const char* type;
        const char* field;
        const char* value;
        const char* message;
        // A function, because each case reads its default from a different component type.
        std::function<bool(GameObject&)> keptDefault;
    };
    // The cases cover an asset of the wrong kind, a missing asset, an unknown enum name, a list
    // that is too short, an unknown key and an incomplete binding.
    const Case kCases[] = {
        {"Image", "sprite", R"("Sounds/Click")", "is a audio, not the kind this field takes",
         [](GameObject& o) { return !o.GetComponent<Image>()->GetSprite(); }},
        {"Image", "sprite", R"("Sprites/Nothing")", "missing asset \"Sprites/Nothing\"",
         [](GameObject& o) { return !o.GetComponent<Image>()->GetSprite(); }},
        {"MeshRenderer", "materials", R"(["Meshes/Ramp"])", "is a mesh, not the kind this field takes",
         [](GameObject& o) { return o.GetComponent<MeshRenderer>()->GetMaterialCount() == 0; }},
        {"Text", "alignment", R"("Middle")", "unknown enum name \"Middle\"",
         [](GameObject& o) { return o.GetComponent<Text>()->alignment == TextAnchor::UpperLeft; }},
        {"HorizontalLayoutGroup", "padding", "[1, 2]", "expected [left, right, top, bottom]",
         [](GameObject& o) { return o.GetComponent<HorizontalLayoutGroup>()->GetPadding().left == 0.0f; }},
        {"ParticleSystem", "main", R"({"duration": 3, "speed": 2})", "unknown particle main key \"speed\"",
         [](GameObject& o) {  // the known key still counts
             // Duration takes the 3 from the document while simulationSpeed stays 1: the unknown
             // "speed" is skipped without being taken for simulationSpeed or spoiling its
             // neighbours.
             auto* p = o.GetComponent<ParticleSystem>();
             return p->main.duration == 3.0f && p->main.simulationSpeed == 1.0f;
         }},
        {"Button", "onClick", R"([{"target": {"ref": ""}, "op": ""}])", "a binding needs an operation name",
         [](GameObject& o) { return o.GetComponent<Button>()->bindings.empty(); }},
    };
    for (const Case& c : kCases) {
        // Adds the type and field, such as "Text.alignment", to any failure message in this round
        // of the loop.
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        // The line counts below are meant for one case, so lines from earlier cases have to go.
        ClearLog();
        // Builds a template with one object and one component. For the Text case the component
        // reads {"type": "Text", "fields": {"alignment": "Middle"}}.
        const std::string doc =
            std::string(R"({"type": "template", "root": {"name": "T", "components": [{"type": ")") + c.type +
            R"(", "fields": {")" + c.field + R"(": )" + c.value + "}}]}}";
        // The last argument resolves asset references while the document is read, which is how a
        // missing asset or one of the wrong kind is noticed before anything is instantiated.
        auto t = Template::FromJson(nlohmann::json::parse(doc), "T", "T.json",
                                    [](std::string_view p) { return Resources::Load(p); });
        // A bad field does not reject the document; the template still loads without it.
        ASSERT_TRUE(t);
        EXPECT_EQ(CountLog(c.message), 1);
        // Together with the check above this rules out a second message of any kind for the same
        // mistake.
        EXPECT_EQ(static_cast<int>(LogLines().size()), 1);
        // Defaults are read from a live instance, since they come from the component itself and
        // not from the template.
        GameObject* o = Instantiate(*t);
        ASSERT_TRUE(o);
        EXPECT_TRUE(c.keptDefault(*o));
    }
}

}  // namespace
}  // namespace km::test
