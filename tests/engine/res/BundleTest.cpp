/*
 * Writes asset bundles to disk, opens them again and checks what they hand out, at once or over
 * several frames. FieldBundle supplies the contents that the tests write, and a bundle has to be
 * written before it can be opened by name. Assets then come from the open bundle, while references
 * it cannot satisfy go to the built-in store. Failure cases check that a bad archive or a single
 * bad document gives null, one error line and no leftover scene objects.
 */
#include <gtest/gtest.h>

#include "ResTestSupport.h"
#include "engine/content/Instantiate.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/FileIO.h"
#include "engine/res/AudioClipAsset.h"
#include "engine/res/Bundle.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneWorld.h"

namespace km::test {
namespace {

// The template reaches its material by the bare name TargetMat, which is in this bundle, and its
// prefab by a path that is not, so one load covers both ways of resolving. The scene entry has an
// empty name.
BundleContents FieldBundle() {
    BundleContents c;
    c.name = "field01";
    c.assets.push_back({"Prefabs/Target.json", "Target",
                        R"({"type": "template", "root": {"name": "Target", "components": [{"type": "Holder",
                            "fields": {"prefab": "Prefabs/Bullet", "material": "TargetMat"}}]}})"});
    c.assets.push_back(
        {"Materials/TargetMat.json", "TargetMat", R"({"type": "material", "shader": "Unlit"})"});
    c.assets.push_back({"Sounds/Hit.json", "Hit", R"({"type": "audio", "length": 0.5})"});
    c.scenes.push_back({"Scenes/Field01.json", "",
                        R"({"type": "scene", "roots": [{"name": "FieldRoot"}, {"name": "Second"}]})"});
    return c;
}

TEST_F(ResTest, ABundleRoundTrip) {
    ASSERT_TRUE(Bundles::Write(Bundles::FileFor("field01"), FieldBundle()));
    auto b = Bundles::Open("field01");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->GetName(), "field01");
    EXPECT_EQ(Bundles::Open("field01"), b);  // an open bundle is the same bundle
    // Asset names are listed in the order they were added, without folder or extension; the scene
    // is not among them and is listed by path.
    EXPECT_EQ(b->GetAllAssetNames(), (std::vector<std::string>{"Target", "TargetMat", "Hit"}));
    EXPECT_EQ(b->GetAllScenePaths(), (std::vector<std::string>{"Scenes/Field01.json"}));

    // Asset names ignore case, and a second load gives the same object rather than reading the
    // document again.
    auto target = b->LoadAsset<Template>("target");
    ASSERT_TRUE(target);
    EXPECT_EQ(b->LoadAsset<Template>("Target"), target);
    EXPECT_EQ(b->LoadAsset("Nope"), nullptr);
    GameObject* o = Instantiate(*target);
    auto* h = o->GetComponent<Holder>();
    // Paths naming the bundle's own assets resolve inside it, others in the built-in store.
    EXPECT_EQ(h->material->shader, "Unlit");
    EXPECT_EQ(h->prefab, Resources::Load<Template>("Prefabs/Bullet"));
    EXPECT_EQ(b->LoadAllAssets().size(), 3u);

    // A scene of an open bundle loads by name.
    ASSERT_TRUE(SceneManager::LoadScene("Field01"));
    EXPECT_EQ(SceneManager::GetActiveScene()->GetRootCount(), 2);

    // The bundle object outlives the unload because the test still holds it; further loads from it
    // give null and log an error.
    b->Unload();
    EXPECT_FALSE(b->IsLoaded());
    EXPECT_EQ(target->GetName(), "Target");  // loaded assets stay
    EXPECT_EQ(b->LoadAsset("Hit"), nullptr);
    EXPECT_EQ(CountLog("is unloaded", LogLevel::Error), 1);
    // Opening after an unload reads a new bundle with assets of its own, so neither the bundle nor
    // the template equals the earlier one.
    auto again = Bundles::Open("field01");
    ASSERT_TRUE(again);
    EXPECT_NE(again, b);
    EXPECT_NE(again->LoadAsset("Target"), target);
}

