/*
 * Keeps the scene's components and the physics world's objects in step with each other. Component
 * hooks register handles in one shared state and create, update or drop world objects; attaching
 * colliders after bodies come or go is flagged and left to the next sync. Sync, installed as the
 * world's hook, carries transform changes into the world, and WriteBack carries simulated poses
 * out again. A fixed step resolves joints, records velocities, steps, writes back and then
 * delivers contacts, in that order. World() installs the hook and the frame system on first use.
 */
#include "engine/physics/PhysicsBridge.h"

#include <algorithm>
#include <vector>

#include "engine/core/FrameSystems.h"
#include "engine/core/Resettable.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace km {
namespace {

struct BridgeState {
    bool started = false;
    // Handles, never pointers: a component freed without its hooks (a reset of the scene) reads
    // as stale and the next pass drops it.
    std::vector<Handle<Collider>> colliders;  // awoken and not destroyed
    std::vector<Handle<Rigidbody>> bodies;    // with a world body, parents before children
    std::vector<Handle<HingeJoint>> joints;   // enabled
    uint64_t syncedStamp = 0;                 // transforms changed after this stamp are not pushed yet
    // Layer change count at the last layer pass; a different count makes Sync run the next one.
    uint64_t layerChanges = 0;
    bool structureDirty = false;  // bodies came or went: attach colliders again
    // The contact whose hook is running, null outside hooks. It points at a local of DeliverSide,
    // so it must not be kept.
    const Collision* current = nullptr;
    // Used as a stack by Send: a nested delivery appends above the entries of the outer one.
    std::vector<Handle<Component>> receivers;
};

// Reset with the service registry; the components themselves go with the scene's reset (without
// hooks), the world with its own.
BridgeState& S() {
    static Resettable<BridgeState> state("km.physics.bridge", ResetLayer::Systems);
    return *state;
}

template <class T>
Handle<T> HandleOf(const T& c) {
    return Handle<T>(c.GetHandle().Id());  // also for a component that reads as destroyed
}

// Calls f(component) for each live entry of `list` and drops the stale ones in the same pass.
// f may append to the list (those entries wait for the next pass) but not remove from it.
template <class T, class F>
void ForLive(std::vector<Handle<T>>& list, F&& f) {
    // Live entries move to the front and only the range [w, n) is erased, so appended ones
    // survive. For [A, stale, C] with D appended by f, n is 3 and w ends at 2, which leaves [A, C,
    // D]. Access is by index because an append may reallocate the list.
    const size_t n = list.size();
    size_t w = 0;
    for (size_t r = 0; r < n; ++r) {
        T* c = list[r].Get();
        if (!c) continue;
        const Handle<T> h = list[r];
        f(*c);
        list[w++] = h;
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(w), list.begin() + static_cast<std::ptrdiff_t>(n));
}

PhysicsPose PoseOf(const Transform& t) {
    PhysicsPose pose;
    pose.position = t.GetPosition();
    pose.rotation = t.GetRotation();
    pose.scale = t.GetLossyScale();
    return pose;
}

// Undoes UserOf: the index is in the high 32 bits, the generation in the low 32.
SlotId SlotOfUser(uint64_t user) {
    return SlotId{static_cast<uint32_t>(user >> 32), static_cast<uint32_t>(user & 0xFFFFFFFFu)};
}

bool Usable(const Component& c) {
    return c.IsAlive() && c.GetGameObject()->IsAlive() && c.IsActiveAndEnabled();
}

// Starts from the component's own description and overrides what the object or the enabled state
// decides. `user` is how hits and contact events find their way back to the component.
ColliderDesc DescFor(const Collider& c) {
    ColliderDesc desc = c.GetDesc();
    const GameObject* obj = c.GetGameObject();
    desc.layer = obj->GetLayer();
    desc.tag = obj->GetTag();
    desc.enabled = Usable(c);
    desc.user = PhysicsBridge::UserOf(c);
    return desc;
}

// The nearest active and enabled body on the collider's object or above it.
Rigidbody* NearestBody(const Collider& c) {
    // A switched-off body is passed over, so its colliders go to the next usable body further up,
    // or become static when there is none.
    for (const Transform* t = &c.GetTransform(); t; t = t->GetParent()) {
        const GameObject* obj = t->GetGameObject();
        if (!obj->IsAlive()) continue;
        for (size_t i = 0, n = obj->GetComponentCount(); i < n; ++i) {
            if (auto* rb = dynamic_cast<Rigidbody*>(obj->GetComponentAt(i)); rb && Usable(*rb)) return rb;
        }
    }
    return nullptr;
}

// 0 for a root, 2 for a grandchild of one; ResolveBodies sorts the bodies by it.
int DepthOf(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.GetParent(); p; p = p->GetParent())
        ++depth;
    return depth;
}

