// Object and asset loads through the resource loader: the cache rules of synchronous and
// asynchronous loads, the built-in and bundle routes, several assets of one bundle, bundle scenes,
// and the bundle asset cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/loop/FrameLoop.h"
#include "engine/res/Bundle.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneManager.h"
#include "frame/async/CoroutineProvider.h"
#include "frame/res/CachedManager.h"
#include "frame/res/ResLoaderMgr.h"
#include "src/frame/FrameFixture.h"

namespace {

namespace fs = std::filesystem;
using Qel::Loader::ResCacheMode;
using Qel::Loader::ResLoaderMgr;

// The values traced in this file fix the bits: No_Cache is 1, Template is 4 and BundleFile is 8,
// so 1 + 4 gives 5 and 1 + 8 gives 9.
constexpr ResCacheMode kNoCacheTemplate = ResCacheMode::No_Cache | ResCacheMode::Template;  // 5
constexpr ResCacheMode kNoCacheBundle = ResCacheMode::No_Cache | ResCacheMode::BundleFile;  // 9

// Pastes the name into the JSON unescaped, so it must hold no quotes or backslashes.
// TemplateDoc("Tree") yields a template whose root object is named Tree, which is what the
// GetName() checks read back.
std::string TemplateDoc(const std::string& rootName) {
    return R"({"type": "template", "root": {"name": ")" + rootName + R"("}})";
}

// Holds what a load callback last received. The count is needed because obj is null both when the
// callback never ran and when it ran with null.
struct Done {
    int calls = 0;
    ResLoaderMgr::Object obj;
    std::string path;
    std::string asset;
};

// Nothing in this class empties the loader's cache, and the loader is reached through one shared
// Instance(), so tests that expect CacheCount() to be 0 rely on starting with an empty one.
class ResLoaderMgrTest : public frametest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        resRoot_ = TempDir() / "res";
        WriteResource("UnPack/MissingFire", TemplateDoc("MissingFire"));
        km::Resources::SetRoot(resRoot_);
        // Scene loads that replace the current scene would otherwise take the coroutine provider's
        // object with them, and the asynchronous loads need it to keep running.
        km::SceneManager::KeepAcrossLoads(CoroutineProvider::Instance()->GetGameObject());
    }

    // Takes a path relative to the resource root, without extension, and overwrites any earlier
    // file. The temporary stream is closed at the end of its statement, so the text is on disk
    // before the next load.
    void WriteResource(const std::string& path, const std::string& text) {
        const fs::path file = resRoot_ / (path + ".json");
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Removes a built-in resource and makes the store look again.
    void RemoveResource(const std::string& path) {
        // The loader's own cache is left alone. A load that still succeeds after this call can
        // therefore only have been answered from there.
        fs::remove(resRoot_ / (path + ".json"));
        km::Resources::ClearCache();
    }

    // "<persistent>/<path>.ab" holding templates by asset name, and scenes.
    void WriteBundle(const std::string& path, const std::vector<std::string>& assets,
                     const std::vector<std::string>& scenes = {}) {
        km::BundleContents c;
        // The bundle is named by the last part of its path, so "Fields/field01" becomes "field01".
        c.name = fs::path(path).filename().string();
        // Assets keep the order of the argument, and the tests that load every asset compare
        // against that order.
        for (const auto& a : assets)
            c.assets.push_back({"Prefabs/" + a + ".json", a, TemplateDoc(a)});
        // The scene's name field stays empty. Its name comes from the file path instead:
        // "Scenes/Field01.json" is later found as "Field01".
        for (const auto& s : scenes)
            c.scenes.push_back(
                {"Scenes/" + s + ".json", "", R"({"type": "scene", "roots": [{"name": "Target"}]})"});
        fs::create_directories((TempDir() / path).parent_path());
        // A failed fatal assertion returns from this helper only, and the calling test carries on.
        // The directory made above must be the one getBasePath() points into, or the write has
        // nowhere to go.
        ASSERT_TRUE(km::Bundles::Write(ResLoaderMgr::getBasePath(path), c));
    }

    // The callback keeps a reference to d, so d must outlive the load. Reusing one Done for
    // several loads adds up its calls and overwrites the other fields.
    ResLoaderMgr::JobDone Record(Done& d) {
        return [&d](const ResLoaderMgr::Object& o, const std::string& p, const std::string& a) {
            ++d.calls;
            d.obj = o;
            d.path = p;
            d.asset = a;
        };
    }

    // Tests the condition before each frame, so no frame runs if it already holds. Running out of
    // frames is silent, which is why callers assert on the result afterwards.
    static void StepUntil(const std::function<bool()>& done, int maxFrames = 20) {
        for (int i = 0; i < maxFrames && !done(); ++i)
            km::FrameLoop::Step(1);
    }

    ResLoaderMgr& loader() { return ResLoaderMgr::Instance(); }

    fs::path resRoot_;
};

