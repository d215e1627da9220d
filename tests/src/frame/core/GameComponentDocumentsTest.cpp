// The game's components as documents carry them: a template naming each with field overrides
// loads without a reported problem and gives every component its values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/render/ParticleSystem.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/input/InputManager.h"
#include "frame/input/TouchHelp.h"
#include "frame/sound/AnimatSoundEvent.h"
#include "frame/sound/SoundController.h"
#include "frame/uifx/ChangeUIColor.h"
#include "frame/uifx/CustomerImage.h"
#include "frame/uifx/DelayDisable.h"
#include "frame/uifx/TweenCanvasAlpha.h"
#include "frame/uifx/TweenMoveRectTransformOffset.h"
#include "frame/uifx/TweenMoveRectTransformY.h"
#include "frame/util/FrameRate.h"
#include "src/frame/FrameFixture.h"

namespace {

using km::GameObject;

// Adds nothing to the shared fixture. The separate name just groups these tests.
class GameComponentDocumentsTest : public frametest::FrameTest {};

// One root with a child for each group of related components, so a failure points to a small part
// of the text. Overrides use values that the checks below can recognise, and references name a
// path within the template plus, where needed, a component type. Several components look up a
// neighbour on their own object, so that neighbour is listed before them.
constexpr const char* kTemplate = R"({"type": "template", "root": {"name": "Kit", "children": [
  {"name": "Hit", "components": [
    {"type": "ParticleSystem"},
    {"type": "DelayDisable", "fields": {"delay": 0.5, "z": 2, "EnableZ": false, "shotMark": {"ref": "Hit/Mark"},
      "mPs": [{"ref": "Hit", "component": "ParticleSystem"}], "usePool": true}}],
    "children": [{"name": "Mark"}]},
  {"name": "Fade", "components": [
    {"type": "CanvasGroup"},
    {"type": "TweenCanvasAlpha", "fields": {"from": 0, "to": 1, "during": 0.5, "delay": 1,
      "animationCurve": {"keys": [[0, 0, 0, 2], [1, 1, 0, 0]]}}}]},
  {"name": "Rise", "components": [
    {"type": "RectTransform"},
    {"type": "TweenMoveRectTransformY", "fields": {"from": [0, 0], "to": [0, 10], "during": 1, "forever": true}}]},
  {"name": "Bob", "components": [
    {"type": "RectTransform"},
    {"type": "TweenMoveRectTransformOffset", "fields": {"offset": [0, 5], "during": 2}}]},
  {"name": "Tint", "components": [
    {"type": "RectTransform"}, {"type": "Image"},
    {"type": "ChangeUIColor", "fields": {"color": "#FF000080"}}]},
  {"name": "Shape", "components": [
    {"type": "RectTransform"},
    {"type": "CustomerImage", "fields": {"color": "#00FF00"}},
    {"type": "PolygonCollider2D", "fields": {"points": [[0, 0], [1, 0], [0, 1]], "offset": [2, 3]}}]},
  {"name": "Turntable", "components": [
    {"type": "TouchHelp", "fields": {"maxSpeed": 90, "autoroatationSpeed": 4, "canRotate": false}},
    {"type": "InputManager"}, {"type": "MouseLock"}, {"type": "OrvexDistance"}]},
  {"name": "Sounds", "components": [
    {"type": "AudioSource", "fields": {"playOnAwake": false}},
    {"type": "SoundController", "fields": {"bgm": {"ref": "Sounds", "component": "AudioSource"}}},
    {"type": "AudioPlayer"}, {"type": "AniamtionAudioEvent"},
    {"type": "AnimatSoundEvent", "fields": {"soundClips": ["Sound/SE_TITLE"]}}]},
  {"name": "Screen", "components": [
    {"type": "FPSCtrl", "fields": {"targetRate": 30}}, {"type": "FullTurbo"}, {"type": "TextItem"},
    {"type": "MainView"}, {"type": "UIManager"}]}
]}})";