// Whether a transform between `t` (included) and `top` (excluded) changed after `stamp`.
bool ChangedBelow(const Transform& t, const Transform& top, uint64_t stamp) {
    // When `t` is `top` itself the loop ends at once with false: a collider on the body's own
    // object has no transform in between that could change.
    for (const Transform* p = &t; p && p != &top; p = p->GetParent())
        if (p->GetChangeStamp() > stamp) return true;
    return false;
}

}  // namespace

// -------------------------------------------------------------------------------------------------

struct BridgeOps {
    // Returns the world body, making it on first use. Recording the creation pose keeps Sync from
    // pushing the same pose again, and the dirty flag makes the next sync look for colliders that
    // now belong to this body. An unusable component or a failed creation gives a null id and
    // leaves the list alone.
    static BodyId EnsureBody(Rigidbody& b) {
        if (b.id_) return b.id_;
        if (!Usable(b)) return {};
        auto& s = S();
        BodyDesc desc = b.desc_;
        desc.user = PhysicsBridge::UserOf(b);
        PhysicsPose pose = PoseOf(b.GetTransform());
        b.id_ = PhysicsWorld::Instance().CreateBody(desc, pose);
        if (!b.id_) return {};
        b.writtenPosition_ = pose.position;
        b.writtenRotation_ = pose.rotation;
        s.bodies.push_back(HandleOf(b));
        s.structureDirty = true;
        return b.id_;
    }

    // With keepVelocities the velocities are read into desc_ before the world body goes, so a body
    // switched off and on again is created with them by EnsureBody. This erases from the bodies
    // list, so it must not run inside a ForLive pass over that list.
    static void RemoveBody(Rigidbody& b, bool keepVelocities) {
        if (!b.id_) return;
        PhysicsWorld& w = PhysicsWorld::Instance();
        if (keepVelocities) {
            b.desc_.velocity = w.Velocity(b.id_);
            b.desc_.angularVelocity = w.AngularVelocity(b.id_);
        }
        w.DestroyBody(b.id_);
        b.id_ = {};
        std::erase(S().bodies, HandleOf(b));
        S().structureDirty = true;
    }

    static void DropJoint(HingeJoint& j) {
        if (j.id_) PhysicsWorld::Instance().DestroyJoint(j.id_);
        j.id_ = {};
        j.body_ = {};
        j.other_ = {};
    }

    // Makes each enabled joint's world joint between the bodies as they are now; one whose
    // bodies were made again since is made again.
    static void ResolveJoints() {
        PhysicsWorld& w = PhysicsWorld::Instance();
        ForLive(S().joints, [&](HingeJoint& j) {
            if (!Usable(j)) {
                DropJoint(j);
                return;
            }
            Rigidbody* rb = j.GetGameObject()->GetComponent<Rigidbody>();
            Rigidbody* other = j.connectedBody.Get();
            BodyId body = rb && Usable(*rb) ? rb->GetWorldId() : BodyId{};
            BodyId to = other && Usable(*other) ? other->GetWorldId() : BodyId{};
            // The joint's own body is required. The connected one may be unset, which makes a
            // hinge with a null second body; one that is set but switched off means no joint for
            // now.
            const bool wanted = body && (!j.connectedBody || to);
            if (j.id_ && wanted && j.body_ == body && j.other_ == to && w.IsValid(j.id_)) return;
            DropJoint(j);
            if (!wanted) return;
            HingeDesc desc;
            desc.anchor = j.anchor;
            desc.axis = j.axis;
            desc.useLimits = j.useLimits;
            desc.minAngle = j.minAngle;
            desc.maxAngle = j.maxAngle;
            j.id_ = w.CreateHinge(body, to, desc);
            // After a failure the id stays null, so the next fixed step tries again.
            if (!j.id_) return;
            j.body_ = body;
            j.other_ = to;
        });
    }

