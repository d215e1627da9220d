/*
 * Keeps objects and components in slot tables and drives their life: creation, first activation,
 * the per-frame hooks, and a destruction split into marking, teardown and freeing. Phase lists and
 * queues hold slot ids, so an entry whose target was freed resolves to null and is skipped. Hooks
 * may create, disable or destroy objects, so one-time flags are set before the hook runs and the
 * state is checked again after it. Outside a reset or shutdown, memory is released only in
 * FlushDestroyed, which keeps a component's pointer valid while its own hook is still running.
 */
#include "engine/scene/SceneWorld.h"

#include <algorithm>
#include <vector>

#include "engine/core/InstanceId.h"
#include "engine/core/Log.h"
#include "engine/core/PhaseList.h"
#include "engine/core/Resettable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace km {
namespace {

struct WorldState {
    SlotMap<std::unique_ptr<GameObject>> objects;  // owns every object until it is freed
    SlotMap<Component*> components;                // handle table; objects own their components
    // Phase lists hold slot ids: a freed component's id goes stale and is dropped on the next
    // pass, so freeing never searches the lists.
    PhaseList<SlotId> update;
    PhaseList<SlotId> late;
    PhaseList<SlotId> fixed;
    PhaseList<SlotId> starts;
    std::vector<SlotId> destroyQueue;      // objects marked by Destroy, waiting for the flush
    std::vector<SlotId> compDestroyQueue;  // components marked by Destroy
    std::vector<SlotId> freeQueue;         // torn down, waiting for the flush to free them
    std::vector<SlotId> compFreeQueue;
    bool inFrame = false;
    // Set while FlushDestroyed runs, so a hook that asks for another flush does not start a nested
    // one.
    bool flushing = false;
    uint64_t createdObjects = 0;

    WorldState() {
        update.Reserve(1024);
        late.Reserve(256);
        fixed.Reserve(256);
        starts.Reserve(256);
        destroyQueue.reserve(64);
        compDestroyQueue.reserve(16);
        freeQueue.reserve(64);
        compFreeQueue.reserve(16);
    }
    ~WorldState() { FreeObjects(); }

    // Frees every object with its components. Every handle reads null first: a destructor may
    // resolve one (to an object or component freed before it, or one freed after it).
    void FreeObjects() {
        // Ownership moves to a local vector so that both tables are already empty when
        // owned.clear() runs the destructors.
        std::vector<std::unique_ptr<GameObject>> owned;
        owned.reserve(objects.Size());
        objects.ForEach([&](SlotId, std::unique_ptr<GameObject>& o) { owned.push_back(std::move(o)); });
        objects.Clear();
        components.Clear();
        owned.clear();
    }
};

// Built on first use. The reset callback ignores its argument because SceneWorld::Reset reaches
// the same state through W().
WorldState& W() {
    // Cleared in place: ids given out before a reset stay stale.
    static Resettable<WorldState> state("km.scene.world", ResetLayer::Scene,
                                        [](WorldState&) { SceneWorld::Reset(); });
    return *state;
}

// Lives outside WorldState, so Reset leaves it installed. Null means there is nobody to notify.
SceneWorld::HostStoppedHook gHostStopped = nullptr;

void RaiseHostStopped(GameObject* o) {
    if (gHostStopped) gHostStopped(o);
}

// Also returns a component that is marked destroyed; null means its slot was freed. The flush
// needs this to tear down what handles no longer see.
Component* ComponentAt(SlotId id) {
    Component** p = W().components.Get(id);
    return p ? *p : nullptr;
}

}  // namespace

namespace detail {
// Reads null as soon as the object is marked, although its memory stays until the flush point.
GameObject* ResolveObject(SlotId id) {
    auto* p = W().objects.Get(id);
    return (p && (*p)->IsAlive()) ? p->get() : nullptr;
}
Component* ResolveComponent(SlotId id) {
    Component* c = ComponentAt(id);
    return (c && c->IsAlive()) ? c : nullptr;
}
}  // namespace detail

GameObject* SceneWorld::ResolveEvenIfDestroyed(SlotId id) {
    auto* p = W().objects.Get(id);
    return p ? p->get() : nullptr;
}

GameObject* SceneWorld::CreateObject(std::string_view name, Scene* scene) {
    std::unique_ptr<GameObject> owned(new GameObject(name));
    GameObject* o = owned.get();
    o->slot_ = W().objects.Emplace(std::move(owned));
    ++W().createdObjects;
    o->instanceId_ = NextInstanceId();
    o->scene_ = scene;
    if (scene) scene->roots_.push_back(o);
    // Set directly rather than through UpdateActive: a new root has no parent to ask and no
    // attached components whose hooks would be due.
    o->activeInHierarchy_ = true;
    o->everActive_ = true;
    return o;
}

