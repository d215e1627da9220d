/*
 * Loads, tracks and unloads scenes around one shared state record. A load makes the new scene the
 * target for new objects, tears down the old scenes in Single mode, runs a builder or document
 * source, and then notifies listeners. Async requests go into a queue that ProcessPendingLoads
 * drains through the same LoadScene once the frame count has moved on. Hooks and handlers may call
 * back in here, so unloaded scene records wait in a graveyard until the outermost load or unload
 * ends, and lists are copied or searched again after hooks have run.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/core/Trace.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneWorld.h"
#include "engine/time/Time.h"

namespace km {

// Appends without clearing `out`. The result is a snapshot, so a caller can destroy roots while
// walking it even if that changes roots_.
void Scene::GetRootObjects(std::vector<GameObject*>& out) const {
    for (GameObject* o : roots_)
        if (o->IsAlive()) out.push_back(o);
}

int Scene::GetRootCount() const {
    int n = 0;
    for (GameObject* o : roots_)
        n += o->IsAlive() ? 1 : 0;
    return n;
}

namespace {

// Never reset: scene ids stay unique for the process.
std::atomic<int32_t> gNextSceneId{1};

// The shared pointer keeps the operation alive until its load has run, even if the requester drops
// its own copy.
struct PendingLoad {
    std::shared_ptr<SceneLoadOperation> op;
    int64_t requestFrame = 0;
};

struct ManagerState {
    // The transparent comparator lets find take a string_view without building a std::string.
    std::map<std::string, SceneBuilder, std::less<>> builders;
    SceneDocumentSource documents;
    std::vector<std::unique_ptr<Scene>> loaded;  // load order
    // Held apart from `loaded`, which is why Single loads, name lookups and the scene count pass
    // it by.
    std::unique_ptr<Scene> keep;
    Scene* active = nullptr;
    Scene* building = nullptr;
    std::vector<std::unique_ptr<Scene>> graveyard;  // unloaded; freed when the outermost load ends
    std::vector<PendingLoad> pending;
    CallbackList<const Scene*, const Scene*> activeChanged;
    CallbackList<const Scene*, LoadMode> sceneLoaded;
    CallbackList<const Scene*> sceneUnloaded;
    // Counts LoadScene and UnloadScene calls in progress, nested ones included; the graveyard is
    // emptied when it returns to 0.
    int loadDepth = 0;
};

ManagerState& M() {
    // SceneWorld's reset resets the manager too; this one covers scenes used before any object.
    static Resettable<ManagerState> state("km.scene.manager", ResetLayer::Scene,
                                          [](ManagerState&) { SceneManager::Reset(); });
    return *state;
}

}  // namespace

// Gives the scene its name and a fresh id only; the caller still has to set loaded_ and store the
// record.
std::unique_ptr<Scene> SceneManager::NewScene(std::string_view name) {
    auto s = std::make_unique<Scene>();
    s->name_ = name;
    s->id_ = gNextSceneId.fetch_add(1);
    return s;
}

// Destroys every object of `scene` now (teardown hooks, children first), marks it unloaded and
// moves it to the graveyard. Objects made by the hooks in this scene are destroyed as well.
void SceneManager::TearDownScene(Scene* scene) {
    // Each pass destroys a snapshot of the live roots, then looks again for roots the teardown
    // hooks created. A pass that finds none ends the loop; the limit of 64 stops hooks that keep
    // creating objects from holding up the unload forever.
    for (int guard = 0; guard < 64; ++guard) {
        std::vector<GameObject*> roots;
        scene->GetRootObjects(roots);
        bool any = false;
        for (GameObject* r : roots) {
            SceneWorld::DestroyNow(r);
            any = true;
        }
        if (!any) break;
    }
}

// Runs after TearDownScene and before the record moves to the graveyard. The walk starts from
// roots_ itself, not GetRootObjects, because the objects concerned are already destroyed and the
// live-only list would omit them.
void SceneManager::DetachUnloaded(Scene* scene) {
    // Objects still waiting to be freed must not point at the scene once it is gone.
    std::vector<GameObject*> stack(scene->roots_.begin(), scene->roots_.end());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = nullptr;
        for (Transform* c : o->transform_.children_)
            stack.push_back(c->owner_);
    }
    scene->roots_.clear();
    scene->loaded_ = false;
}

// Registering a name again replaces its earlier builder.
void SceneManager::Register(std::string_view name, SceneBuilder builder) {
    M().builders[std::string(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) {
    auto& m = M();
    if (m.builders.find(name) != m.builders.end()) return true;
    return m.documents.has && m.documents.has(name);
}

void SceneManager::SetDocumentSource(SceneDocumentSource source) {
    M().documents = std::move(source);
}

Scene* SceneManager::LoadScene(std::string_view name, LoadMode mode) {
    auto& m = M();
    auto builder = m.builders.find(name);
    // A registered builder takes precedence; the document source is asked only when the name has
    // none.
    const bool fromDocument = builder == m.builders.end() && m.documents.has && m.documents.has(name);
    if (!fromDocument && builder == m.builders.end()) {
        Log::Errorf("SceneManager: scene '{}' is not known", name);
        return nullptr;
    }
    ++m.loadDepth;
    std::unique_ptr<Scene> fresh = NewScene(name);
    Scene* scene = fresh.get();
    Scene* outerBuilding = m.building;
    m.building = scene;  // objects made from here on (even by unload handlers) join the new scene

    // Taken before the active pointer is cleared, so the change handlers can still be told which
    // scene was active.
    Scene* previous = m.active;
    if (mode == LoadMode::Single) {
        std::vector<Scene*> old;
        for (auto& s : m.loaded)
            old.push_back(s.get());
        // All old scenes are torn down before any record is moved. The list is a copy because
        // teardown hooks may load or unload scenes and so alter m.loaded.
        for (Scene* s : old)
            TearDownScene(s);
        for (Scene* s : old) {
            auto it = std::find_if(m.loaded.begin(), m.loaded.end(), [&](auto& p) { return p.get() == s; });
            // A hook may already have unloaded this scene. Its pointer is still valid then, since
            // the raised load depth keeps the graveyard from being emptied.
            if (it == m.loaded.end()) continue;
            DetachUnloaded(s);
            m.graveyard.push_back(std::move(*it));
            m.loaded.erase(it);
        }
        m.active = nullptr;
        for (Scene* s : old)
            m.sceneUnloaded.Invoke(s);
    }

    // The scene counts as loaded and is listed before its content is built, so a builder can
    // already find it by name.
    scene->loaded_ = true;
    m.loaded.push_back(std::move(fresh));
    bool ok = true;
    if (fromDocument) {
        ok = m.documents.build(name, *scene);
    } else {
        SceneBuilder build = builder->second;  // a copy: the builder may register scenes
        if (build) build(*scene);
    }
    // Restores the outer target rather than null: when a builder loads another scene, objects it
    // makes afterwards go to its own scene again.
    m.building = outerBuilding;

    // An Additive load takes over as active only when there is no active scene.
    if (mode == LoadMode::Single || !m.active) {
        m.active = scene;
        m.activeChanged.Invoke(previous, scene);
        Trace::Emit("scene", scene->GetName());
    }
    m.sceneLoaded.Invoke(scene, mode);
    // A failed document build is logged but not rolled back; the scene stays loaded with whatever
    // was built.
    if (!ok) Log::Errorf("SceneManager: scene '{}' loaded with errors", name);

    if (--m.loadDepth == 0) m.graveyard.clear();  // unloaded objects are freed at the flush point
    return scene->loaded_ ? scene : nullptr;
}

// Unknown names are refused at once with null. Otherwise the load is only queued, and the returned
// operation is filled in by ProcessPendingLoads.
std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadMode mode) {
    if (!IsRegistered(name)) {
        Log::Errorf("SceneManager: scene '{}' is not known", name);
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = name;
    op->mode_ = mode;
    M().pending.push_back({op, Time::FrameCount()});
    return op;
}

void SceneManager::ProcessPendingLoads() {
    auto& m = M();
    if (m.pending.empty()) return;
    const int64_t frame = Time::FrameCount();
    // Requests made while loading (by the loaded scene's hooks) wait for a later frame.
    std::vector<PendingLoad> due;
    for (auto it = m.pending.begin(); it != m.pending.end();) {
        // A request made in frame 10 is skipped while the count is 10 and becomes due at 11. Due
        // entries leave m.pending before any load runs, so hooks can queue more without disturbing
        // this loop.
        if (it->requestFrame < frame) {
            due.push_back(std::move(*it));
            it = m.pending.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) {
        // The scene is stored before done_ is set. A load that fails still completes its
        // operation, with a null scene.
        p.op->scene_ = LoadScene(p.op->name_, p.op->mode_);
        p.op->done_ = true;
    }
}

bool SceneManager::UnloadScene(Scene* scene) {
    auto& m = M();
    // Compares addresses without reading through `scene`, so null or an unlisted pointer ends in
    // the error below. The keep scene is not listed and is refused too.
    auto it = std::find_if(m.loaded.begin(), m.loaded.end(), [&](auto& p) { return p.get() == scene; });
    if (!scene || it == m.loaded.end()) {
        Log::Error("SceneManager: UnloadScene of a scene that is not loaded");
        return false;
    }
    if (m.loaded.size() == 1) {
        Log::Errorf("SceneManager: cannot unload '{}', the last loaded scene", scene->GetName());
        return false;
    }
    ++m.loadDepth;
    TearDownScene(scene);
    // Teardown hooks may have changed m.loaded and invalidated the first iterator, so the entry is
    // searched again.
    it = std::find_if(m.loaded.begin(), m.loaded.end(), [&](auto& p) { return p.get() == scene; });
    DetachUnloaded(scene);
    m.graveyard.push_back(std::move(*it));
    m.loaded.erase(it);
    // The earliest loaded scene that remains takes over, and its handlers run before the unload
    // handlers. The old record is still readable in both because it sits in the graveyard.
    if (m.active == scene) {
        m.active = m.loaded.front().get();
        m.activeChanged.Invoke(scene, m.active);
        Trace::Emit("scene", m.active->GetName());
    }
    m.sceneUnloaded.Invoke(scene);
    if (--m.loadDepth == 0) m.graveyard.clear();  // unloaded objects are freed at the flush point
    return true;
}

// Falls back to the first loaded scene, or creates an empty "Untitled" one when none is loaded.
// Neither case invokes the active-changed handlers.
Scene* SceneManager::GetActiveScene() {
    auto& m = M();
    if (!m.active) {
        if (m.loaded.empty()) {
            auto s = NewScene("Untitled");
            s->loaded_ = true;
            m.loaded.push_back(std::move(s));
        }
        m.active = m.loaded.front().get();
    }
    return m.active;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    auto& m = M();
    // The keep scene has loaded_ set, so it needs its own test to be refused.
    if (!scene || !scene->loaded_ || scene->keep_) {
        Log::Error("SceneManager: SetActiveScene needs a loaded scene");
        return false;
    }
    if (scene == m.active) return true;
    Scene* previous = m.active;
    m.active = scene;
    m.activeChanged.Invoke(previous, scene);
    Trace::Emit("scene", scene->GetName());
    return true;
}

// With several scenes of the same name, the one loaded first is returned.
Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : M().loaded)
        if (s->name_ == name) return s.get();
    return nullptr;
}

int SceneManager::GetSceneCount() {
    return static_cast<int>(M().loaded.size());
}

Scene* SceneManager::GetSceneAt(int index) {
    auto& m = M();
    if (index < 0 || index >= static_cast<int>(m.loaded.size())) return nullptr;
    return m.loaded[static_cast<size_t>(index)].get();
}

Scene* SceneManager::GetKeepScene() {
    auto& m = M();
    if (!m.keep) {
        m.keep = NewScene("KeepAcrossLoads");
        m.keep->loaded_ = true;
        m.keep->keep_ = true;
    }
    return m.keep.get();
}

bool SceneManager::KeepAcrossLoads(GameObject* root) {
    if (!root || !root->IsAlive()) {
        Log::Error("SceneManager: KeepAcrossLoads of a destroyed object");
        return false;
    }
    if (root->GetTransform().GetParent()) {
        Log::Errorf("SceneManager: KeepAcrossLoads works on root objects only ('{}' has a parent)",
                    root->GetName());
        return false;
    }
    Scene* keep = GetKeepScene();
    if (root->scene_ == keep) return true;
    root->transform_.DetachRaw();
    // Every object stores its own scene pointer, so the whole live subtree is updated. Passing
    // true includes inactive objects, and returning false keeps the walk from stopping early.
    root->VisitSubtree(true, [&](const GameObject& o) {
        const_cast<GameObject&>(o).scene_ = keep;
        return false;
    });
    keep->roots_.push_back(root);
    return true;
}

CallbackList<const Scene*, const Scene*>& SceneManager::ActiveSceneChanged() {
    return M().activeChanged;
}
CallbackList<const Scene*, LoadMode>& SceneManager::SceneLoaded() {
    return M().sceneLoaded;
}
CallbackList<const Scene*>& SceneManager::SceneUnloaded() {
    return M().sceneUnloaded;
}

// A scene under construction takes new objects ahead of the active one, so builders need not make
// their scene active first.
Scene* SceneManager::TargetScene() {
    auto& m = M();
    return m.building ? m.building : GetActiveScene();
}

// Clears the state in place, dropping queued loads and handlers along with the scenes. No teardown
// hooks or unload handlers are run from here.
void SceneManager::Reset() {
    auto& m = M();
    // Objects are freed by SceneWorld's reset; only the scene records go here.
    for (auto& s : m.loaded)
        s->roots_.clear();
    if (m.keep) m.keep->roots_.clear();
    m.builders.clear();
    m.documents = {};
    m.loaded.clear();
    m.keep.reset();
    m.active = nullptr;
    m.building = nullptr;
    m.graveyard.clear();
    m.pending.clear();
    m.activeChanged.Clear();
    m.sceneLoaded.Clear();
    m.sceneUnloaded.Clear();
    m.loadDepth = 0;
}

}  // namespace km
