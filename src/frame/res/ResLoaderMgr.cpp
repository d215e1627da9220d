/*
 * Loads objects, bundle contents and scenes from built-in resources or bundle files, either
 * blocking or as routines hosted on the CoroutineProvider's object. Object and scene loads choose
 * the route from the mode bits; the asynchronous ones start a routine that waits on a request, may
 * report progress and then calls the done callback. Objects are shared through cache, keyed by
 * path, while assetCache keeps the bundles that blocking loads leave open until UnLoad. Without a
 * host, an asynchronous call returns an empty handle and its callback never runs.
 */
#include "frame/res/ResLoaderMgr.h"

#include <filesystem>
#include <memory>

#include "data/store/DeviceInfo.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/res/Bundle.h"
#include "engine/res/ResourcePath.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneManager.h"
#include "frame/async/CoroutineProvider.h"
#include "frame/core/Core.h"
#include "frame/util/OrvexUtils.h"

namespace Qel::Loader {
namespace {

std::unique_ptr<ResLoaderMgr>& InstanceSlot() {
    static km::Resettable<std::unique_ptr<ResLoaderMgr>> slot("Qel::Loader::ResLoaderMgr",
                                                              km::ResetLayer::Game);
    return *slot;
}

// Gives an empty string when no scene is active.
std::string ActiveSceneName() {
    km::Scene* s = km::SceneManager::GetActiveScene();
    return s ? s->GetName() : std::string();
}

km::LoadMode SceneLoadMode(ResCacheMode mode) {
    return ResCacheModeExt::IsSet(mode, ResCacheMode::SceneAdditive) ? km::LoadMode::Additive
                                                                     : km::LoadMode::Single;
}

// The asset's key inside a bundle: the asset name, or the path without one.
std::string AssetKey(const std::string& path, const std::string& asset_name) {
    return OrvexUtils::getAssetName(asset_name.empty() ? path : asset_name);
}

// Returns a reference to one of its arguments, so both must outlive the result. Bundle loads
// report this as the asset name; the built-in route passes the name unchanged, even when empty.
const std::string& NameOrPath(const std::string& path, const std::string& asset_name) {
    return asset_name.empty() ? path : asset_name;
}

// The name a bundle scene is loaded by: its entry's base name without extension.
std::string SceneNameOf(const std::string& scenePath) {
    return km::ResourceBaseName(scenePath);
}

// May return null after logging, so callers check the result before using its game object.
CoroutineProvider* Host() {
    CoroutineProvider* host = CoroutineProvider::Instance();
    if (!host) km::Log::Error("ResLoaderMgr: no routine provider");
    return host;
}

// Parameters are taken by value because the routine outlives the call that started it, and
// references could dangle after the first wait.
km::Routine BuiltInSceneRoutine(std::string name, km::LoadMode mode, ResLoaderMgr::SceneProgress progress,
                                ResLoaderMgr::SceneDone jobdone) {
    // Read before the load starts, since a Single load replaces the active scene and its name is
    // needed for JumpToScene.
    const std::string previous = ActiveSceneName();
    std::shared_ptr<km::SceneLoadOperation> op = km::SceneManager::LoadSceneAsync(name, mode);
    if (!op) {  // not a known scene (the scene manager says so): nothing loaded, nothing told
        ResLoaderMgr::SafeInvoke(jobdone, name);
        co_return;
    }
    if (progress) {
        // Polls once a frame only when someone listens. The loop stops as soon as the operation is
        // done, so the callback isn't guaranteed a final report of 1.
        while (!op->IsDone()) {
            progress(name, op->Progress());
            co_await km::NextFrame{};
        }
    } else {
        co_await km::WaitAsync(op);
    }
    // The state machine is told before jobdone runs. An unknown scene returned earlier and skips
    // this step.
    OrvexUtils::JumpToScene(QelCore::Core::GameFSM, previous, name);
    ResLoaderMgr::SafeInvoke(jobdone, name);
}

km::Routine BundleSceneRoutine(std::string name, std::string file, km::LoadMode mode,
                               ResLoaderMgr::SceneProgress progress, ResLoaderMgr::SceneDone jobdone) {
    std::shared_ptr<km::ResourceRequest> open = km::Bundles::OpenFileAsync(file);
    if (progress) {
        while (!open->IsDone()) {
            // Opening the bundle fills the first half of the progress and the scene load the
            // second: 0.6 of the opening reports 0.3, and 0.6 of the load reports 0.8.
            progress(name, open->Progress() * 0.5f);
            co_await km::NextFrame{};
        }
    } else {
        co_await km::WaitAsync(open);
    }
    std::shared_ptr<km::Bundle> bundle = open->GetBundle();
    // Failure also ends in jobdone, so a waiting caller is released. The callback receives just
    // the name, which says nothing about success.
    if (!bundle || bundle->GetAllScenePaths().empty()) {
        if (bundle) km::Log::Errorf("ResLoaderMgr: the bundle {} holds no scene", file);
        ResLoaderMgr::SafeInvoke(jobdone, name);
        co_return;
    }
    // The first scene listed in the bundle is the one loaded; name serves only for the callbacks.
    std::shared_ptr<km::SceneLoadOperation> op =
        km::SceneManager::LoadSceneAsync(SceneNameOf(bundle->GetAllScenePaths().front()), mode);
    if (progress) {
        while (!op->IsDone()) {
            progress(name, op->Progress() * 0.5f + 0.5f);
            co_await km::NextFrame{};
        }
    } else {
        co_await km::WaitAsync(op);
    }
    ResLoaderMgr::SafeInvoke(jobdone, name);
    // Comes last, so the bundle stays open during the scene load and the callback.
    bundle->Unload();
}

}  // namespace

ResLoaderMgr& ResLoaderMgr::Instance() {
    auto& slot = InstanceSlot();
    if (!slot) slot.reset(new ResLoaderMgr());
    return *slot;
}

// The extension is appended before joining, so it becomes part of the file name instead of a
// separate path component. The path should be relative, because operator/ drops the root when its
// right side is absolute.
std::string ResLoaderMgr::getBasePath(const std::string& path) {
    return (std::filesystem::path(DeviceInfo::PersistRootPath()) / (path + AB_Ext)).string();
}

// ---- objects ----

ResLoaderMgr::Object ResLoaderMgr::LoadNow(const std::string& path, const std::string& asset_name,
                                           ResCacheMode mode) {
    // The built-in route ignores asset_name and leaves assetCache alone.
    if (!ResCacheModeExt::loadFlag(mode)) return km::Resources::Load(path);
    std::shared_ptr<km::Bundle> bundle = km::Bundles::OpenFile(getBasePath(path));
    if (!bundle) return nullptr;
    // Recorded so that UnLoad(path) can close the bundle later; unlike BundleRoutine, this load
    // doesn't unload it.
    assetCache[path] = bundle;
    return bundle->LoadAsset(AssetKey(path, asset_name));
}

ResLoaderMgr::Object ResLoaderMgr::Load(const std::string& path, const std::string& asset_name,
                                        ResCacheMode mode) {
    // No_Cache skips both the lookup and the store. Every other mode does both here, even without
    // the Cache bit, whereas the asynchronous routines store only when Cache is set.
    if (ResCacheModeExt::IsSet(mode, ResCacheMode::No_Cache)) return LoadNow(path, asset_name, mode);
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    Object obj = LoadNow(path, asset_name, mode);
    // A null result is stored too, so later cached loads of this path return null until FreeCache
    // or FreeAll removes the entry.
    cache[path] = obj;
    return obj;
}

// Closes a bundle that LoadNow recorded; an unknown path is ignored. The object cache isn't
// touched, so Load can still return an object cached under this path.
void ResLoaderMgr::UnLoad(const std::string& path) {
    auto it = assetCache.find(path);
    if (it == assetCache.end()) return;
    if (it->second) it->second->Unload();
    assetCache.erase(it);
}

// The bundle isn't entered in assetCache, so UnLoad won't find it and closing it is up to the
// caller.
std::shared_ptr<km::Bundle> ResLoaderMgr::loadOnlyAb(const std::string& path) {
    return km::Bundles::OpenFile(getBasePath(path));
}

km::RoutineHandle ResLoaderMgr::LoadAsync(const std::string& path, const std::string& asset_name,
                                          ResCacheMode mode, Progress progress, JobDone jobdone) {
    CoroutineProvider* host = Host();
    if (!host) return {};
    // Mode 9 gives 9 & 12 = 8 and takes the bundle route. Mode 5 gives 4, and Template with
    // BundleFile gives 12, so both go to the built-in resources.
    if (ResCacheModeExt::loadFlag(mode))
        return km::Routines::Start(
            host->GetGameObject(),
            BundleRoutine(path, asset_name, mode, std::move(progress), std::move(jobdone)), "LoadAsync");
    return km::Routines::Start(
        host->GetGameObject(),
        ResourceRoutine(path, asset_name, mode, std::move(progress), std::move(jobdone)), "LoadAsync");
}

km::Routine ResLoaderMgr::BundleRoutine(std::string path, std::string asset_name, ResCacheMode mode,
                                        Progress progress, JobDone jobdone) {
    if (!ResCacheModeExt::IsSet(mode, ResCacheMode::No_Cache)) {
        if (auto it = cache.find(path); it != cache.end()) {
            // A stored null counts as a hit: it is logged again and the bundle isn't reopened.
            if (!it->second)
                km::Log::Error(km::Format("ab({0},{1}) load result is null", path, asset_name));
            else if (jobdone)
                jobdone(it->second, path, NameOrPath(path, asset_name));
            co_return;
        }
    }
    std::shared_ptr<km::ResourceRequest> open = km::Bundles::OpenFileAsync(getBasePath(path));
    while (!open->IsDone()) {
        SafeInvoke(progress, open->Progress() * 0.5f);
        co_await km::NextFrame{};
    }
    std::shared_ptr<km::Bundle> bundle = open->GetBundle();
    if (!bundle) {
        // A bundle that can't be opened is passed on as a null object, so jobdone has to accept
        // null on this route. A missing asset inside an opened bundle is only logged.
        if (jobdone) jobdone(nullptr, path, asset_name);
        co_return;
    }
    std::shared_ptr<km::ResourceRequest> load = bundle->LoadAssetAsync(AssetKey(path, asset_name));
    while (!load->IsDone()) {
        SafeInvoke(progress, load->Progress() * 0.5f + 0.5f);
        co_await km::NextFrame{};
    }
    Object asset = load->GetAsset();
    // Runs before the null check, so a failed load is remembered as well. With BundleFile alone
    // (8) the cache is read above but not written here.
    if (ResCacheModeExt::IsSet(mode, ResCacheMode::Cache)) cache[path] = asset;
    if (!asset)
        km::Log::Error(km::Format("ab({0},{1}) load result is null", path, asset_name));
    else if (jobdone)
        jobdone(asset, path, NameOrPath(path, asset_name));
    // Unloading waits until jobdone has returned, so the callback runs with the bundle still open.
    bundle->Unload();
}

km::Routine ResLoaderMgr::ResourceRoutine(std::string path, std::string asset_name, ResCacheMode mode,
                                          Progress progress, JobDone jobdone) {
    Object asset;
    // Kept apart from asset because a cached null is also a hit; it leads to the error below
    // instead of a new request.
    bool cached = false;
    if (!ResCacheModeExt::IsSet(mode, ResCacheMode::No_Cache)) {
        if (auto it = cache.find(path); it != cache.end()) {
            asset = it->second;
            cached = true;
        }
    }
    if (!cached) {
        std::shared_ptr<km::ResourceRequest> request = km::Resources::LoadAsync(path);
        while (!request->IsDone()) {
            SafeInvoke(progress, request->Progress());
            co_await km::NextFrame{};
        }
        // Waits one more frame after completion before the result is taken. A cache hit skips this
        // whole block and reaches jobdone without a wait in this routine.
        co_await km::NextFrame{};
        asset = request->GetAsset();
        if (ResCacheModeExt::IsSet(mode, ResCacheMode::Cache)) cache[path] = asset;
    }
    // Without a callback the load only serves to fill the cache, and a null result isn't logged.
    if (!jobdone) co_return;
    if (!asset) {
        km::Log::Error(km::Format("res({0},{1}) load result is null", path, asset_name));
        co_return;
    }
    jobdone(asset, path, asset_name);
}

// ---- several assets of one bundle ----

std::vector<ResLoaderMgr::Object> ResLoaderMgr::LoadAssets(const std::string& path,
                                                           const AssetNames& asset_names) {
    std::vector<Object> out;
    std::shared_ptr<km::Bundle> bundle = km::Bundles::OpenFile(getBasePath(path));
    if (!bundle) return out;
    // Unset names mean everything in the bundle, while an empty list gives an empty result.
    // Results follow the order of the names, which go to the bundle as given, without
    // getAssetName.
    if (asset_names) {
        out.reserve(asset_names->size());
        for (const std::string& name : *asset_names)
            out.push_back(bundle->LoadAsset(name));
    } else {
        out = bundle->LoadAllAssets();
    }
    bundle->Unload();
    return out;
}

km::RoutineHandle ResLoaderMgr::LoadAssetsAsync(const std::string& path, AssetNames asset_names,
                                                AssetsDone jobdone) {
    CoroutineProvider* host = Host();
    if (!host) return {};
    return km::Routines::Start(host->GetGameObject(),
                               AssetsRoutine(path, std::move(asset_names), std::move(jobdone)),
                               "LoadAssetsAsync");
}

km::Routine ResLoaderMgr::LoadOneOfMore(std::shared_ptr<km::Bundle> bundle, std::string asset_name,
                                        size_t index) {
    std::shared_ptr<km::ResourceRequest> load = bundle->LoadAssetAsync(asset_name);
    co_await km::WaitAsync(load);
    // The slot was made by AssetsRoutine before this started. The bounds check keeps the write
    // inside more, a member whose size can change during the wait.
    if (index < more.size()) more[index] = load->GetAsset();
}

km::Routine ResLoaderMgr::AssetsRoutine(std::string path, AssetNames asset_names, AssetsDone jobdone) {
    const std::string file = getBasePath(path);
    std::shared_ptr<km::ResourceRequest> open = km::Bundles::OpenFileAsync(file);
    co_await km::WaitAsync(open);
    std::shared_ptr<km::Bundle> bundle = open->GetBundle();
    if (!asset_names) {
        if (!bundle) co_return;
        std::shared_ptr<km::ResourceRequest> all = bundle->LoadAllAssetsAsync();
        co_await km::WaitAsync(all);
        if (jobdone) jobdone(all->GetAssets(), path);
        co_return;
    }
    // A bundle that failed to open ends the routine without a callback, except for an empty list:
    // that needs no bundle, so jobdone still receives an empty result.
    if (!bundle && !asset_names->empty()) co_return;
    more.assign(asset_names->size(), nullptr);
    for (size_t i = 0; i < asset_names->size(); ++i) {
        CoroutineProvider* host = Host();
        if (!host) co_return;
        km::RoutineHandle sub = km::Routines::Start(
            host->GetGameObject(), LoadOneOfMore(bundle, (*asset_names)[i], i), "LoadAssetsAsync");
        // Waiting here makes the assets load one after another, in list order.
        co_await km::WaitRoutine(sub);
    }
    // A copy, so the callback doesn't depend on the shared member, which another load may
    // reassign.
    const std::vector<Object> result = more;
    // The second argument is the asset name taken from the full file path; the branch that loads
    // everything passes the path as given.
    if (jobdone) jobdone(result, OrvexUtils::getAssetName(file));
    if (bundle) bundle->Unload();
}

// ---- object cache ----

void ResLoaderMgr::AddCache(const Object& obj, const std::string& name) {
    // emplace keeps an existing entry, so replacing a cached object takes a FreeCache first.
    cache.emplace(name, obj);
}

void ResLoaderMgr::FreeCache(const std::string& name) {
    cache.erase(name);
}

void ResLoaderMgr::FreeAll() {
    // Drops cached objects only; bundles recorded in assetCache stay until UnLoad.
    cache.clear();
}

// ---- scenes ----

void ResLoaderMgr::LoadScene(const std::string& name, ResCacheMode mode) {
    // The mode selects just the route here. Both branches load with Single, so SceneAdditive has
    // no effect in this call.
    if (!ResCacheModeExt::loadFlag(mode)) {
        km::SceneManager::LoadScene(name, km::LoadMode::Single);
        return;
    }
    std::shared_ptr<km::Bundle> bundle = km::Bundles::OpenFile(getBasePath(name));
    if (!bundle) return;
    if (bundle->GetAllScenePaths().empty()) {
        km::Log::Errorf("ResLoaderMgr: the bundle {} holds no scene", getBasePath(name));
        return;
    }
    km::SceneManager::LoadScene(SceneNameOf(bundle->GetAllScenePaths().front()), km::LoadMode::Single);
}

km::RoutineHandle ResLoaderMgr::LoadSceneAsync(const std::string& name, ResCacheMode mode,
                                               SceneProgress progress, SceneDone jobdone) {
    CoroutineProvider* host = Host();
    if (!host) return {};
    // Mode 24 is 16 | 8: 24 & 12 = 8 selects the bundle, and the 16 bit makes SceneLoadMode return
    // Additive. Mode 9 takes the same route but replaces the loaded scenes.
    if (ResCacheModeExt::loadFlag(mode))
        return km::Routines::Start(host->GetGameObject(),
                                   BundleSceneRoutine(name, getBasePath(name), SceneLoadMode(mode),
                                                      std::move(progress), std::move(jobdone)),
                                   "LoadSceneAsync");
    return km::Routines::Start(
        host->GetGameObject(),
        BuiltInSceneRoutine(name, SceneLoadMode(mode), std::move(progress), std::move(jobdone)),
        "LoadSceneAsync");
}

}  // namespace Qel::Loader