// On an active object Awake and OnEnable run inside this call, while Start waits for
// RunPendingStarts. On an inactive one the component is only registered, and UpdateActive wakes it
// later.
void SceneWorld::AttachComponent(GameObject* o, std::unique_ptr<Component> owned, uint32_t hooks) {
    auto& w = W();
    Component* c = owned.get();
    c->owner_ = o;
    c->hooks_ = hooks;
    c->instanceId_ = NextInstanceId();
    c->slot_ = w.components.Emplace(c);
    o->components_.push_back(std::move(owned));
    // Listed even while inactive or disabled; the Run functions check the flags on each pass.
    if (hooks & kHookUpdate) w.update.Add(c->slot_);
    if (hooks & kHookLateUpdate) w.late.Add(c->slot_);
    if (hooks & kHookFixedUpdate) w.fixed.Add(c->slot_);
    if (!o->activeInHierarchy_) return;  // Awake waits for the first activation
    c->awoken_ = true;
    c->Awake();
    // Awake may have destroyed or disabled the component or its object, so everything is checked
    // again. It may also have toggled the component, in which case ComponentEnabledChanged has
    // already called OnEnable and enabledCalled_ prevents a second call.
    if (c->alive_ && c->enabled_ && o->alive_ && o->activeInHierarchy_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
        QueueStart(c);
    }
}

void SceneWorld::QueueStart(Component* c) {
    // started_ limits Start to once in a component's life, and pendingStart_ keeps it to one
    // entry: enabling, disabling and enabling again before the next start pass still queues it
    // once.
    if (c->started_ || c->pendingStart_) return;
    c->pendingStart_ = true;
    W().starts.Add(c->slot_);
}

// Recomputes the cached state from the object's own flag and its parent's cached state, so the
// parent must be up to date first. With no change the walk stops, since the children depend only
// on this value.
void SceneWorld::UpdateActive(GameObject* o) {
    Transform* parent = o->transform_.parent_;
    const bool parentActive = parent ? parent->owner_->activeInHierarchy_ : true;
    const bool now = o->alive_ && o->activeSelf_ && parentActive;
    if (now == o->activeInHierarchy_) return;
    o->activeInHierarchy_ = now;
    if (now) {
        o->everActive_ = true;
        // Walked by index with the size read each time, because a hook may add components and
        // reallocate the vector.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->alive_) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
                // A hook that deactivated the object ran a nested UpdateActive, which already
                // handled the components and children, so this outer pass must not go on enabling
                // them.
                if (!o->alive_ || !o->activeInHierarchy_) return;
            }
            if (c->alive_ && c->enabled_ && !c->enabledCalled_) {
                c->enabledCalled_ = true;
                c->OnEnable();
                QueueStart(c);
                if (!o->alive_ || !o->activeInHierarchy_) return;
            }
        }
    } else {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // A destroyed component gets no hook until the flush point (OnDisable, OnDestroy).
            if (c->alive_ && c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
        }
        // Comes after the OnDisable hooks, so it also covers work those hooks started on the
        // object.
        RaiseHostStopped(o);
    }
    auto& kids = o->transform_.children_;
    for (size_t i = 0; i < kids.size(); ++i)
        UpdateActive(kids[i]->owner_);
}

// On an inactive object nothing happens now; UpdateActive reads enabled_ when the object is next
// activated.
void SceneWorld::ComponentEnabledChanged(Component* c) {
    GameObject* o = c->owner_;
    if (!c->alive_ || !o->alive_ || !o->activeInHierarchy_) return;
    if (c->enabled_ && !c->enabledCalled_) {
        // Still unawoken here when, for example, an earlier component's hook enables this one in
        // the middle of UpdateActive's pass. That pass then skips it by its flags.
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
            if (!c->alive_ || !c->enabled_) return;
        }
        c->enabledCalled_ = true;
        c->OnEnable();
        QueueStart(c);
    } else if (!c->enabled_ && c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
}

// The stages run in this order: marking makes handles read null, teardown runs the hooks, freeing
// releases the memory. Each tolerates a repeat, through a flag or a stale id.
struct SceneWorld::Destruction {
    static void MarkDestroyed(GameObject* o);
    static void TearDown(Component* c);
    static void TearDown(GameObject* o);
    static void FreeNow(SlotId id);
};

void SceneWorld::Destruction::MarkDestroyed(GameObject* o) {
    // A dead object's children are dead too, and Transform::SetParent refuses a dead parent, so
    // returning early skips no live child.
    if (!o->alive_) return;
    // Raised before alive_ is cleared, so that handles to the object still resolve inside the
    // hook.
    RaiseHostStopped(o);
    o->alive_ = false;
    for (auto& c : o->components_)
        c->alive_ = false;
    for (Transform* t : o->transform_.children_)
        MarkDestroyed(t->owner_);
}

