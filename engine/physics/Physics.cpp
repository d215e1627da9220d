/*
 * Answers ray and capsule queries for game code and turns the world's raw hits into handles of
 * live components. A query first syncs moved transforms into the world, collects hits in one
 * shared scratch buffer, and filters out destroyed colliders before it writes to the caller.
 * Overloads without a mask forward to the masked ones. Pointer picks build on the nearest-hit
 * raycast and then call hooks that may destroy the hit object, so they work from handles.
 */
#include "engine/physics/Physics.h"

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBridge.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"

namespace km {
namespace {

// Room for one hit per collider, so hits on colliders destroyed earlier in the frame can be
// dropped without losing live ones to the truncation.
std::span<RaycastHit> Scratch(PhysicsWorld& w) {
    // Shared by the queries here and overwritten by the next one, so a span from it must not be
    // kept across another query. The vector only grows: after 50 colliders drop to 20 it still
    // holds 50 entries but hands out 20.
    static std::vector<RaycastHit> scratch;
    if (scratch.size() < w.ColliderCount()) scratch.resize(w.ColliderCount());
    return std::span<RaycastHit>(scratch.data(), w.ColliderCount());
}

// Writes `out` only once the collider is known to be alive, which lets Raycast leave the caller's
// hit untouched on a miss. A hit whose body is absent or gone gets a null rigidbody handle.
bool ToHit(PhysicsWorld& w, const RaycastHit& in, PhysicsHit& out) {
    Collider* c = PhysicsBridge::ColliderOfUser(in.user);
    if (!c) return false;
    out.point = in.point;
    out.normal = in.normal;
    out.distance = in.distance;
    out.collider = c->GetHandleAs<Collider>();
    Rigidbody* rb = in.body ? PhysicsBridge::BodyOfUser(w.BodyUser(in.body)) : nullptr;
    out.rigidbody = rb ? rb->GetHandleAs<Rigidbody>() : Handle<Rigidbody>();
    return true;
}

// A dead hit does not advance n, so the next live one takes its slot. With three found, the second
// dead and room for two, the first and third are written and 2 is returned.
int WriteLive(PhysicsWorld& w, std::span<const RaycastHit> found, std::span<PhysicsHit> hits) {
    size_t n = 0;
    for (const RaycastHit& h : found) {
        // Has to come before ToHit, since hits[n] is past the end once the buffer is full.
        if (n >= hits.size()) break;
        if (ToHit(w, h, hits[n])) ++n;
    }
    return static_cast<int>(n);
}

}  // namespace

Transform* PhysicsHit::GetTransform() const {
    Collider* c = collider.Get();
    return c ? &c->GetTransform() : nullptr;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, PhysicsHit& hit,
                      float maxDistance) {
    return Raycast(origin, direction, hit, maxDistance, Layers::DefaultRaycastMask());
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, PhysicsHit& hit, float maxDistance,
                      uint32_t layerMask) {
    PhysicsWorld& w = PhysicsBridge::World();
    w.Sync();  // before sizing the buffer
    std::span<RaycastHit> found = Scratch(w);
    int n = w.RaycastAll(origin, direction, maxDistance, found, layerMask);
    // Nearest live hit; equal distances keep the creation order the world reports.
    const RaycastHit* best = nullptr;
    for (int i = 0; i < n; ++i) {
        const RaycastHit& h = found[static_cast<size_t>(i)];
        // Liveness is tested here so a dead collider cannot hide a live one behind it: distances
        // 5, 3 (dead), 4 end with the hit at 4.
        if ((!best || h.distance < best->distance) && PhysicsBridge::ColliderOfUser(h.user)) best = &h;
    }
    return best && ToHit(w, *best, hit);
}

int Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        std::span<PhysicsHit> hits) {
    return RaycastAll(origin, direction, maxDistance, hits, Layers::DefaultRaycastMask());
}

int Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        std::span<PhysicsHit> hits, uint32_t layerMask) {
    if (hits.empty()) return 0;
    PhysicsWorld& w = PhysicsBridge::World();
    w.Sync();
    std::span<RaycastHit> found = Scratch(w);
    int n = w.RaycastAll(origin, direction, maxDistance, found, layerMask);
    return WriteLive(w, found.first(static_cast<size_t>(n)), hits);
}

int Physics::CapsuleCastAll(const glm::vec3& point1, const glm::vec3& point2, float radius,
                            const glm::vec3& direction, float maxDistance, std::span<PhysicsHit> hits) {
    return CapsuleCastAll(point1, point2, radius, direction, maxDistance, hits, Layers::DefaultRaycastMask());
}

int Physics::CapsuleCastAll(const glm::vec3& point1, const glm::vec3& point2, float radius,
                            const glm::vec3& direction, float maxDistance, std::span<PhysicsHit> hits,
                            uint32_t layerMask) {
    if (hits.empty()) return 0;
    PhysicsWorld& w = PhysicsBridge::World();
    w.Sync();
    std::span<RaycastHit> found = Scratch(w);
    int n = w.CapsuleCastAll(point1, point2, radius, direction, maxDistance, found, layerMask);
    return WriteLive(w, found.first(static_cast<size_t>(n)), hits);
}

bool Physics::QueriesHitTriggers() {
    return PhysicsBridge::World().QueriesHitTriggers();
}
void Physics::SetQueriesHitTriggers(bool hit) {
    PhysicsBridge::World().SetQueriesHitTriggers(hit);
}
uint32_t Physics::DefaultRaycastLayers() {
    return Layers::DefaultRaycastMask();
}
glm::vec3 Physics::Gravity() {
    return PhysicsBridge::World().Gravity();
}
void Physics::SetGravity(const glm::vec3& gravity) {
    PhysicsBridge::World().SetGravity(gravity);
}
void Physics::SyncTransforms() {
    PhysicsBridge::World().Sync();
}

Handle<Collider> Physics::Pick(const glm::vec3& origin, const glm::vec3& direction) {
    PhysicsHit hit;
    return Raycast(origin, direction, hit) ? hit.collider : Handle<Collider>();
}

Handle<Collider> Physics::PointerDown(const glm::vec3& origin, const glm::vec3& direction,
                                      const PointerEvent& event) {
    Handle<Collider> picked = Pick(origin, direction);
    Collider* c = picked.Get();
    if (!c) return picked;
    GameObject* obj = c->GetGameObject();
    Handle<GameObject> target = obj->GetHandle();
    PointerEvent e = event;
    // Only the copy is filled in; a press target set by the caller is kept.
    if (e.pressTarget.IsNull()) e.pressTarget = target;
    // Handles are collected before any hook runs, because a hook may add or destroy components and
    // so change the list being walked.
    std::vector<Handle<Component>> receivers;
    for (size_t i = 0, n = obj->GetComponentCount(); i < n; ++i)
        receivers.push_back(obj->GetComponentAt(i)->GetHandle());
    for (const Handle<Component>& h : receivers) {
        if (!target.Get()) break;
        Component* comp = h.Get();
        if (!comp || !comp->IsActiveAndEnabled()) continue;
        comp->EnsureStarted();
        // EnsureStarted may run code that destroys the component, so the handle is read again.
        if (h.Get()) comp->OnPointerDown(e);
    }
    return picked;
}

const Collision* Physics::Details(const ContactInfo& info) {
    const Collision* current = PhysicsBridge::CurrentContact();
    // Compares addresses, so a copy of the info yields null even inside the hook that received it.
    return current && static_cast<const ContactInfo*>(current) == &info ? current : nullptr;
}

}  // namespace km