    static void PushPose(Collider& c) {
        PhysicsPose pose = PoseOf(c.GetTransform());
        PhysicsWorld::Instance().SetColliderPose(c.id_, pose);
        // Lets Sync tell a rescaled parent body from a plain move, which needs no push.
        c.pushedScale_ = pose.scale;
    }

    // Attaches the collider to its nearest body when it is not attached to it already.
    static void Attach(Collider& c) {
        PhysicsWorld& w = PhysicsWorld::Instance();
        Rigidbody* rb = NearestBody(c);
        BodyId body = rb ? EnsureBody(*rb) : BodyId{};
        // Refreshed even when the world attachment is already right, because Sync reads it to
        // decide which transform changes matter.
        c.body_ = body ? rb->GetHandleAs<Rigidbody>() : Handle<Rigidbody>();
        if (w.BodyOf(c.id_) == body) return;
        w.AttachCollider(c.id_, body);
        // The collider's offset now counts from a different body, so it is placed anew.
        PushPose(c);
    }

    static void Create(Collider& c) {
        // Does nothing when the collider exists already, has no shape or is not usable;
        // ColliderEnabled and ColliderChanged try again later.
        if (c.id_ || !c.HasShape() || !Usable(c)) return;
        Rigidbody* rb = NearestBody(c);
        BodyId body = rb ? EnsureBody(*rb) : BodyId{};
        PhysicsPose pose = PoseOf(c.GetTransform());
        c.id_ = PhysicsWorld::Instance().CreateCollider(DescFor(c), pose, body);
        c.body_ = body ? rb->GetHandleAs<Rigidbody>() : Handle<Rigidbody>();
        // The body's own pose may still wait for the next sync: place the collider again then.
        if (c.id_) PushPose(c);
    }

    static void ResolveBodies() {
        auto& s = S();
        // Cleared first: Attach can create a body through EnsureBody, which sets the flag again,
        // and that request must survive until the next sync.
        s.structureDirty = false;
        ForLive(s.colliders, [](Collider& c) {
            if (c.id_ && Usable(c)) Attach(c);
        });
        // This pass also drops stale handles, which the sort relies on when it dereferences the
        // entries. Parents come first so that WriteBack sets a parent's transform before its
        // child's; the other way round, the parent's move would carry the child off the pose just
        // written.
        ForLive(s.bodies, [](Rigidbody& b) { b.depth_ = DepthOf(b.GetTransform()); });
        std::stable_sort(s.bodies.begin(), s.bodies.end(),
                         [](const Handle<Rigidbody>& a, const Handle<Rigidbody>& b) {
                             return a.Get()->depth_ < b.Get()->depth_;
                         });
    }

    // The world's sync hook: runs before every query and step.
    static void Sync() {
        auto& s = S();
        PhysicsWorld& w = PhysicsWorld::Instance();
        // Attachment is settled before poses, since the collider pass below goes by c.body_.
        // Reparenting can change a collider's nearest body just as a body coming or going can.
        if (s.structureDirty || Transform::LastParentChangeStamp() > s.syncedStamp) ResolveBodies();
        if (GameObject::LayerChangeCount() != s.layerChanges) {
            s.layerChanges = GameObject::LayerChangeCount();
            ForLive(s.colliders, [&](Collider& c) {
                if (!c.id_) return;
                int layer = c.GetGameObject()->GetLayer();
                // The count does not say which object changed, so layers are compared and only
                // those that differ are set.
                if (const ColliderDesc* d = w.GetCollider(c.id_); d && d->layer != layer)
                    w.SetLayer(c.id_, layer);
            });
        }
        // Read before the passes and stored after them, so a transform changed in between still
        // counts as newer at the next sync.
        uint64_t stamp = Transform::LastChangeStamp();
        if (stamp == s.syncedStamp) return;
        // Bodies go before colliders, so that colliders are placed against the new body poses.
        ForLive(s.bodies, [&](Rigidbody& b) {
            const Transform& t = b.GetTransform();
            if (!t.ChangedSince(s.syncedStamp)) return;
            PhysicsPose pose = PoseOf(t);
            // A transform can count as changed with the same position and rotation, for example
            // when only its scale changed; the body is then left alone.
            if (pose.position == b.writtenPosition_ && pose.rotation == b.writtenRotation_) return;
            w.SetBodyPose(b.id_, pose);
            b.writtenPosition_ = pose.position;
            b.writtenRotation_ = pose.rotation;
        });
        ForLive(s.colliders, [&](Collider& c) {
            if (!c.id_ || !Usable(c)) return;
            const Transform& t = c.GetTransform();
            const Rigidbody* rb = c.body_.Get();
            bool changed;
            if (rb && rb->id_) {
                // Moving the body moves the collider with it; only its offset or scale matter.
                const Transform& bt = rb->GetTransform();
                // If a body moves from x = 0 to x = 2 with a collider on a child object,
                // ChangedBelow leaves the body out and the child's scale is the same, so nothing
                // is pushed. Moving the child itself, or rescaling the body, does push.
                changed = ChangedBelow(t, bt, s.syncedStamp) ||
                          (bt.ChangedSince(s.syncedStamp) && t.GetLossyScale() != c.pushedScale_);
            } else {
                changed = t.ChangedSince(s.syncedStamp);
            }
            if (changed) PushPose(c);
        });
        s.syncedStamp = stamp;
    }