TEST_F(ResTest, BundlesOpenAndLoadAsynchronouslyWithProgress) {
    ASSERT_TRUE(Bundles::Write(Bundles::FileFor("Fields/field01"), FieldBundle()));
    auto open = Bundles::OpenAsync("Fields/field01");
    std::vector<float> seen;
    // The limit of ten makes an open that never finishes fail the test instead of hanging it.
    // Progress is noted only for frames that end unfinished.
    while (!open->IsDone() && seen.size() < 10) {
        FrameLoop::Step(1);
        if (!open->IsDone()) seen.push_back(open->Progress());
    }
    ASSERT_TRUE(open->GetBundle());
    EXPECT_GE(seen.size(), 2u);
    auto one = open->GetBundle()->LoadAssetAsync("Hit");
    auto all = open->GetBundle()->LoadAllAssetsAsync();
    // After one frame the load has moved on but is not done, so callers have to wait even for a
    // tiny asset.
    FrameLoop::Step(1);
    EXPECT_FALSE(one->IsDone());
    EXPECT_GT(one->Progress(), 0.0f);
    FrameLoop::Step(5);
    ASSERT_TRUE(one->IsDone());
    auto hit = std::dynamic_pointer_cast<const AudioClipAsset>(one->GetAsset());
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->Length(), 0.5f);
    EXPECT_EQ(all->GetAssets().size(), 3u);
}

TEST_F(ResTest, ABundleThatCannotBeReadGivesOneErrorLine) {
    ASSERT_TRUE(Bundles::Write(Bundles::FileFor("good"), FieldBundle()));
    auto bytes = ReadFileBytes(Bundles::FileFor("good"));
    ASSERT_TRUE(bytes);
    BundleContents noScene = FieldBundle();
    noScene.scenes.clear();
    struct Case {
        const char* name;
        std::string data;
    };
    // The damaged copy keeps its length and changes forty bytes, 40 to 79. XOR with a non-zero
    // value alters each byte it touches.
    std::string damaged(bytes->begin(), bytes->end());
    for (size_t i = 40; i < 80 && i < damaged.size(); ++i)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5a);  // inside the first entry's data
    const Case cases[] = {
        {"text", "not a zip at all"},
        {"truncated", std::string(bytes->begin(), bytes->begin() + static_cast<long>(bytes->size() / 2))},
        {"damaged", damaged},
    };
    const size_t objects = SceneWorld::LiveObjectCount();
    for (const Case& c : cases) {
        ClearLog();
        ASSERT_TRUE(WriteFileAtomic(Bundles::FileFor(c.name), c.data));
        EXPECT_EQ(Bundles::Open(c.name), nullptr) << c.name;
        EXPECT_EQ(CountLog("cannot be opened", LogLevel::Error), 1) << c.name;
        // An empty pattern matches any line, so this count and the one above together prove that
        // the expected error is the only one.
        EXPECT_EQ(CountLog("", LogLevel::Error), 1) << c.name;
    }
    ClearLog();
    EXPECT_EQ(Bundles::Open("absent"), nullptr);
    EXPECT_EQ(CountLog("", LogLevel::Error), 1);
    EXPECT_TRUE(Bundles::OpenBundles().empty());
    EXPECT_EQ(SceneWorld::LiveObjectCount(), objects);
}

TEST_F(ResTest, ACorruptDocumentInsideABundleFailsAloneWithOneLine) {
    BundleContents c = FieldBundle();
    c.assets.push_back(
        {"Broken.json", "Broken", R"({"type": "template", "root": {"name": "B", "children": 3}})"});
    ASSERT_TRUE(Bundles::Write(Bundles::FileFor("f"), c));
    auto b = Bundles::Open("f");
    ASSERT_TRUE(b);
    const size_t objects = SceneWorld::LiveObjectCount();
    EXPECT_EQ(b->LoadAsset("Broken"), nullptr);
    // The line gives the bundle file, the entry inside it, the place in the JSON and then the
    // reason.
    EXPECT_EQ(CountLog("f.ab:Broken.json: /root/children: \"children\" must be a list", LogLevel::Error), 1);
    EXPECT_EQ(CountLog("", LogLevel::Error), 1);
    EXPECT_EQ(SceneWorld::LiveObjectCount(), objects);
    // Four assets are in the bundle, and the broken one is left out of the result instead of
    // making the whole call fail.
    EXPECT_EQ(b->LoadAllAssets().size(), 3u);
}

}  // namespace
}  // namespace km::test
