#pragma once
// The one loader through which the game gets object templates, assets and scenes by path.
// The load mode (ResCacheMode) picks the built-in resources or a bundle file "<path>.ab" in the
// persistent folder, the caching, and single or additive scene loads. Asynchronous loads run as
// routines on the CoroutineProvider with progress and completion callbacks (any may be empty).
//
// Objects: the result of a load is the loaded asset (a km::Template, a material, ...), or null.
// An empty asset name means "none": inside a bundle the asset key is then the path, and either
// way the key is reduced to the part after the last '/' without ".ab".
//
//   Load(path, asset, mode)   without No_Cache: the cache entry of `path` when there is one (even
//                             a null one), else the load, cached under `path` (also null).
//                             With No_Cache: the load, nothing cached.
//                             Bundle route: the bundle is opened synchronously and recorded under
//                             `path` until UnLoad(path).
//   LoadAsync(...)            reads the cache unless No_Cache; writes it only with Cache.
//     bundle route:   a cached entry -> jobdone(entry, path, asset or path) at once (a null entry
//                     logs "ab(...) load result is null" instead); else the bundle is opened
//                     (progress = open progress * 0.5), a bundle that does not open gives
//                     jobdone(null, path, asset); the asset is loaded (progress = 0.5 + load
//                     progress * 0.5); jobdone(asset, path, asset or path), or the "ab" error for
//                     null; the bundle is then unloaded, the asset stays alive.
//     resource route: a cached entry goes straight to the callback; else the request runs
//                     (progress(request progress) each frame), one more frame is waited, and then
//                     jobdone(asset, path, asset) or "res(...) load result is null" for null.
//   LoadAssets(path, names)   synchronous: the named assets in order (all without a list); the
//                             bundle is unloaded after, the assets stay alive.
//   LoadAssetsAsync(path, names, jobdone)
//                             with a list: the assets (null where missing) in order, then
//                             jobdone(assets, bundle file name without ".ab"), then the bundle is
//                             unloaded. Without a list: every asset, jobdone(assets, path), and
//                             the bundle stays open. One list load at a time (`more` is shared).
//                             A bundle that does not open: no callback (its error is logged),
//                             except that an empty list still calls back with no assets.
//   loadOnlyAb(path)          opens the bundle synchronously without recording it.
//
// Scene loads:
//   LoadSceneAsync, built-in: the active scene's name is remembered, the scene is loaded (added
//   with SceneAdditive, else replacing); with a progress callback progress(name, fraction) each
//   frame until done. Then the game state machine (Core::GameFSM) is told of the change
//   (LevelChanged from the previous active scene's name to `name`), then jobdone(name). A scene
//   the scene manager does not know (its one error line): jobdone(name) without loading or telling.
//   Bundle route: the bundle "<name>.ab" is opened (progress(name, open progress * 0.5)); when it
//   opened and lists a scene, the first scene (by its file's base name) is loaded, added or
//   replacing as above (progress(name, 0.5 + load progress * 0.5)), then jobdone(name) and the
//   bundle is unloaded. A bundle that does not open or lists no scene: jobdone(name) without
//   loading. The state machine is not told.
//   LoadScene: synchronous, always replacing; a bundle opened for it stays open.
//
// The object cache and the recorded bundles live until FreeCache/FreeAll and UnLoad; nothing in
// the game's flow frees them. Main thread only. A plain-object singleton (also Core's ResLoader).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/res/Asset.h"
#include "engine/schedule/Routine.h"
#include "frame/res/ResCacheMode.h"

namespace km {
class Bundle;
}

namespace Qel::Loader {

class ResLoaderMgr {
public:
    static constexpr const char* AB_Ext = ".ab";

    using Object = km::AssetRef;
    using Progress = std::function<void(float fraction)>;
    using JobDone =
        std::function<void(const Object& obj, const std::string& path, const std::string& asset_name)>;
    using AssetsDone = std::function<void(const std::vector<Object>& objs, const std::string& name)>;
    using SceneProgress = std::function<void(const std::string& name, float fraction)>;
    using SceneDone = std::function<void(const std::string& name)>;
    // A list of asset names; none means "every asset of the bundle".
    using AssetNames = std::optional<std::vector<std::string>>;

    static ResLoaderMgr& Instance();

    // <persistent root>/<path>.ab
    static std::string getBasePath(const std::string& path);

    // IResLoader
    Object Load(const std::string& path, const std::string& asset_name, ResCacheMode mode);
    km::RoutineHandle LoadAsync(const std::string& path, const std::string& asset_name, ResCacheMode mode,
                                Progress progress, JobDone jobdone);
    // IAssetLoader
    std::vector<Object> LoadAssets(const std::string& path, const AssetNames& asset_names);
    km::RoutineHandle LoadAssetsAsync(const std::string& path, AssetNames asset_names, AssetsDone jobdone);
    // IResCache
    void AddCache(const Object& obj, const std::string& name);
    void FreeCache(const std::string& name);
    void FreeAll();
    // ISceneLoader
    void LoadScene(const std::string& name, ResCacheMode mode);
    km::RoutineHandle LoadSceneAsync(const std::string& name, ResCacheMode mode, SceneProgress progress,
                                     SceneDone jobdone);

    // Unloads the bundle recorded under `path` (objects loaded from it stay alive).
    void UnLoad(const std::string& path);
    // Opens <root>/<path>.ab synchronously without recording it; null when it does not open.
    std::shared_ptr<km::Bundle> loadOnlyAb(const std::string& path);

    // Invokes a one-argument action unless it is empty.
    template <class F, class V>
    static void SafeInvoke(const F& action, V&& value) {
        if (action) action(std::forward<V>(value));
    }

    // Read access for tools and tests.
    bool IsCached(const std::string& path) const { return cache.count(path) != 0; }
    size_t CacheCount() const { return cache.size(); }
    bool HasBundle(const std::string& path) const { return assetCache.count(path) != 0; }

private:
    ResLoaderMgr() = default;

    Object LoadNow(const std::string& path, const std::string& asset_name, ResCacheMode mode);
    km::Routine BundleRoutine(std::string path, std::string asset_name, ResCacheMode mode, Progress progress,
                              JobDone jobdone);
    km::Routine ResourceRoutine(std::string path, std::string asset_name, ResCacheMode mode,
                                Progress progress, JobDone jobdone);
    km::Routine AssetsRoutine(std::string path, AssetNames asset_names, AssetsDone jobdone);
    km::Routine LoadOneOfMore(std::shared_ptr<km::Bundle> bundle, std::string asset_name, size_t index);

    std::map<std::string, Object> cache;
    std::map<std::string, std::shared_ptr<km::Bundle>> assetCache;
    std::vector<Object> more;
};

}  // namespace Qel::Loader