    static void WriteBack() {
        auto& s = S();
        PhysicsWorld& w = PhysicsWorld::Instance();
        ForLive(s.bodies, [&](Rigidbody& b) {
            // Kinematic bodies follow their transforms, so nothing is written back for them.
            if (!b.id_ || b.desc_.kinematic || !b.GetGameObject()->IsAlive()) return;
            PhysicsPose pose = w.BodyPose(b.id_);
            // A body that did not move leaves its transform, and with it the change stamps,
            // untouched.
            if (pose.position == b.writtenPosition_ && pose.rotation == b.writtenRotation_) return;
            Transform& t = b.GetTransform();
            t.SetPosition(pose.position);
            t.SetRotation(pose.rotation);
            b.writtenPosition_ = pose.position;
            b.writtenRotation_ = pose.rotation;
        });
        // The world already holds these poses: they need no push.
        s.syncedStamp = Transform::LastChangeStamp();
    }

    // Collects receivers as handles above `base` and cuts the vector back at the end, so a
    // delivery started inside a hook can share it. Entries are read by index because such a
    // delivery may reallocate the vector.
    static void Send(GameObject* obj, Collision& info) {
        auto& s = S();
        Handle<GameObject> target = obj->GetHandle();
        size_t base = s.receivers.size();
        for (size_t i = 0, n = obj->GetComponentCount(); i < n; ++i)
            s.receivers.push_back(obj->GetComponentAt(i)->GetHandle());
        for (size_t i = base; i < s.receivers.size(); ++i) {
            // Tested again before each receiver: an earlier hook may have destroyed the object or
            // either collider, and the rest then get no call.
            if (!target.Get() || !info.thisCollider.Get() || !info.otherCollider.Get()) break;
            Component* c = s.receivers[i].Get();
            if (!c) continue;
            c->EnsureStarted();
            if (!s.receivers[i].Get()) continue;  // its Start destroyed it
            // Put back after the hook, so that once a nested delivery ends Physics::Details
            // answers for the outer contact again.
            const Collision* outer = s.current;
            s.current = &info;
            if (info.trigger) {
                switch (info.phase) {
                    case ContactPhase::Enter:
                        c->OnTriggerEnter(info);
                        break;
                    case ContactPhase::Stay:
                        c->OnTriggerStay(info);
                        break;
                    case ContactPhase::Exit:
                        c->OnTriggerExit(info);
                        break;
                }
            } else {
                switch (info.phase) {
                    case ContactPhase::Enter:
                        c->OnContactEnter(info);
                        break;
                    case ContactPhase::Stay:
                        c->OnContactStay(info);
                        break;
                    case ContactPhase::Exit:
                        c->OnContactExit(info);
                        break;
                }
            }
            s.current = outer;
        }
        s.receivers.resize(base);
    }