TEST_F(ResLoaderMgrTest, CachedLoadReturnsTheCachedObjectWithoutLoadingAgain) {
    // A synchronous load writes the cache unless No_Cache is set; the Cache bit is not needed
    // here, unlike in the asynchronous loads below.
    ResLoaderMgr::Object first = loader().Load("UnPack/MissingFire", "", ResCacheMode::Template);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetName(), "MissingFire");
    EXPECT_TRUE(loader().IsCached("UnPack/MissingFire"));
    RemoveResource("UnPack/MissingFire");
    EXPECT_EQ(loader().Load("UnPack/MissingFire", "", ResCacheMode::Template), first);
    // The key is the path as passed: another spelling loads (and now misses).
    EXPECT_EQ(loader().Load("unpack/missingfire", "", ResCacheMode::Template), nullptr);
}

TEST_F(ResLoaderMgrTest, NoCacheLoadsEveryTimeAndCachesNothing) {
    EXPECT_TRUE(loader().Load("UnPack/MissingFire", "", kNoCacheTemplate));
    EXPECT_EQ(loader().CacheCount(), 0u);
    RemoveResource("UnPack/MissingFire");
    EXPECT_EQ(loader().Load("UnPack/MissingFire", "", kNoCacheTemplate), nullptr);
}

TEST_F(ResLoaderMgrTest, CachedMissCachesNullAndDoesNotLookAgain) {
    EXPECT_EQ(loader().Load("UnPack/Later", "", ResCacheMode::Template), nullptr);
    EXPECT_TRUE(loader().IsCached("UnPack/Later"));
    WriteResource("UnPack/Later", TemplateDoc("Later"));
    // Makes the engine's store notice the new file, so the null that follows can only come from
    // the loader's own entry.
    km::Resources::ClearCache();
    EXPECT_EQ(loader().Load("UnPack/Later", "", ResCacheMode::Template), nullptr);
    // No_Cache bypasses the stored null and finds the file, but does not replace that entry.
    // FreeCache has to drop it before a cached load can succeed.
    EXPECT_TRUE(loader().Load("UnPack/Later", "", kNoCacheTemplate));
    loader().FreeCache("UnPack/Later");
    EXPECT_TRUE(loader().Load("UnPack/Later", "", ResCacheMode::Template));
}

TEST_F(ResLoaderMgrTest, RouteFollowsTheModeBits) {
    WriteBundle("UnPack/MissingFire", {"MissingFire"});
    // The bundle holds a template of the same name: tell the two apart by identity.
    const ResLoaderMgr::Object builtIn = km::Resources::Load("UnPack/MissingFire");
    ASSERT_TRUE(builtIn);
    // When both Template and BundleFile are set, Template wins and no bundle is opened, with or
    // without No_Cache.
    const struct {
        ResCacheMode mode;
        bool bundle;
    } cases[] = {
        {kNoCacheTemplate, false},
        {ResCacheMode::No_Cache | ResCacheMode::Template | ResCacheMode::BundleFile, false},  // 13
        {ResCacheMode::Template | ResCacheMode::BundleFile, false},                           // 12
        {kNoCacheBundle, true},
        {ResCacheMode::BundleFile, true},
    };
    for (const auto& c : cases) {
        // Modes without No_Cache leave an entry behind. Without this, the object cached by the
        // case with value 12 would answer the last case, and the bundle would never be read.
        loader().FreeAll();
        // Drops the bundle recorded by an earlier case, so HasBundle() below reports on this case
        // alone.
        loader().UnLoad("UnPack/MissingFire");
        SCOPED_TRACE(static_cast<int>(c.mode));
        ResLoaderMgr::Object got = loader().Load("UnPack/MissingFire", "", c.mode);
        ASSERT_TRUE(got);
        // Identity works as the test because the engine's store hands out the same object for
        // repeated loads of a path; it must not be cleared inside this loop.
        EXPECT_EQ(got == builtIn, !c.bundle);
        EXPECT_EQ(loader().HasBundle("UnPack/MissingFire"), c.bundle);
    }
}

