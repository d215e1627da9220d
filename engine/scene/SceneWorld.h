#pragma once
// SceneWorld: the engine-internal store behind GameObject and Component: the object and component
// slot tables that handles resolve through, the component phase lists, the first-run queue and
// the deferred-destruction queue. Game code uses GameObject/Component/SceneManager instead; the
// frame loop (engine/loop/FrameLoop.h) calls the Run* functions in its documented order.
// Registered with the ServiceRegistry ("km.scene.world"): a reset destroys every object and scene.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/SlotMap.h"

namespace km {

class GameObject;
class Component;
class Scene;

class SceneWorld {
public:
    // Frame phases over components (each a PhaseList pass).
    static void RunPendingStarts();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    // The flush point: teardown hooks and free of destroyed objects/components, children first;
    // repeats until nothing more was destroyed by the hooks themselves.
    static void FlushDestroyed();

    // Application events to every live component of active objects (in creation order).
    static void BroadcastApplicationPause(bool paused);
    static void BroadcastApplicationQuit();

    // True while the frame loop runs a Step.
    static void SetInFrame(bool inFrame);
    static bool InFrame();

    static size_t LiveObjectCount();
    static size_t LiveComponentCount();
    // Objects created since the process started or the world was last reset, destroyed ones
    // included (a figure for benchmarks and leak checks).
    static uint64_t CreatedObjectCount();

    // Raised when an object can no longer host work: it left the active hierarchy (after its
    // OnDisable hooks), it is being destroyed (before it reads as dead), or the scene is reset.
    // The routine host (engine/schedule) installs it to stop the object's routines. One hook;
    // it is wiring, not state, so a reset keeps it.
    using HostStoppedHook = void (*)(GameObject*);
    static void SetHostStoppedHook(HostStoppedHook hook);

    // Engine internal (used by GameObject, Component, Transform, SceneManager).
    static GameObject* CreateObject(std::string_view name, Scene* scene);
    static void AttachComponent(GameObject* obj, std::unique_ptr<Component> c, uint32_t hooks);
    static GameObject* ResolveEvenIfDestroyed(SlotId id);
    static void UpdateActive(GameObject* obj);
    static void ComponentEnabledChanged(Component* c);
    // Marks and runs the teardown hooks now; the free waits for the flush point.
    static void DestroyNow(GameObject* obj);
    static void DestroyNow(Component* c);
    // Marks now; teardown and free at the flush point.
    static void QueueDestroy(GameObject* obj);
    static void QueueDestroy(Component* c);
    static void QueueStart(Component* c);

    static void Reset();

private:
    struct Destruction;  // the marking, teardown and free steps (SceneWorld.cpp)
};

}  // namespace km