// Keeps hooks paired: OnDisable runs only after an OnEnable, and OnDestroy only if Awake ran.
void SceneWorld::Destruction::TearDown(Component* c) {
    if (c->tornDown_) return;
    c->tornDown_ = true;
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
}

// With components A and B the order is A.OnDisable, B.OnDisable, A.OnDestroy, B.OnDestroy, after
// the same for the children. A component already torn down on its own gets no second round.
void SceneWorld::Destruction::TearDown(GameObject* o) {
    if (o->tornDown_) return;
    o->tornDown_ = true;
    auto& kids = o->transform_.children_;
    for (size_t i = 0; i < kids.size(); ++i)
        TearDown(kids[i]->owner_);
    // Disable hooks of all components, then destroyed hooks.
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (!c->tornDown_ && c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    }
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->tornDown_) continue;
        c->tornDown_ = true;
        if (c->awoken_) c->OnDestroy();
    }
}

// Each recursive call detaches its object from the parent's child list, which is what ends the
// loop over the children.
void SceneWorld::Destruction::FreeNow(SlotId id) {
    auto& w = W();
    auto* p = w.objects.Get(id);
    if (!p) return;  // already freed with an ancestor
    GameObject* o = p->get();
    // Children first (each is dead since its parent is).
    while (!o->transform_.children_.empty())
        FreeNow(o->transform_.children_.back()->owner_->slot_);
    // Takes the object out of its parent's list or its scene's roots, which would otherwise keep a
    // dangling pointer.
    o->transform_.DetachRaw();
    for (auto& c : o->components_)
        w.components.Remove(c->slot_);
    w.objects.Remove(id);  // deletes the object and its components
}

// Only the top object is queued; its descendants are marked here and torn down and freed along
// with it.
void SceneWorld::QueueDestroy(GameObject* o) {
    if (!o->alive_) return;
    Destruction::MarkDestroyed(o);
    W().destroyQueue.push_back(o->slot_);
}

void SceneWorld::QueueDestroy(Component* c) {
    if (!c->alive_) return;
    c->alive_ = false;
    W().compDestroyQueue.push_back(c->slot_);
}

// Also works on an object already queued: the hooks run now, the flush skips them by tornDown_,
// and the second free entry finds a stale id.
void SceneWorld::DestroyNow(GameObject* o) {
    Destruction::MarkDestroyed(o);
    Destruction::TearDown(o);
    // The free always waits for the flush point: the caller may be inside a hook of `o`.
    W().freeQueue.push_back(o->slot_);
}

void SceneWorld::DestroyNow(Component* c) {
    c->alive_ = false;
    Destruction::TearDown(c);
    W().compFreeQueue.push_back(c->slot_);
}

// Each round runs all teardown before any freeing, so hooks can still reach the other objects
// dying in the same round. The queues are walked by index because hooks may append to them during
// the walk.
void SceneWorld::FlushDestroyed() {
    auto& w = W();
    if (w.flushing) return;
    w.flushing = true;
    // Hooks may destroy more: loop until the queues stay empty.
    while (!w.destroyQueue.empty() || !w.compDestroyQueue.empty() || !w.freeQueue.empty() ||
           !w.compFreeQueue.empty()) {
        for (size_t i = 0; i < w.compDestroyQueue.size(); ++i) {
            if (Component* c = ComponentAt(w.compDestroyQueue[i])) {
                Destruction::TearDown(c);
                w.compFreeQueue.push_back(c->slot_);
            }
        }
        w.compDestroyQueue.clear();
        for (size_t i = 0; i < w.destroyQueue.size(); ++i) {
            if (GameObject* o = ResolveEvenIfDestroyed(w.destroyQueue[i])) {
                Destruction::TearDown(o);
                w.freeQueue.push_back(o->slot_);
            }
        }
        w.destroyQueue.clear();
        for (size_t i = 0; i < w.compFreeQueue.size(); ++i) {
            // Null when the component was queued twice, or was already freed with its object.
            Component* c = ComponentAt(w.compFreeQueue[i]);
            if (!c) continue;
            GameObject* o = c->owner_;
            // The slot is removed before the erase below, which deletes the component and with it
            // c->slot_.
            w.components.Remove(c->slot_);
            auto& list = o->components_;
            for (size_t k = 0; k < list.size(); ++k) {
                if (list[k].get() == c) {
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
                    break;
                }
            }
        }
        w.compFreeQueue.clear();
        for (size_t i = 0; i < w.freeQueue.size(); ++i)
            Destruction::FreeNow(w.freeQueue[i]);
        w.freeQueue.clear();
    }
    w.flushing = false;
}