    // Delivers one event to the side of `e.collider`.
    static void KeepStepStartVelocities() {
        // Has to run before Step, after which Velocity gives the solved values. For a ball that
        // comes in at -8 and is stopped by the step, -8 is kept here while its velocity in the
        // hook reads 0.
        PhysicsWorld& w = PhysicsWorld::Instance();
        ForLive(S().bodies,
                [&](Rigidbody& b) { b.stepStartVelocity_ = b.id_ ? w.Velocity(b.id_) : glm::vec3(0.0f); });
    }

    // Sends the contact, as the `e.user` side sees it, to that collider's object and then to its
    // body's object if that is another one. FixedStep calls it a second time with the swapped
    // event. Both colliders are looked up anew each time, so if a hook of the first side destroyed
    // either of them, the second side gets nothing.
    static void DeliverSide(const ContactEvent& e) {
        Collider* self = PhysicsBridge::ColliderOfUser(e.user);
        Collider* other = PhysicsBridge::ColliderOfUser(e.otherUser);
        if (!self || !other) return;
        PhysicsWorld& w = PhysicsWorld::Instance();
        Collision info;
        info.thisCollider = self->GetHandle();
        info.otherCollider = other->GetHandle();
        info.otherObject = other->GetGameObject()->GetHandle();
        info.phase = e.phase;
        info.trigger = e.trigger;
        Rigidbody* body = PhysicsBridge::BodyOfUser(e.bodyUser);
        Rigidbody* otherBody = PhysicsBridge::BodyOfUser(e.otherBodyUser);
        if (body) info.rigidbody = body->GetHandleAs<Rigidbody>();
        if (otherBody) info.otherRigidbody = otherBody->GetHandleAs<Rigidbody>();
        info.otherLayer = e.otherLayer;
        info.contactCount = e.pointCount;
        info.contacts = e.points;
        // Exits and triggers carry no points; point and normal then keep their defaults.
        if (e.pointCount > 0) {
            info.point = e.points[0].point;
            info.normal = e.points[0].normal;
        }
        glm::vec3 v = e.body ? w.Velocity(e.body) : glm::vec3(0.0f);
        glm::vec3 ov = e.otherBody ? w.Velocity(e.otherBody) : glm::vec3(0.0f);
        // The other side's post-step velocity as seen from this one: passing at (0, -4, 0) through
        // a static trigger gives (0, 4, 0).
        info.relativeVelocity = ov - v;
        if (body) info.impactVelocity = body->stepStartVelocity_;
        if (otherBody) info.otherImpactVelocity = otherBody->stepStartVelocity_;

        GameObject* selfObject = self->GetGameObject();
        GameObject* bodyObject = body ? body->GetGameObject() : nullptr;
        // Taken before the first Send, whose hooks may destroy the body's object; bodyObject is
        // passed on only if this handle still resolves.
        Handle<GameObject> bodyHandle = bodyObject ? bodyObject->GetHandle() : Handle<GameObject>();
        Send(selfObject, info);
        if (bodyObject && bodyObject != selfObject && bodyHandle.Get()) Send(bodyObject, info);
    }
};

// -------------------------------------------------------------------------------------------------

PhysicsWorld& PhysicsBridge::World() {
    auto& s = S();
    // A reset of the state clears `started`, so the next call installs the hook and the frame
    // system again.
    if (!s.started) {
        s.started = true;
        PhysicsWorld& w = PhysicsWorld::Instance();
        w.SetSyncHook([] { BridgeOps::Sync(); });
        FrameSystems::Add(FramePhase::Physics, "physics",
                          [] { PhysicsBridge::FixedStep(static_cast<float>(Time::DeltaTime())); });
        // Earlier layer changes need no pass, as colliders get their current layer from DescFor
        // when created.
        s.layerChanges = GameObject::LayerChangeCount();
        return w;
    }
    return PhysicsWorld::Instance();
}

void PhysicsBridge::ColliderEnabled(Collider& c) {
    World();
    auto& s = S();
    // The entry stays until the component is destroyed, so later enables must not add it twice.
    if (!c.registered_) {
        c.registered_ = true;
        s.colliders.push_back(HandleOf(c));
    }
    if (!c.id_) {
        BridgeOps::Create(c);
        return;
    }
    // ResolveBodies and Sync pass over a collider that is off, so its description, attachment and
    // pose may all be out of date by now.
    PhysicsWorld::Instance().UpdateCollider(c.id_, DescFor(c));
    BridgeOps::Attach(c);
    BridgeOps::PushPose(c);
}

