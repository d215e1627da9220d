#pragma once
// The one loader through which the game gets object templates, assets and scenes by path.
// The load mode (ResCacheMode) picks the built-in resources or a bundle file "<path>.ab" in the
// persistent folder, the caching, and single or additive scene loads. Asynchronous loads run as
// routines on the CoroutineProvider with progress and completion callbacks (any may be empty).
//
// Scene loads:
//   LoadSceneAsync, built-in: the active scene's name is remembered, the scene is loaded (added
//   with SceneAdditive, else replacing); with a progress callback progress(name, fraction) each
//   frame until done. Then the game state machine (Core::GameFSM) is told of the change
//   (LevelChanged from the previous active scene's name to `name`), then jobdone(name).
//   Bundle route: the bundle scene's load; a bundle that cannot be opened calls jobdone(name)
//   at once without loading a scene and without telling the state machine.
//   LoadScene: synchronous; built-in loads always replace.
//
// Main thread only. A plain-object singleton (also Core's ResLoader).

#include <functional>
#include <string>

#include "engine/time/Routine.h"
#include "frame/ResCacheMode.h"

namespace Qel::Loader {

class ResLoaderMgr {
public:
    static constexpr const char* AB_Ext = ".ab";

    using SceneProgress = std::function<void(const std::string& name, float fraction)>;
    using SceneDone = std::function<void(const std::string& name)>;

    static ResLoaderMgr& Instance();

    // <persistent root>/<path>.ab
    static std::string getBasePath(const std::string& path);

    void LoadScene(const std::string& name, ResCacheMode mode);
    km::RoutineHandle LoadSceneAsync(const std::string& name, ResCacheMode mode, SceneProgress progress,
                                     SceneDone jobdone);

    // Invokes a one-argument action unless it is empty.
    template <class F, class V>
    static void SafeInvoke(const F& action, V&& value) {
        if (action) action(std::forward<V>(value));
    }

private:
    ResLoaderMgr() = default;
};

}  // namespace Qel::Loader