TEST_F(ResLoaderMgrTest, SynchronousBundleLoadKeepsTheBundleUntilUnLoad) {
    WriteBundle("Fields/field01", {"Target", "Tree"});
    ResLoaderMgr::Object tree = loader().Load("Fields/field01", "Tree", kNoCacheBundle);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->GetName(), "Tree");
    // Without an asset name the key is the path's last part.
    EXPECT_EQ(loader().Load("Fields/field01", "", kNoCacheBundle), nullptr);
    ASSERT_TRUE(loader().HasBundle("Fields/field01"));
    // Takes a handle before the unload, so that the bundle's closed state can still be asked for
    // once the loader has dropped its record.
    auto bundle = km::Bundles::FindOpen(ResLoaderMgr::getBasePath("Fields/field01"));
    ASSERT_TRUE(bundle);
    loader().UnLoad("Fields/field01");
    EXPECT_FALSE(loader().HasBundle("Fields/field01"));
    EXPECT_FALSE(bundle->IsLoaded());
    EXPECT_EQ(tree->GetName(), "Tree");  // loaded objects stay alive
    loader().UnLoad("Fields/field01");   // nothing recorded: nothing happens
    EXPECT_EQ(loader().Load("Fields/none", "Tree", kNoCacheBundle), nullptr);
    EXPECT_FALSE(loader().HasBundle("Fields/none"));
}

TEST_F(ResLoaderMgrTest, AsyncResourceLoadReportsProgressAndWritesTheCacheOnlyWithCache) {
    for (bool withCache : {false, true}) {
        SCOPED_TRACE(withCache);
        loader().FreeAll();
        Done d;
        std::vector<float> progress;
        // Template alone would write the cache in a synchronous load. An asynchronous one writes
        // it only when the Cache bit is added.
        const ResCacheMode mode =
            withCache ? ResCacheMode::Template | ResCacheMode::Cache : ResCacheMode::Template;
        loader().LoadAsync(
            "UnPack/MissingFire", "", mode, [&](float f) { progress.push_back(f); }, Record(d));
        // With nothing cached, the callback waits for a later frame and does not run inside
        // LoadAsync.
        EXPECT_EQ(d.calls, 0);
        StepUntil([&] { return d.calls > 0; });
        ASSERT_EQ(d.calls, 1);
        EXPECT_EQ(d.obj, km::Resources::Load("UnPack/MissingFire"));
        EXPECT_EQ(d.path, "UnPack/MissingFire");
        EXPECT_EQ(d.asset, "");
        ASSERT_GE(progress.size(), 2u);
        // The second report still comes before completion, so progress is seen in steps and not as
        // a single jump to 1.
        EXPECT_LT(progress[1], 1.0f);
        EXPECT_EQ(loader().IsCached("UnPack/MissingFire"), withCache);
    }
    // The cache entry written by the cached async load answers later loads at once.
    RemoveResource("UnPack/MissingFire");
    Done d;
    loader().LoadAsync("UnPack/MissingFire", "", ResCacheMode::Template, nullptr, Record(d));
    // No frame has been stepped: a cache hit calls back before LoadAsync returns. The mode lacks
    // Cache, so that bit governs writing the entry, not reading it.
    EXPECT_EQ(d.calls, 1);
    EXPECT_TRUE(d.obj);
}

TEST_F(ResLoaderMgrTest, AsyncLoadWithoutCacheLeavesALaterCachedLoadToLoadAgain) {
    Done d;
    loader().LoadAsync("UnPack/MissingFire", "", ResCacheMode::Template, nullptr, Record(d));
    StepUntil([&] { return d.calls > 0; });
    ASSERT_EQ(d.calls, 1);
    EXPECT_EQ(loader().CacheCount(), 0u);
    RemoveResource("UnPack/MissingFire");
    // The synchronous load finds no entry and goes to the store, where the file is now gone. An
    // entry left by the asynchronous load would have returned the object instead.
    EXPECT_EQ(loader().Load("UnPack/MissingFire", "", ResCacheMode::Template), nullptr);
}