// Writes the template and the one clip it refers to into a temporary resource folder, instantiates
// it and then reads the values back from the live components. A field that was misspelled or not
// registered shows up as a logged problem or as a wrong value.
TEST_F(GameComponentDocumentsTest, ATemplateCarriesEveryGameComponentWithItsValues) {
    const auto root = TempDir() / "resources";
    // Writing a file doesn't create its folder, so both folders have to exist before the streams
    // below open.
    std::filesystem::create_directories(root / "Prefabs");
    std::filesystem::create_directories(root / "Sound");
    // The stream is a temporary, so it is flushed and closed at the end of the statement. The file
    // is therefore complete before anything loads it.
    std::ofstream(root / "Prefabs" / "Kit.json") << kTemplate;
    // The clip named by the sound component must exist on disk too, or its reference could not be
    // resolved to an asset.
    std::ofstream(root / "Sound" / "SE_TITLE.json") << R"({"type": "audio", "length": 2.4})";
    // Has to come before the instantiation, because resource paths are looked up under this root.
    // They are given without the .json ending.
    km::Resources::SetRoot(root);
    GameObject* kit = km::Instantiate("Prefabs/Kit");
    ASSERT_NE(kit, nullptr);
    // Lines below warning level are allowed. The text is printed on failure, so the log itself
    // tells which component or field went wrong.
    for (const auto& line : LogLines())
        EXPECT_LT(line.level, km::LogLevel::Warning) << line.text;
    // Finds a child by its path from the root, so Hit/Mark reaches a nested object. The result is
    // used without a null check, so a name passed here must exist in the template.
    auto child = [&](const char* name) { return kit->GetTransform().Find(name)->GetGameObject(); };

    auto* hit = child("Hit")->GetComponent<DelayDisable>();
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->delay, 0.5f);
    EXPECT_FALSE(hit->EnableZ);
    // The reference in the text is a path, and it must lead to the child of this instance.
    // Pointing at the loaded template instead would make copies share one object.
    EXPECT_EQ(hit->shotMark.Get(), child("Hit/Mark")) << "references point into the copy";
    // Stops the test if the list is empty, since the next line reads its first element.
    ASSERT_EQ(hit->mPs.size(), 1u);
    EXPECT_EQ(hit->mPs[0].Get(), child("Hit")->GetComponent<km::ParticleSystem>());

    auto* fade = child("Fade")->GetComponent<tarvo::TweenCanvasAlpha>();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->during, 0.5f);
    EXPECT_EQ(fade->delay, 1.0f);
    // The template doesn't set this field. The component fills it from its own object, which is
    // why a CanvasGroup stands beside it.
    EXPECT_EQ(fade->canvasGroup.Get(), child("Fade")->GetComponent<km::CanvasGroup>());
    // The last key of the curve has time 1 and value 1, so evaluating there gives 1 whatever the
    // slope between the keys is.
    EXPECT_FLOAT_EQ(fade->animationCurve.Evaluate(1.0f), 1.0f);
    auto* rise = child("Rise")->GetComponent<tarvo::TweenMoveRectTransformY>();
    ASSERT_NE(rise, nullptr);
    EXPECT_TRUE(rise->forever);
    EXPECT_EQ(rise->to, glm::vec2(0, 10));
    auto* bob = child("Bob")->GetComponent<tarvo::TweenMoveRectTransformOffset>();
    ASSERT_NE(bob, nullptr);
    // The template gives only an offset of (0, 5). With the object starting at the origin, the
    // target works out as (0, 0) + (0, 5).
    EXPECT_EQ(bob->to, glm::vec2(0, 5)) << "set from the offset when created";

    auto* tint = child("Tint")->GetComponent<tarvo::ChangeUIColor>();
    ASSERT_NE(tint, nullptr);
    // The last two hex digits are the alpha: 80 is 128, so 128/255 or about 0.5. Red is FF, which
    // gives 1.
    EXPECT_EQ(tint->color, glm::vec4(1, 0, 0, 128.0f / 255.0f));
    auto* shape = child("Shape")->GetComponent<CustomerImage>();
    ASSERT_NE(shape, nullptr);
    // A colour of only six digits has no alpha part and must come out fully opaque.
    EXPECT_EQ(shape->color, glm::vec4(0, 1, 0, 1));
    auto* polygon = child("Shape")->GetComponent<PolygonCollider2D>();
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->points.size(), 3u);
    // The offset is kept as a field of its own and isn't added to the points when loading.
    EXPECT_EQ(polygon->offset, glm::vec2(2, 3));

    auto* turntable = child("Turntable")->GetComponent<TouchHelp>();
    ASSERT_NE(turntable, nullptr);
    EXPECT_EQ(turntable->maxSpeed, 90.0f);
    // The odd spelling is the field's registered name as well as its C++ name, so documents have
    // to use it unchanged.
    EXPECT_EQ(turntable->autoroatationSpeed, 4);
    EXPECT_FALSE(turntable->canRotate);
    // Documents use the bare type name although the class lives in a namespace, so registered
    // names must not clash across namespaces.
    EXPECT_NE(child("Turntable")->GetComponent<Qel::Util::InputManager>(), nullptr);

    auto* sounds = child("Sounds")->GetComponent<SoundController>();
    ASSERT_NE(sounds, nullptr);
    EXPECT_EQ(sounds->bgm.Get(), child("Sounds")->GetComponent<km::AudioSource>());
    auto* clips = child("Sounds")->GetComponent<AnimatSoundEvent>();
    ASSERT_NE(clips, nullptr);
    ASSERT_EQ(clips->soundClips.size(), 1u);
    // The document names the clip by its path, Sound/SE_TITLE, while the loaded clip's own name is
    // just the last part.
    EXPECT_EQ(clips->soundClips[0]->Name(), "SE_TITLE");
    // Any other frame rate here would mean that the component kept its default or changed the
    // value while it was being created.
    EXPECT_EQ(child("Screen")->GetComponent<tarvo::FPSCtrl>()->targetRate, 30);
}

// Components whose creation acts on the whole game (scene entries, services, overlays) are
// registered too, so scenes and templates may carry them.
TEST_F(GameComponentDocumentsTest, SceneAndServiceComponentsAreRegistered) {
    // Each name is only looked up, and no component is created. A name that is missing is printed
    // with the failure, and the loop goes on to check the rest.
    for (const char* name :
         {"Game", "GameLoaded", "Global", "BGMusic", "SoundEngine", "MonoAsyncTask", "CoroutineProvider",
          "ObjectPools", "DragProcessor", "PhysicalContrl", "LevelSelecter", "SplashView", "LoadingView",
          "MediatorPlug", "RendererGather", "PlayerMeshLoader"})
        EXPECT_NE(km::ComponentRegistry::Find(name), nullptr) << name;
}

}  // namespace