void PhysicsBridge::ColliderDisabled(Collider& c) {
    // The world collider and its id are kept, so the next enable only has to update them.
    if (c.id_) PhysicsWorld::Instance().SetEnabled(c.id_, false);
}

void PhysicsBridge::ColliderDestroyed(Collider& c) {
    if (c.id_) PhysicsWorld::Instance().DestroyCollider(c.id_);
    c.id_ = {};
    c.body_.Reset();
    if (c.registered_) std::erase(S().colliders, HandleOf(c));
    c.registered_ = false;
}

void PhysicsBridge::ColliderChanged(Collider& c) {
    if (!c.registered_) return;  // applied at the first enable
    PhysicsWorld& w = PhysicsWorld::Instance();
    // Losing the shape removes the world collider but leaves the component registered, so a later
    // change that brings a shape creates it again below.
    if (!c.HasShape()) {
        if (c.id_) w.DestroyCollider(c.id_);
        c.id_ = {};
        c.body_.Reset();
        return;
    }
    if (!c.id_) {
        BridgeOps::Create(c);
        return;
    }
    w.UpdateCollider(c.id_, DescFor(c));
}

void PhysicsBridge::BodyEnabled(Rigidbody& b) {
    World();
    b.registered_ = true;
    BridgeOps::EnsureBody(b);
}

void PhysicsBridge::BodyDisabled(Rigidbody& b) {
    BridgeOps::RemoveBody(b, true);
}

void PhysicsBridge::BodyDestroyed(Rigidbody& b) {
    BridgeOps::RemoveBody(b, false);
    b.registered_ = false;
}

void PhysicsBridge::JointEnabled(HingeJoint& j) {
    World();
    // A disabled joint keeps its list entry, so enabling it again must not add another. The world
    // joint itself is made by ResolveJoints at the next fixed step.
    if (j.registered_) return;
    j.registered_ = true;
    S().joints.push_back(HandleOf(j));
}

void PhysicsBridge::JointDisabled(HingeJoint& j) {
    BridgeOps::DropJoint(j);
}

void PhysicsBridge::JointDestroyed(HingeJoint& j) {
    BridgeOps::DropJoint(j);
    if (j.registered_) std::erase(S().joints, HandleOf(j));
    j.registered_ = false;
}

void PhysicsBridge::FixedStep(float dt) {
    // Joints are resolved against the bodies as they are before the step, and WriteBack comes
    // before delivery so that hooks see transforms matching the step that made the contact.
    PhysicsWorld& w = World();
    BridgeOps::ResolveJoints();
    BridgeOps::KeepStepStartVelocities();
    w.Step(dt);
    BridgeOps::WriteBack();
    w.DeliverContacts([](const ContactEvent& e) {
        BridgeOps::DeliverSide(e);
        BridgeOps::DeliverSide(e.Swapped());
    });
}

// Packs a component's slot id into the one number the world carries for it: index 3 and generation
// 7 give 0x0000000300000007. The lookups below take 0 as no component.
uint64_t PhysicsBridge::UserOf(const Component& c) {
    SlotId id = c.GetHandle().Id();
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

Collider* PhysicsBridge::ColliderOfUser(uint64_t user) {
    if (!user) return nullptr;
    Component* c = Handle<Component>(SlotOfUser(user)).Get();
    // The cast is unchecked, so the value must be one that DescFor stored for a collider. A
    // component whose object is destroyed counts as gone.
    return c && c->GetGameObject()->IsAlive() ? static_cast<Collider*>(c) : nullptr;
}

Rigidbody* PhysicsBridge::BodyOfUser(uint64_t user) {
    if (!user) return nullptr;
    Component* c = Handle<Component>(SlotOfUser(user)).Get();
    // Also unchecked: only values that EnsureBody stored for a body may be passed in.
    return c && c->GetGameObject()->IsAlive() ? static_cast<Rigidbody*>(c) : nullptr;
}

const Collision* PhysicsBridge::CurrentContact() {
    return S().current;
}

}  // namespace km