TEST_F(ResLoaderMgrTest, AsyncMissingResourceLogsAndDoesNotCallBack) {
    Done d;
    km::RoutineHandle h = loader().LoadAsync("UnPack/Nope", "x", ResCacheMode::Template | ResCacheMode::Cache,
                                             nullptr, Record(d));
    // The callback never comes for a missing resource, so the wait is on the routine itself.
    // Waiting on d.calls would just use up all the frames.
    StepUntil([&] { return !km::Routines::IsRunning(h); });
    EXPECT_EQ(d.calls, 0);
    EXPECT_EQ(CountLog("res(UnPack/Nope,x) load result is null", km::LogLevel::Error), 1);
    // The miss is stored as null under the path; the asset name "x" appears in the log but is not
    // part of the key.
    EXPECT_TRUE(loader().IsCached("UnPack/Nope"));
}

TEST_F(ResLoaderMgrTest, AsyncBundleLoadSplitsProgressAndUnloadsTheBundle) {
    WriteBundle("Fields/field01", {"Target", "field01"});
    Done d;
    std::vector<float> progress;
    loader().LoadAsync(
        "Fields/field01", "Target", kNoCacheBundle, [&](float f) { progress.push_back(f); }, Record(d));
    StepUntil([&] { return d.calls > 0; });
    ASSERT_EQ(d.calls, 1);
    ASSERT_TRUE(d.obj);
    EXPECT_EQ(d.obj->GetName(), "Target");
    EXPECT_EQ(d.asset, "Target");
    ASSERT_FALSE(progress.empty());
    // Progress below 0.5 comes first and the last report is at least 0.5, with no step backwards
    // between them, although opening the bundle and loading the asset are separate stages.
    EXPECT_LT(progress.front(), 0.5f);
    EXPECT_GE(progress.back(), 0.5f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // The asynchronous route closes its bundle by itself, whereas the synchronous one holds it
    // until UnLoad.
    EXPECT_TRUE(km::Bundles::OpenBundles().empty());
    EXPECT_EQ(loader().CacheCount(), 0u);

    // No asset name: the key is the path's last part and the callback names the path.
    Done byPath;
    loader().LoadAsync("Fields/field01", "", ResCacheMode::BundleFile | ResCacheMode::Cache, nullptr,
                       Record(byPath));
    StepUntil([&] { return byPath.calls > 0; });
    ASSERT_TRUE(byPath.obj);
    EXPECT_EQ(byPath.obj->GetName(), "field01");
    EXPECT_EQ(byPath.asset, "Fields/field01");
    // The entry is filed under the bundle path, not under the asset name.
    EXPECT_TRUE(loader().IsCached("Fields/field01"));
}

TEST_F(ResLoaderMgrTest, AsyncBundleFailures) {
    WriteBundle("Fields/field01", {"Target"});
    // A bundle that does not open calls back with null.
    Done missing;
    loader().LoadAsync("Fields/none", "Target", kNoCacheBundle, nullptr, Record(missing));
    // Unlike a missing asset, a missing bundle does reach the callback, so counting calls is a
    // valid way to wait here.
    StepUntil([&] { return missing.calls > 0; });
    EXPECT_EQ(missing.calls, 1);
    EXPECT_EQ(missing.obj, nullptr);
    EXPECT_EQ(missing.asset, "Target");

    // An asset the bundle lacks is logged, cached as null with Cache, and not called back.
    Done absent;
    km::RoutineHandle h = loader().LoadAsync(
        "Fields/field01", "Nope", ResCacheMode::BundleFile | ResCacheMode::Cache, nullptr, Record(absent));
    StepUntil([&] { return !km::Routines::IsRunning(h); });
    EXPECT_EQ(absent.calls, 0);
    EXPECT_EQ(CountLog("ab(Fields/field01,Nope) load result is null", km::LogLevel::Error), 1);
    ASSERT_TRUE(loader().IsCached("Fields/field01"));

    // The cached null entry is reported the same way, at once.
    loader().LoadAsync("Fields/field01", "Nope", ResCacheMode::BundleFile, nullptr, Record(absent));
    EXPECT_EQ(absent.calls, 0);
    EXPECT_EQ(CountLog("ab(Fields/field01,Nope) load result is null", km::LogLevel::Error), 2);
}

TEST_F(ResLoaderMgrTest, LoadAssetsAsyncWithAListGivesTheAssetsInOrderAndTheFileName) {
    WriteBundle("Fields/field01", {"Target", "Tree"});
    // An empty list asks for no assets and still calls back once, which differs from std::nullopt,
    // where every asset is wanted. A missing name keeps its place as null, so results line up with
    // the names asked for.
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> expected;  // "" for a missing asset
    } cases[] = {
        {{}, {}},
        {{"Tree", "Nope", "Target"}, {"Tree", "", "Target"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.size());
        int calls = 0;
        std::vector<std::string> got;
        std::string name;
        loader().LoadAssetsAsync("Fields/field01", c.names,
                                 [&](const std::vector<ResLoaderMgr::Object>& objs, const std::string& n) {
                                     ++calls;
                                     for (const auto& o : objs)
                                         got.push_back(o ? o->GetName() : "");
                                     name = n;
                                 });
        StepUntil([&] { return calls > 0; }, 40);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(got, c.expected);
        // With a list the callback receives only the last part of the path; without one, as the
        // next test shows, it receives the full path.
        EXPECT_EQ(name, "field01");
        EXPECT_TRUE(km::Bundles::OpenBundles().empty());
    }
}

TEST_F(ResLoaderMgrTest, LoadAssetsAsyncWithoutAListGivesEveryAssetAndKeepsTheBundleOpen) {
    WriteBundle("Fields/field01", {"Target", "Tree"});
    int calls = 0;
    std::vector<std::string> got;
    std::string name;
    // std::nullopt stands for every asset in the bundle. No null check is needed in the callback,
    // since each object comes from an asset the bundle really holds.
    loader().LoadAssetsAsync("Fields/field01", std::nullopt,
                             [&](const std::vector<ResLoaderMgr::Object>& objs, const std::string& n) {
                                 ++calls;
                                 for (const auto& o : objs)
                                     got.push_back(o->GetName());
                                 name = n;
                             });
    StepUntil([&] { return calls > 0; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, (std::vector<std::string>{"Target", "Tree"}));
    EXPECT_EQ(name, "Fields/field01");
    // The bundle is still open after the callback, in contrast to the call with a list.
    EXPECT_EQ(km::Bundles::OpenBundles().size(), 1u);
}

TEST_F(ResLoaderMgrTest, LoadAssetsReadsNamedOrAllAssetsAndUnloads) {
    WriteBundle("Fields/field01", {"Target", "Tree"});
    // Turns null objects into empty strings, so one comparison checks order, names and gaps
    // together.
    auto names = [](const std::vector<ResLoaderMgr::Object>& objs) {
        std::vector<std::string> out;
        for (const auto& o : objs)
            out.push_back(o ? o->GetName() : "");
        return out;
    };
    EXPECT_EQ(names(loader().LoadAssets("Fields/field01", std::vector<std::string>{"Tree", "Nope"})),
              (std::vector<std::string>{"Tree", ""}));
    EXPECT_EQ(names(loader().LoadAssets("Fields/field01", std::nullopt)),
              (std::vector<std::string>{"Target", "Tree"}));
    EXPECT_TRUE(km::Bundles::OpenBundles().empty());
    // A bundle that cannot be opened gives an empty result, not a list holding nulls.
    EXPECT_TRUE(loader().LoadAssets("Fields/none", std::nullopt).empty());
}

TEST_F(ResLoaderMgrTest, BundleSceneLoadsTheFirstSceneThenCallsBackAndUnloads) {
    WriteBundle("Fields/field01", {"Target"}, {"Field01", "Field02"});
    std::vector<float> progress;
    int done = 0;
    loader().LoadSceneAsync(
        "Fields/field01", ResCacheMode::BundleFile | ResCacheMode::SceneAdditive,
        [&](const std::string& n, float f) {
            EXPECT_EQ(n, "Fields/field01");
            progress.push_back(f);
        },
        [&](const std::string& n) {
            EXPECT_EQ(n, "Fields/field01");
            ++done;
        });
    StepUntil([&] { return done > 0; });
    ASSERT_EQ(done, 1);
    // The two are the scene already present and Field01. Field02 is in the bundle as well but is
    // not loaded.
    EXPECT_EQ(km::SceneManager::GetSceneCount(), 2);
    EXPECT_TRUE(km::SceneManager::GetSceneByName("Field01"));
    ASSERT_FALSE(progress.empty());
    EXPECT_LT(progress.front(), 0.5f);
    EXPECT_GE(progress.back(), 0.5f);
    EXPECT_TRUE(km::Bundles::OpenBundles().empty());

    // Synchronous: replacing, and the bundle stays open.
    loader().LoadScene("Fields/field01", ResCacheMode::BundleFile | ResCacheMode::SceneAdditive);
    // The count falls from 2 to 1 although SceneAdditive was passed: both earlier scenes are gone,
    // and the active Field01 is a freshly loaded one.
    EXPECT_EQ(km::SceneManager::GetSceneCount(), 1);
    EXPECT_EQ(km::SceneManager::GetActiveScene()->GetName(), "Field01");
    EXPECT_EQ(km::Bundles::OpenBundles().size(), 1u);
}

TEST_F(ResLoaderMgrTest, BundleWithoutSceneCallsBackWithoutLoading) {
    WriteBundle("Fields/empty", {"Target"});
    int done = 0;
    // The progress callback may be null. The completion callback runs even though nothing was
    // loaded, so callers waiting on it are not left hanging.
    loader().LoadSceneAsync("Fields/empty", ResCacheMode::BundleFile, nullptr,
                            [&](const std::string&) { ++done; });
    StepUntil([&] { return done > 0; });
    EXPECT_EQ(done, 1);
    // The scene that was active before the call is untouched.
    EXPECT_EQ(km::SceneManager::GetActiveScene()->GetName(), "Empty");
    EXPECT_EQ(CountLog("holds no scene", km::LogLevel::Error), 1);
}

TEST_F(ResLoaderMgrTest, AddCacheKeepsAnExistingEntry) {
    const ResLoaderMgr::Object fire = km::Resources::Load("UnPack/MissingFire");
    loader().AddCache(fire, "a");
    loader().AddCache(nullptr, "a");
    // No resource is named "a", so only the entry can answer. Getting fire back shows that the
    // later null did not overwrite it.
    EXPECT_EQ(loader().Load("a", "", ResCacheMode::Template), fire);
    loader().FreeAll();
    EXPECT_EQ(loader().CacheCount(), 0u);
}

// Derives from the loader fixture to reuse its bundle writer and temporary folders. CachedManager
// keeps its own caches, so each test creates its own instance.
class CachedManagerTest : public ResLoaderMgrTest {};

TEST_F(CachedManagerTest, OpensEachBundleOnceAndCachesAssetsAndMissesUntilClearAll) {
    WriteBundle("Effects/fire", {"Spark", "Smoke"});
    CachedManager cached;
    km::AssetRef spark = cached.loadAsset("Effects/fire", "Spark");
    ASSERT_TRUE(spark);
    EXPECT_EQ(spark->GetName(), "Spark");
    EXPECT_EQ(cached.loadAsset("Effects/fire", "Nope"), nullptr);
    // With the file gone, everything already asked for still answers from the caches.
    fs::remove(ResLoaderMgr::getBasePath("Effects/fire"));
    EXPECT_EQ(cached.loadAsset("Effects/fire", "Spark"), spark);
    EXPECT_TRUE(cached.loadAsset("Effects/fire", "Smoke"));  // the cached bundle is still open
    EXPECT_EQ(cached.loadAsset("Effects/fire", "Nope"), nullptr);
    // Zero failures proves that no load after the removal tried to open the file again, not even
    // the one for Nope.
    EXPECT_EQ(CountLog("cannot be opened", km::LogLevel::Error), 0);

    cached.clearAll();
    EXPECT_TRUE(km::Bundles::OpenBundles().empty());
    // The local reference keeps the object alive after the cache has let go of it.
    EXPECT_EQ(spark->GetName(), "Spark");
    EXPECT_EQ(cached.loadAsset("Effects/fire", "Spark"), nullptr);
    EXPECT_EQ(cached.loadAsset("Effects/fire", "Smoke"), nullptr);  // the missing bundle is cached
    // Two loads failed but only one tried to open the file; the second was answered by the
    // remembered failure.
    EXPECT_EQ(CountLog("cannot be opened", km::LogLevel::Error), 1);
}

}  // namespace
