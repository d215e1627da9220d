#pragma once
// Component: the base of every component. A GameObject owns its components.
//
// Writing a component: derive directly from km::Component (at most one level in between),
// override the hooks you need as PUBLIC overrides, and add it with `obj->AddComponent<T>(args...)`.
// AddComponent<T> detects at compile time which frame hooks T overrides (Update, LateUpdate,
// FixedUpdate); only those enter the frame's phase lists, so empty hooks cost nothing.
//
//   class Spinner : public km::Component {
//   public:
//       float speed = 90.0f;
//       void Start() override { ... }
//       void Update() override { ... km::Time::DeltaTime() ... }
//   };
//
// Hook rules (the frame order itself is documented in engine/loop/FrameLoop.h):
//   Awake       the created hook: inside AddComponent / GameObject::Create when the object is
//               active in the hierarchy, else at the object's first activation. Once.
//   OnEnable    each time the component becomes active-and-enabled (after Awake the first time).
//   OnDisable   each time it stops being active-and-enabled, and before OnDestroy.
//   Start       first-run hook: once, before any frame hook of the component (fixed, update,
//               late), at the next fixed-step or update phase after it became active-and-enabled.
//   Update / LateUpdate / FixedUpdate   per frame / after animation / per fixed step, only while
//               active-and-enabled and started; in creation order.
//   OnContact* / OnTrigger*   called by physics with buffered contacts after each fixed step.
//   OnPointer*  called by the UI's pointer dispatch.
//   OnApplicationPause(paused) / OnApplicationQuit   application events (FrameLoop raises them).
//   OnDestroy   once, at the flush point after Destroy (never for a component that was never
//               awoken).
// From Destroy on, no hook but OnDisable/OnDestroy runs, handles read null and finds skip it;
// those two run at the flush point, even when the object is deactivated in between.

#include <cstdint>
#include <type_traits>

#include "engine/scene/Events.h"
#include "engine/scene/Handle.h"

namespace km {

class GameObject;
class Transform;

// Bits of the hooks a component type overrides (filled in by AddComponent<T>).
enum HookBits : uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
    // Pointer hooks, in the order of the UI's pointer bits (kHookPointerShift below).
    kHookPointerDown = 1u << 3,
    kHookPointerUp = 1u << 4,
    kHookPointerClick = 1u << 5,
    kHookPointerEnter = 1u << 6,
    kHookPointerExit = 1u << 7,
    kHookBeginDrag = 1u << 8,
    kHookDrag = 1u << 9,
    kHookEndDrag = 1u << 10,
};
inline constexpr int kHookPointerShift = 3;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // ---- lifecycle hooks (override as public) ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnContactEnter(const ContactInfo&) {}
    virtual void OnContactStay(const ContactInfo&) {}
    virtual void OnContactExit(const ContactInfo&) {}
    virtual void OnTriggerEnter(const ContactInfo&) {}
    virtual void OnTriggerStay(const ContactInfo&) {}
    virtual void OnTriggerExit(const ContactInfo&) {}
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

    // ---- state ----
    GameObject* GetGameObject() const { return owner_; }
    Transform& GetTransform() const;
    bool IsEnabled() const { return enabled_; }
    // Runs OnEnable/OnDisable when the active-and-enabled state changes.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // False from Destroy (of the component or its object) on.
    bool IsAlive() const { return alive_; }
    bool HasStarted() const { return started_; }
    // Positive, unique in the process, never reused; the same after Destroy (IsAlive tells).
    int32_t GetInstanceId() const { return instanceId_; }

    Handle<Component> GetHandle() const { return Handle<Component>(slot_); }
    template <class T>
    Handle<T> GetHandleAs() const {
        return HandleCast<T>(GetHandle());
    }

    // Runs Start now if it is pending and the component is active-and-enabled. Dispatchers of
    // other hooks (contacts, pointers) call this first so the first-run rule holds for them.
    void EnsureStarted();

    uint32_t HookMask() const { return hooks_; }

private:
    friend class GameObject;
    friend class SceneWorld;

    GameObject* owner_ = nullptr;
    SlotId slot_;
    int32_t instanceId_ = 0;
    uint32_t hooks_ = 0;
    bool enabled_ = true;
    bool alive_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool pendingStart_ = false;   // in the first-run queue
    bool tornDown_ = false;       // OnDisable/OnDestroy done
};

namespace detail {
// Which frame hooks T overrides: a hook T does not override names Component's member.
template <class T>
constexpr uint32_t HookMaskOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kHookFixedUpdate;
    using PointerHook = void (Component::*)(const PointerEvent&);
    if constexpr (!std::is_same_v<decltype(&T::OnPointerDown), PointerHook>) m |= kHookPointerDown;
    if constexpr (!std::is_same_v<decltype(&T::OnPointerUp), PointerHook>) m |= kHookPointerUp;
    if constexpr (!std::is_same_v<decltype(&T::OnPointerClick), PointerHook>) m |= kHookPointerClick;
    if constexpr (!std::is_same_v<decltype(&T::OnPointerEnter), PointerHook>) m |= kHookPointerEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnPointerExit), PointerHook>) m |= kHookPointerExit;
    if constexpr (!std::is_same_v<decltype(&T::OnBeginDrag), PointerHook>) m |= kHookBeginDrag;
    if constexpr (!std::is_same_v<decltype(&T::OnDrag), PointerHook>) m |= kHookDrag;
    if constexpr (!std::is_same_v<decltype(&T::OnEndDrag), PointerHook>) m |= kHookEndDrag;
    return m;
}
}  // namespace detail

}  // namespace km
