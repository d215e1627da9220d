/*
 * Checks how resources are looked up by path, read as typed assets and turned into objects or
 * scenes. The tests read the fixture folder that ResTest sets as the root, and many compare
 * pointers, which works because the store returns the same object for repeated loads. The log is
 * checked along with the results: a missing path or a wrong kind is silent, while a broken
 * document gives one error line. Later tests run the same store through frame-by-frame loading and
 * through the scene manager.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ResTestSupport.h"
#include "engine/content/Instantiate.h"
#include "engine/loop/FrameLoop.h"
#include "engine/res/AssetKinds.h"
#include "engine/res/AudioClipAsset.h"
#include "engine/res/MeshAsset.h"
#include "engine/res/SpriteAsset.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneWorld.h"
#include "engine/time/Time.h"

namespace km::test {
namespace {

TEST_F(ResTest, PathsAreFoundWithoutExtensionAndIgnoringCaseAndLoadOnce) {
    auto a = Resources::Load<Template>("UnPack/FailPanel");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetName(), "FailPanel");
    // The spellings differ in case, extension, leading slash and backslash, and each must reach
    // the object already loaded, not a second copy.
    for (const char* p :
         {"unpack/failpanel", "UNPACK/FAILPANEL.json", "/UnPack/FailPanel", "UnPack\\FailPanel"}) {
        auto b = Resources::Load<Template>(p);
        EXPECT_EQ(b, a) << p;
        EXPECT_EQ(b->GetInstanceId(), a->GetInstanceId()) << p;
    }
    EXPECT_EQ(CountLog(""), 0);
}

TEST_F(ResTest, NamesAreThePathsBelowTheRootWhateverFormTheRootIsGivenIn) {
    // The list is taken under the plain root before it is changed, and is what the other forms of
    // the same folder must reproduce.
    const std::vector<std::string> expected = Resources::AllPaths();
    ASSERT_FALSE(expected.empty());
    EXPECT_NE(std::find(expected.begin(), expected.end(), "UnPack/FailPanel"), expected.end());
    std::filesystem::create_directory_symlink(FixtureResources(), TempDir() / "linked");
    const std::filesystem::path roots[] = {
        FixtureResources() / "",                                                 // a trailing separator
        FixtureResources() / "UnPack" / "..",                                    // a step back up
        TempDir() / "linked",                                                    // a link to the folder
        FixtureResources().lexically_relative(std::filesystem::current_path()),  // relative
    };
    for (const auto& root : roots) {
        SCOPED_TRACE(root.string());
        // Each form names the same folder. If names were cut from the file paths by the length or
        // text of the root as given, the extra separator, the step up or the link would leave
        // wrong names.
        Resources::SetRoot(root);
        EXPECT_EQ(Resources::AllPaths(), expected);
        EXPECT_TRUE(Resources::Load<Template>("unpack/failpanel"));
    }
}

TEST_F(ResTest, AMissingPathIsNullWithoutALogLine) {
    // The miss is repeated because later lookups must be as quiet as the first, for Load and
    // Exists alike.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Resources::Load("UnPack/MissingFire"), nullptr);
        EXPECT_FALSE(Resources::Exists("UnPack/MissingFire"));
    }
    // The path exists but holds a template, so asking for audio gives null, without a log line
    // either.
    EXPECT_EQ(Resources::Load<AudioClipAsset>("UnPack/FailPanel"), nullptr);  // another kind
    EXPECT_EQ(LogLines().size(), 0u);
}

TEST_F(ResTest, ACorruptDocumentLogsOneErrorOnceAndStaysNull) {
    const size_t before = SceneWorld::LiveObjectCount();
    EXPECT_EQ(Resources::Load("Broken/Bad"), nullptr);
    EXPECT_EQ(Resources::Load("Broken/Bad"), nullptr);
    EXPECT_EQ(Instantiate("Broken/Bad"), nullptr);
    // Three attempts give a single error line, so the failure is remembered and not reported
    // again. The path in the line is only "/" because text that does not parse has no inner place
    // to point at.
    EXPECT_EQ(CountLog("Broken/Bad.json: /: invalid JSON", LogLevel::Error), 1);
    EXPECT_EQ(SceneWorld::LiveObjectCount(), before);
}

TEST_F(ResTest, TemplatesReferToOtherResourcesByPath) {
    GameObject* o = Instantiate("UnPack/FailPanel");
    ASSERT_TRUE(o);
    EXPECT_EQ(o->GetName(), "FailPanel(Clone)");
    auto* h = o->GetComponent<Holder>();
    EXPECT_EQ(h->prefab, Resources::Load<Template>("Prefabs/Bullet"));
    ASSERT_TRUE(h->material);
    EXPECT_EQ(h->material->GetName(), "Wood");
    EXPECT_EQ(h->material->shader, "Standard");
    EXPECT_FLOAT_EQ(h->material->floats.at("_Glossiness"), 0.5f);
    EXPECT_EQ(h->material->colors.at("_Color"), glm::vec4(1, 0.5f, 0, 1));
    EXPECT_EQ(h->material->textures.at("_MainTex"), "Textures/Wood");
    ASSERT_TRUE(h->clip);
    EXPECT_FLOAT_EQ(h->clip->Length(), 0.5f);
    // The reference is to a child called Button and must lead to the child of this new instance,
    // not to anything belonging to the template.
    EXPECT_EQ(h->self.Get(), o->GetTransform().Find("Button")->GetGameObject());
}

TEST_F(ResTest, AssetKindsReadTheirDocuments) {
    auto shot = Resources::Load<AudioClipAsset>("Sounds/Shot");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->GetName(), "Shot");
    EXPECT_FLOAT_EQ(shot->Length(), 1.25f);
    auto box = Resources::Load<MeshAsset>("Meshes/Box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->vertices.size(), 3u);
    EXPECT_EQ(box->triangles, (std::vector<uint32_t>{0, 1, 2}));
    auto icons = Resources::Load<AtlasAsset>("UI/Icons");
    ASSERT_TRUE(icons);
    ASSERT_TRUE(icons->GetSprite("gem"));
    EXPECT_EQ(icons->GetSprite("gem")->Rect(), glm::vec4(32, 0, 32, 32));
    EXPECT_EQ(icons->GetSprite("coin")->Pivot(), glm::vec2(0.5f, 0.5f));
    // An unknown sprite name gives null rather than a default sprite.
    EXPECT_EQ(icons->GetSprite("star"), nullptr);
    auto door = Resources::Load<ControllerAsset>("Anim/Door");
    ASSERT_TRUE(door);
    // The state's clip is the clip resource beside the controller.
    ASSERT_EQ(door->Controller()->Clips().size(), 1u);
    // Comparing the clips as pointers shows that the controller uses the stored clip and did not
    // read a copy of its own.
    EXPECT_EQ(door->Controller()->Clips()[0], Resources::Load<ClipAsset>("Anim/Fade")->Clip());
}

TEST_F(ResTest, OverrideControllersReplaceTheirBaseClipsFoundBesideThemOrFromTheRoot) {
    // Its base "Door" is beside it, its clip "Anim/Snap" is named from the root.
    auto quick = Resources::Load<OverrideControllerAsset>("Anim/DoorQuick");
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->Kind(), "override");
    EXPECT_EQ(quick->GetName(), "DoorQuick");
    const OverrideRef& over = quick->Override();
    // The override shares the base controller that a direct load returns. GetClips lists the
    // replacement Snap in place of Fade, while GetOverride is still asked by the base clip's name.
    EXPECT_EQ(over->Base(), Resources::Load<ControllerAsset>("Anim/Door")->Controller());
    const ClipRef snap = Resources::Load<ClipAsset>("Anim/Snap")->Clip();
    ASSERT_EQ(over->GetClips().size(), 1u);
    EXPECT_EQ(over->GetClips()[0], snap);
    EXPECT_EQ(over->GetOverride("Fade"), snap);
    // Another kind at that path is not an override, nor is an override a controller.
    EXPECT_EQ(Resources::Load<OverrideControllerAsset>("Anim/Door"), nullptr);
    EXPECT_EQ(Resources::Load<ControllerAsset>("Anim/DoorQuick"), nullptr);
    EXPECT_EQ(CountLog(""), 0);

    // Each broken override fails as one document with one error line naming its file.
    struct Case {
        const char* what;
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"no base", R"({"type": "override", "overrides": {}})", "\"controller\" must name"},
        {"a base that is missing", R"({"type": "override", "controller": "Anim/Nothing"})", "not found"},
        {"a base that is a clip", R"({"type": "override", "controller": "Anim/Fade"})", "not found"},
        {"a clip the base lacks",
         R"({"type": "override", "controller": "Door", "overrides": {"Open": "Snap"}})", "no clip \"Open\""},
        {"a clip that is missing",
         R"({"type": "override", "controller": "Door", "overrides": {"Fade": "Gone"}})",
         "clip \"Gone\" not found"},
        {"a clip that is a controller",
         R"({"type": "override", "controller": "Door", "overrides": {"Fade": "Door"}})",
         "clip \"Door\" not found"},
        {"overrides as a list", R"({"type": "override", "controller": "Door", "overrides": ["Snap"]})",
         "must map clip names"},
    };
    // LoadText reads a document that is not in the store, so it is given this resolver to find
    // what the document refers to.
    const AssetResolver store = [](std::string_view p) { return Resources::Load(p); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearLog();
        // The file name passed in matters: it places the document in Anim, so the bare name Door
        // can be found beside it as Anim/Door.
        EXPECT_EQ(AssetKinds::LoadText(c.text, "Bad", "Anim/Bad.json", store), nullptr);
        // The log was cleared for this case, so the three counts together mean exactly one error,
        // holding both the file and the expected reason.
        EXPECT_EQ(CountLog("", LogLevel::Error), 1);
        EXPECT_EQ(CountLog("Anim/Bad.json", LogLevel::Error), 1);
        EXPECT_EQ(CountLog(c.says, LogLevel::Error), 1);
    }
}

TEST_F(ResTest, AsyncLoadsShowProgressOnTwoFramesAndCompleteLater) {
    auto a = Resources::LoadAsync("UnPack/FailPanel");
    auto b = Resources::LoadAsync("Sounds/Shot");
    auto missing = Resources::LoadAsync("Nothing/Here");
    // Nothing has stepped a frame yet, so the request is unfinished and its progress is still 0.
    EXPECT_FALSE(a->IsDone());
    EXPECT_EQ(a->Progress(), 0.0f);
    std::vector<float> seen;
    int frames = 0;
    // The loop stops after ten frames even if the load never completes, and the check after it
    // then fails. Only values seen before completion are kept, so they must lie above 0 and below
    // 1.
    while (!a->IsDone() && frames < 10) {
        FrameLoop::Step(1);
        ++frames;
        if (!a->IsDone()) seen.push_back(a->Progress());
    }
    ASSERT_TRUE(a->IsDone());
    ASSERT_GE(seen.size(), 2u);
    EXPECT_GT(seen[0], 0.0f);
    EXPECT_LT(seen[0], seen[1]);
    EXPECT_LT(seen.back(), 1.0f);
    EXPECT_EQ(a->Progress(), 1.0f);
    // An asynchronous load ends with the same object as a direct one, so mixing the two does not
    // create duplicates.
    EXPECT_EQ(a->GetAsset(), Resources::Load("UnPack/FailPanel"));
    EXPECT_TRUE(b->IsDone());
    EXPECT_EQ(b->GetAsset(), Resources::Load("Sounds/Shot"));
    // A missing path completes as well, with a null asset; being done does not mean that something
    // was found.
    EXPECT_TRUE(missing->IsDone());
    EXPECT_EQ(missing->GetAsset(), nullptr);
}

TEST_F(ResTest, ScenesLoadFromDocumentsSingleOrAdditive) {
    // Menu is built by code and field comes from a document, so the test covers both sources of
    // scenes side by side.
    SceneManager::Register("Menu", [](Scene&) { GameObject::Create("MenuRoot"); });
    ASSERT_TRUE(SceneManager::LoadScene("Menu"));
    // The name is matched without regard to case. An additive load keeps the scenes already there
    // and does not change which one is active.
    Scene* field = SceneManager::LoadScene("field", LoadMode::Additive);
    ASSERT_TRUE(field);
    EXPECT_EQ(SceneManager::GetSceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "Menu");
    auto roots = field->GetRootObjects();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->GetName(), "Ground");
    // The second root refers to the first, so references in a scene document can cross from one
    // root to another.
    EXPECT_EQ(roots[1]->GetComponent<Holder>()->self.Get(), roots[0]);

    // A single load replaces both open scenes, leaving one. The field pointer and the roots list
    // belong to the replaced scene and must not be used from here on.
    ASSERT_TRUE(SceneManager::LoadScene("Field"));
    EXPECT_EQ(SceneManager::GetSceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->GetRootCount(), 2);
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
    // A document that is not a scene is no scene.
    EXPECT_FALSE(SceneManager::IsRegistered("FailPanel"));
}

}  // namespace
}  // namespace km::test