void SceneWorld::RunPendingStarts() {
    W().starts.ForEachRemoving([](SlotId id) {
        Component* c = ComponentAt(id);
        if (!c) return true;
        // Cleared even when Start is not due: a component disabled before this pass loses its
        // entry here, and its next OnEnable can queue it again.
        c->pendingStart_ = false;
        // Re-queued by OnEnable if it is not active-and-enabled now.
        if (c->alive_ && c->enabledCalled_ && !c->started_) {
            c->started_ = true;
            c->Start();
        }
        return true;
    });
}

// Returning true drops the entry, which happens only once the component is freed. The started_
// check holds back updates until Start has been called.
void SceneWorld::RunFixedUpdate() {
    W().fixed.ForEachRemoving([](SlotId id) {
        Component* c = ComponentAt(id);
        if (!c) return true;
        if (c->alive_ && c->enabledCalled_ && c->started_) c->FixedUpdate();
        return false;
    });
}

// A disabled component keeps its place in the list, so enabling it again needs no new entry.
void SceneWorld::RunUpdate() {
    W().update.ForEachRemoving([](SlotId id) {
        Component* c = ComponentAt(id);
        if (!c) return true;
        if (c->alive_ && c->enabledCalled_ && c->started_) c->Update();
        return false;
    });
}

void SceneWorld::RunLateUpdate() {
    W().late.ForEachRemoving([](SlotId id) {
        Component* c = ComponentAt(id);
        if (!c) return true;
        if (c->alive_ && c->enabledCalled_ && c->started_) c->LateUpdate();
        return false;
    });
}

namespace {
template <class F>
void ForEachActiveComponent(F&& f) {
    // Slot order is not creation order; collect ids by instance id so the order is stable.
    std::vector<std::pair<int32_t, SlotId>> ids;
    // Takes a snapshot, so components added during the broadcast are not visited. The component's
    // own enabled state is not checked: disabled ones on active objects are called too.
    W().components.ForEach([&](SlotId id, Component*& c) {
        if (c->IsAlive() && c->GetGameObject()->IsActiveInHierarchy())
            ids.emplace_back(c->GetInstanceId(), id);
    });
    std::sort(ids.begin(), ids.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [inst, id] : ids) {
        // Resolved again because an earlier callback may have destroyed this component or
        // deactivated its object.
        Component* c = detail::ResolveComponent(id);
        if (c && c->GetGameObject()->IsActiveInHierarchy()) f(c);
    }
}
}  // namespace

void SceneWorld::BroadcastApplicationPause(bool paused) {
    ForEachActiveComponent([&](Component* c) { c->OnApplicationPause(paused); });
}

void SceneWorld::BroadcastApplicationQuit() {
    ForEachActiveComponent([](Component* c) { c->OnApplicationQuit(); });
}

void SceneWorld::SetInFrame(bool inFrame) {
    W().inFrame = inFrame;
}
bool SceneWorld::InFrame() {
    return W().inFrame;
}

uint64_t SceneWorld::CreatedObjectCount() {
    return W().createdObjects;
}

size_t SceneWorld::LiveObjectCount() {
    size_t n = 0;
    // Walks the whole table; objects marked but not yet freed are left out.
    W().objects.ForEach([&](SlotId, std::unique_ptr<GameObject>& o) { n += o->IsAlive() ? 1 : 0; });
    return n;
}

size_t SceneWorld::LiveComponentCount() {
    size_t n = 0;
    W().components.ForEach([&](SlotId, Component*& c) { n += c->IsAlive() ? 1 : 0; });
    return n;
}

void SceneWorld::SetHostStoppedHook(HostStoppedHook hook) {
    gHostStopped = hook;
}

void SceneWorld::Reset() {
    auto& w = W();
    // What the objects host goes first (routine frames may hold handles); then scenes (root
    // lists), then objects without hooks.
    std::vector<GameObject*> hosts;
    // Collected first so that the hook does not run while the table is being walked.
    w.objects.ForEach([&](SlotId, std::unique_ptr<GameObject>& o) {
        if (o->alive_) hosts.push_back(o.get());
    });
    for (GameObject* o : hosts)
        if (o->alive_) RaiseHostStopped(o);
    SceneManager::Reset();
    // Links are cut before the free, which deletes objects one by one and would leave parent and
    // child pointers to objects already gone.
    w.objects.ForEach([](SlotId, std::unique_ptr<GameObject>& o) {
        o->transform_.parent_ = nullptr;
        o->transform_.children_.clear();
        o->scene_ = nullptr;
    });
    w.FreeObjects();
    // Emptied after the free, since the host hook or a destructor may have queued more work.
    w.update.Clear();
    w.late.Clear();
    w.fixed.Clear();
    w.starts.Clear();
    w.destroyQueue.clear();
    w.compDestroyQueue.clear();
    w.freeQueue.clear();
    w.compFreeQueue.clear();
    w.createdObjects = 0;
    w.inFrame = false;
    w.flushing = false;
}

}  // namespace km
