#pragma once
// SceneManager: named scenes, loading (single or additive, synchronous or as an async operation),
// the active scene, objects kept across loads, and the scene events.
//
// Scenes are built by a builder registered under their name (`Register`) or come from a document
// source (`SetDocumentSource`). A builder registered in code wins over a document of the same
// name, so a test can stand in its own bare scene for one the content ships.
//
// Event order (tested):
//   single load:   every object of the loaded scenes that is not kept gets OnDisable and
//                  OnDestroy (children first, scene by scene); sceneUnloaded(old) for each old
//                  scene; the builder runs (new objects get Awake/OnEnable as they are made);
//                  activeSceneChanged(previous, current); sceneLoaded(current, Single).
//   additive load: the builder runs (Awake/OnEnable); sceneLoaded(scene, Additive). The active
//                  scene does not change.
//   The first scene of a run raises the same events (previous is null, nothing is unloaded).
// Every active-scene change writes a `scene <name>` trace line.
//
// Objects made at run time join the active scene (while a builder runs: the scene being built).
// KeepAcrossLoads(root) moves a root object into the keep scene, which single loads leave alone;
// re-parenting a kept object under another scene's object moves it into that scene.
// Scene pointers passed to the events stay valid for the whole load call.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/AsyncOperation.h"
#include "engine/core/CallbackList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace km {

enum class LoadMode { Single, Additive };

// Builds a scene's objects in code (objects made inside go into `scene`).
using SceneBuilder = std::function<void(Scene& scene)>;
// Source of scenes that come from documents: `has(name)` says whether it knows the scene, `build`
// makes its objects (false: the load failed; the error is logged by the source). Asked before the
// registered builders.
struct SceneDocumentSource {
    std::function<bool(std::string_view name)> has;
    std::function<bool(std::string_view name, Scene& scene)> build;
};

// The async form of a load: done once the load has happened (at the flush point of the frame
// after the request). Progress is 0 before, 1 after.
class SceneLoadOperation : public AsyncOperation {
public:
    float Progress() const override { return done_ ? 1.0f : 0.0f; }
    bool IsDone() const override { return done_; }
    // The loaded scene once done (null when the load failed).
    Scene* GetScene() const { return scene_; }
    const std::string& GetSceneName() const { return name_; }

private:
    friend class SceneManager;
    std::string name_;
    LoadMode mode_ = LoadMode::Single;
    bool done_ = false;
    Scene* scene_ = nullptr;
};

class SceneManager {
public:
    static void Register(std::string_view name, SceneBuilder builder);
    static bool IsRegistered(std::string_view name);
    static void SetDocumentSource(SceneDocumentSource source);

    // Loads now; returns the scene, or null (one log line) for an unknown name.
    static Scene* LoadScene(std::string_view name, LoadMode mode = LoadMode::Single);
    // Loads at the flush point of the next frame.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name,
                                                              LoadMode mode = LoadMode::Single);
    // Destroys the scene's objects and raises sceneUnloaded. Refused for the last loaded scene.
    static bool UnloadScene(Scene* scene);

    // The active scene; made on first use as an empty scene "Untitled" (no events) when nothing
    // was loaded yet.
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(std::string_view name);
    // Loaded scenes in load order (the keep scene is not one of them).
    static int GetSceneCount();
    static Scene* GetSceneAt(int index);
    // The keep scene, made on first use.
    static Scene* GetKeepScene();

    // Moves a root object (and its subtree) into the keep scene. A non-root: one log line, false.
    static bool KeepAcrossLoads(GameObject* root);

    // First live component of type T in the loaded scenes (load order, roots in order, depth
    // first), then in the keep scene. Inactive objects are skipped unless includeInactive.
    template <class T>
    static T* FindFirst(bool includeInactive = false) {
        T* found = nullptr;
        auto search = [&](Scene* scene) {
            if (!scene) return false;
            for (GameObject* root : scene->GetRootObjects()) {
                if ((found = root->GetComponentInChildren<T>(includeInactive))) return true;
            }
            return false;
        };
        for (int i = 0; i < GetSceneCount(); ++i)
            if (search(GetSceneAt(i))) return found;
        search(GetKeepScene());
        return found;
    }

    // Scene events.
    static CallbackList<const Scene*, const Scene*>& ActiveSceneChanged();  // (previous, current)
    static CallbackList<const Scene*, LoadMode>& SceneLoaded();
    static CallbackList<const Scene*>& SceneUnloaded();

    // Frame loop: completes async loads requested before this frame. Engine internal.
    static void ProcessPendingLoads();
    // Scene new objects go into (the scene being built, else the active scene).
    static Scene* TargetScene();

    static void Reset();

private:
    static std::unique_ptr<Scene> NewScene(std::string_view name);
    static void TearDownScene(Scene* scene);
    static void DetachUnloaded(Scene* scene);
};

}  // namespace km
