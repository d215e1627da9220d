/*
 * Turns pointer samples into hook calls on scene objects. DispatchFrame gathers the frame's
 * samples and hands them in order to Process, which runs Began, Moved or Released. Those hit test
 * through UiRaycast, climb the ancestors to a handler and call its hooks. A record per pointer id
 * lives in the shared state from Began until release. Hooks may destroy objects or feed more
 * samples, so objects are kept as handles and records are worked on as copies.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Resettable.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiRaycast.h"

namespace km {

namespace {

// What one pointer is doing while down. `press` and `drag` are found separately and may be
// different objects, such as an item and the draggable list around it.
struct Pointer {
    int id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    Handle<GameObject> hovered;
    Handle<GameObject> press;
    Handle<GameObject> drag;
    bool dragging = false;
    bool eligibleForClick = false;
};

struct State {
    float dragThreshold = 10.0f;
    // Looked up by id; adding or erasing shifts entries, so a pointer from Find must not be used
    // after a hook has run.
    std::vector<Pointer> pointers;
    std::vector<PointerSample> queued;
    // Lends its storage to DispatchFrame, so its capacity is reused from frame to frame.
    std::vector<PointerSample> scratch;
    EventSystem::TouchSource source;
};

State& S() {
    static Resettable<State> s("km.ui.events", ResetLayer::Systems);
    return *s;
}

using Hook = void (Component::*)(const PointerEvent&);

struct HookInfo {
    uint32_t bit;
    Hook hook;
};
const HookInfo kHooks[] = {
    {kPointerDown, &Component::OnPointerDown},   {kPointerUp, &Component::OnPointerUp},
    {kPointerClick, &Component::OnPointerClick}, {kPointerEnter, &Component::OnPointerEnter},
    {kPointerExit, &Component::OnPointerExit},   {kPointerBeginDrag, &Component::OnBeginDrag},
    {kPointerDrag, &Component::OnDrag},          {kPointerEndDrag, &Component::OnEndDrag},
};

Hook HookFor(uint32_t bit) {
    for (auto& h : kHooks)
        if (h.bit == bit) return h.hook;
    return nullptr;
}

Pointer* Find(int id) {
    for (auto& p : S().pointers)
        if (p.id == id) return &p;
    return nullptr;
}

bool HasHandler(GameObject* obj, uint32_t bit) {
    for (size_t i = 0; i < obj->GetComponentCount(); ++i) {
        Component* c = obj->GetComponentAt(i);
        if (c->IsActiveAndEnabled() && (EventSystem::PointerHooksOf(*c) & bit)) return true;
    }
    return false;
}

// The first object from `obj` up through its ancestors with a handler for `bit`.
GameObject* FindHandler(GameObject* obj, uint32_t bit) {
    for (Transform* t = obj ? &obj->GetTransform() : nullptr; t; t = t->GetParent()) {
        GameObject* o = t->GetGameObject();
        if (o->IsAlive() && o->IsActiveInHierarchy() && HasHandler(o, bit)) return o;
    }
    return nullptr;
}

// Calls the hook on every handling component of `obj`; false when it has none.
bool Execute(GameObject* obj, uint32_t bit, const PointerEvent& e) {
    if (!obj || !obj->IsAlive() || !obj->IsActiveInHierarchy()) return false;
    Hook hook = HookFor(bit);
    bool any = false;
    // Components may be added or removed by the hook: index afresh each time.
    for (size_t i = 0; i < obj->GetComponentCount(); ++i) {
        Component* c = obj->GetComponentAt(i);
        if (!c->IsActiveAndEnabled() || !(EventSystem::PointerHooksOf(*c) & bit)) continue;
        c->EnsureStarted();
        // Asked again because starting the component may have disabled it.
        if (!c->IsActiveAndEnabled()) continue;
        (c->*hook)(e);
        any = true;
        // A hook may have destroyed the object; its remaining components are then left uncalled.
        if (!obj->IsAlive()) break;
    }
    return any;
}

// Only the nearest handling object is called; the event does not climb further. Returns that
// object, or null when there is none.
GameObject* ExecuteHierarchy(GameObject* obj, uint32_t bit, const PointerEvent& e) {
    GameObject* h = FindHandler(obj, bit);
    if (h) Execute(h, bit, e);
    return h;
}

// The object and its ancestors, innermost first, as handles, because the hooks run over this list
// may destroy some of them.
std::vector<Handle<GameObject>> Chain(GameObject* obj) {
    std::vector<Handle<GameObject>> chain;
    for (Transform* t = obj ? &obj->GetTransform() : nullptr; t; t = t->GetParent())
        chain.push_back(t->GetGameObject()->GetHandle());
    return chain;
}

bool InChain(const std::vector<Handle<GameObject>>& chain, const Handle<GameObject>& h) {
    for (auto& c : chain)
        if (c == h) return true;
    return false;
}

PointerEvent MakeEvent(const Pointer& p, PointerPhase phase, const glm::vec2& delta) {
    PointerEvent e;
    e.pointerId = p.id;
    e.phase = phase;
    e.position = p.position;
    e.pressPosition = p.pressPosition;
    e.delta = delta;
    e.pressTarget = p.press;
    return e;
}

// Calls exit and enter only where the old and new ancestor chains differ. Going from child B to
// child C of the same parent, B exits, then C enters, and the parent hears nothing. A null `now`
// makes the whole old chain exit. Only the caller's copy `p` is changed, so the caller stores it
// if the record lives on.
void UpdateHover(Pointer& p, GameObject* now, const PointerEvent& e) {
    Handle<GameObject> nowH = now ? now->GetHandle() : Handle<GameObject>();
    if (nowH == p.hovered) return;
    std::vector<Handle<GameObject>> oldChain = Chain(p.hovered.Get());
    std::vector<Handle<GameObject>> newChain = Chain(now);
    p.hovered = nowH;
    for (auto& h : oldChain)
        if (!InChain(newChain, h)) Execute(h.Get(), kPointerExit, e);
    for (auto& h : newChain)
        if (!InChain(oldChain, h)) Execute(h.Get(), kPointerEnter, e);
}

// Handlers may feed pointers themselves, so each step works on a copy of the pointer and
// stores it back by id.
void Store(const Pointer& p) {
    if (Pointer* slot = Find(p.id)) {
        *slot = p;
    } else {
        S().pointers.push_back(p);
    }
}

void Began(int id, const glm::vec2& pos) {
    Pointer p;
    p.id = id;
    p.position = p.pressPosition = pos;
    // Stored before any hook runs, so that queries made from a hook already find this pointer.
    Store(p);
    GameObject* hit = UiRaycast::Topmost(pos);
    // The hover hooks below may destroy the hit object, so it is fetched from the handle again at
    // each use.
    Handle<GameObject> hitH = hit ? hit->GetHandle() : Handle<GameObject>();
    PointerEvent e = MakeEvent(p, PointerPhase::Began, glm::vec2(0.0f));
    UpdateHover(p, hitH.Get(), e);
    GameObject* press = ExecuteHierarchy(hitH.Get(), kPointerDown, e);
    // Without a down handler, the object that would take the click becomes the press target, so
    // that Released can match it.
    if (!press) press = FindHandler(hitH.Get(), kPointerClick);
    p.press = press ? press->GetHandle() : Handle<GameObject>();
    p.eligibleForClick = true;
    GameObject* drag = FindHandler(hitH.Get(), kPointerDrag);
    p.drag = drag ? drag->GetHandle() : Handle<GameObject>();
    Store(p);
}

void Moved(Pointer p, const glm::vec2& pos) {
    // Must be taken before the stored position is overwritten.
    glm::vec2 delta = pos - p.position;
    p.position = pos;
    Store(p);
    PointerEvent e = MakeEvent(p, PointerPhase::Moved, delta);
    UpdateHover(p, UiRaycast::Topmost(pos), e);
    if (p.drag && !p.dragging) {
        glm::vec2 d = pos - p.pressPosition;
        float t = S().dragThreshold;
        // Squared lengths avoid a square root. Measured from the press position, so small moves
        // add up: at threshold 10 an offset of (6, 8) gives 100 >= 100 and starts the drag.
        if (glm::dot(d, d) >= t * t) {
            p.dragging = true;
            Store(p);
            Execute(p.drag.Get(), kPointerBeginDrag, e);
            // When another object takes the drag, the pressed one gets its pointer up now and the
            // click is off. An object that is both keeps its press and can still be clicked on
            // release.
            if (!(p.press == p.drag)) {
                Handle<GameObject> oldPress = p.press;
                p.eligibleForClick = false;
                p.press = {};
                e.pressTarget = {};
                // Stored before the up hook runs, so GetPressTarget already reads null there, and
                // Released will not send a second up.
                Store(p);
                Execute(oldPress.Get(), kPointerUp, e);
            }
        }
    }
    Store(p);
    // The sample that crosses the threshold also delivers the first drag call, right after begin
    // drag.
    if (p.dragging && delta != glm::vec2(0.0f)) Execute(p.drag.Get(), kPointerDrag, e);
}

// Ends a pointer: up, then click, then end drag, then hover exits. An unknown id is ignored.
void Released(int id, bool cancelled) {
    Pointer* found = Find(id);
    if (!found) return;
    // Copied and erased before any hook runs: inside the hooks the pointer already reads as up,
    // and a new Began with the same id gets its own record.
    Pointer p = *found;
    auto& ps = S().pointers;
    for (size_t i = 0; i < ps.size(); ++i)
        if (ps[i].id == id) {
            ps.erase(ps.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    PointerEvent e = MakeEvent(p, cancelled ? PointerPhase::Cancelled : PointerPhase::Ended, glm::vec2(0.0f));
    // Hit tested before the up hook, which may change what lies under the pointer.
    GameObject* over = UiRaycast::Topmost(p.position);
    Handle<GameObject> overH = over ? over->GetHandle() : Handle<GameObject>();
    Execute(p.press.Get(), kPointerUp, e);
    if (!cancelled && p.eligibleForClick && p.press) {
        // The click goes through only if the release climbs to the object that was pressed.
        // Pressing on a button's label and releasing on its icon still clicks, since both lead to
        // the button.
        GameObject* clickHandler = FindHandler(overH.Get(), kPointerClick);
        if (clickHandler && clickHandler->GetHandle() == p.press) Execute(clickHandler, kPointerClick, e);
    }
    if (p.dragging) Execute(p.drag.Get(), kPointerEndDrag, e);
    UpdateHover(p, nullptr, e);
}

}  // namespace

float EventSystem::DragThreshold() {
    return S().dragThreshold;
}

void EventSystem::SetDragThreshold(float pixels) {
    // Moved squares the threshold, so a stored -10 would act like 10; negative values become 0
    // instead.
    S().dragThreshold = pixels < 0.0f ? 0.0f : pixels;
}

uint32_t EventSystem::PointerHooksOf(const Component& c) {
    // The pointer hooks a component type overrides, known when it was added.
    return (c.HookMask() >> kHookPointerShift) & 0xFFu;
}

void EventSystem::Process(const PointerSample& s) {
    switch (s.phase) {
        case PointerPhase::Began:
            // A second Began for an id still down first cancels the old press, which gets up, end
            // drag and exits but no click.
            if (Find(s.pointerId)) Released(s.pointerId, true);
            Began(s.pointerId, s.position);
            break;
        case PointerPhase::Moved:
            if (Pointer* p = Find(s.pointerId)) {
                if (s.position != p->position) Moved(*p, s.position);
            }
            break;
        case PointerPhase::Ended:
        case PointerPhase::Cancelled:
            if (Pointer* p = Find(s.pointerId)) {
                // The last stretch of movement runs as a move first, so a drag can still begin or
                // advance and the release is tested at the final position.
                if (s.position != p->position) Moved(*p, s.position);
                Released(s.pointerId, s.phase == PointerPhase::Cancelled);
            }
            break;
    }
}

void EventSystem::Queue(const PointerSample& sample) {
    S().queued.push_back(sample);
}

void EventSystem::SetTouchSource(TouchSource source) {
    S().source = std::move(source);
}

void EventSystem::DispatchFrame() {
    State& s = S();
    s.scratch.clear();
    // A touch source replaces Input's touches altogether; queued samples are added in both cases
    // and come last.
    if (s.source) {
        s.source(s.scratch);
    } else {
        for (const Touch& t : Input::Touches()) {
            if (t.phase == TouchPhase::Stationary) continue;
            PointerPhase phase = t.phase == TouchPhase::Began   ? PointerPhase::Began
                                 : t.phase == TouchPhase::Moved ? PointerPhase::Moved
                                 : t.phase == TouchPhase::Ended ? PointerPhase::Ended
                                                                : PointerPhase::Cancelled;
            s.scratch.push_back({t.fingerId, phase, t.position});
        }
    }
    s.scratch.insert(s.scratch.end(), s.queued.begin(), s.queued.end());
    // Emptied before dispatch, so samples queued by a hook wait for the next DispatchFrame.
    s.queued.clear();
    // Dispatch runs over a local vector, because a hook may call DispatchFrame or Reset and change
    // `scratch` during the loop. The emptied storage is handed back afterwards.
    std::vector<PointerSample> samples;
    samples.swap(s.scratch);
    for (auto& sample : samples)
        Process(sample);
    samples.clear();
    S().scratch.swap(samples);
}

bool EventSystem::IsPointerDown(int pointerId) {
    return Find(pointerId) != nullptr;
}

bool EventSystem::IsDragging(int pointerId) {
    Pointer* p = Find(pointerId);
    return p && p->dragging;
}

GameObject* EventSystem::GetPressTarget(int pointerId) {
    Pointer* p = Find(pointerId);
    return p ? p->press.Get() : nullptr;
}

GameObject* EventSystem::GetHovered(int pointerId) {
    Pointer* p = Find(pointerId);
    return p ? p->hovered.Get() : nullptr;
}

// A negative id asks about all pointers that are down. The hit test is made now, at the last
// stored position, so it can differ from GetHovered when the UI has moved since.
bool EventSystem::IsPointerOverUI(int pointerId) {
    for (auto& p : S().pointers)
        if ((pointerId < 0 || p.id == pointerId) && UiRaycast::Topmost(p.position)) return true;
    return false;
}

void EventSystem::Reset() {
    S() = State{};
}

}  // namespace km
