/*
 * Runs a Bullet rigid-body world behind generation-checked ids and turns its results into poses,
 * query hits and contact events. Pose setters store a value and queue an id; Sync pushes the
 * queue, bodies before colliders, then rebuilds marked compounds, and queries and Step depend on
 * it. A solid collider on a body exists twice: as a child of the body's compound, which simulates,
 * and as its own object, which answers queries. Step simulates, then compares touching pairs with
 * the previous step's to make events that wait for DeliverContacts. Objects leave the world before
 * their record is freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/physics/CollisionShapes.h"
#include "engine/scene/Layers.h"

namespace km {

using physics::ToBt;
using physics::ToGlm;

namespace {

// Tags in btCollisionObject::getUserIndex() telling what the user pointer points at.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;

// Broadphase groups: query proxies never pair with anything.
constexpr int kSimGroup = 1;
// An object added with this group and mask 0 fails the group test against both groups, so it never
// enters a pair. Rays and sweeps still reach it, because their callbacks override needsCollision
// and ignore the groups.
constexpr int kQueryGroup = 2;

// Manifold points closer than this count as touching for collisions (Bullet keeps points up to its
// breaking threshold, 0.02); triggers need a real overlap.
constexpr btScalar kTriggerTouch = 0;

// How a collider takes part in the world.
enum class Role : uint8_t {
    None,        // disabled: in nothing
    Static,      // no body: its own object simulates and answers queries
    BodyChild,   // part of its body's compound; its own object answers queries only
    BodyTrigger  // trigger on a body: its own object follows the body, overlaps only
};

}  // namespace

struct BodyRec;

// Row `a`, bit `b`: layers a and b collide (a snapshot of km::Layers).
using LayerMatrix = std::array<uint32_t, Layers::kCount>;

// One collider with its Bullet object. The record sits behind a unique_ptr, so its address stays
// put while the slot map grows; the user pointers of the object and the shape, and the pointers in
// BodyRec, rely on that.
struct ColliderRec {
    ColliderId id;
    uint64_t serial = 0;  // creation order: the order of all-hits results and of contact pairs
    ColliderDesc desc;
    PhysicsPose pose;         // world pose of the collider's object
    // Compared with pose.scale in Sync to decide whether the shape must be built again; it changes
    // only after a successful build.
    glm::vec3 builtScale{1};  // scale the shape was built with
    physics::BuiltShape shape;
    std::unique_ptr<btCollisionObject> object;
    btTransform centreOffset = btTransform::getIdentity();  // object -> shape
    // Stays fixed while the body moves, so the collider follows without new poses from outside. It
    // is worked out again when the collider gets a pose of its own or changes body.
    btTransform localToBody = btTransform::getIdentity();   // object pose relative to its body
    BodyRec* body = nullptr;
    Role role = Role::None;
    bool poseDirty = false;
    // Per-query bookkeeping: the hit slot of this collider in the current query.
    uint32_t queryStamp = 0;
    uint32_t querySlot = 0;
    // Points at the owning world's matrix. ChildShapesCollide is a plain function with no world
    // argument and finds the matrix this way.
    const LayerMatrix* layers = nullptr;

    btTransform ShapeWorld() const;
};

struct BodyRec {
    BodyId id;
    uint64_t serial = 0;
    BodyDesc desc;
    PhysicsPose pose;  // last pose set from outside (its scale is kept)
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    std::vector<ColliderRec*> colliders;  // attached, in attach order
    // Runs parallel to the compound's child list: a contact that names child 2 means children[2].
    // Disabled and trigger colliders are in `colliders` but not here.
    std::vector<ColliderRec*> children;   // compound child index -> collider
    // The two bit sets are unions over the children, so the broadphase can reject a whole body at
    // once. With children on layers 2 and 5, layerBits is 4 + 32 = 36.
    uint32_t layerBits = 0;               // layers of the compound's children
    uint32_t collideBits = 0;             // layers any child collides with
    bool poseDirty = false;
    // Set when a child's shape, layer, role or place relative to the body changes; the next Sync
    // then calls RebuildCompound, which clears it.
    bool rebuild = true;
    bool inWorld = false;
};

// A hinge of `a` to `b` (null: the world); in the simulation only while both bodies are.
struct JointRec {
    JointId id;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
    // Refers to the btRigidBody of both sides, so it has to be destroyed before either of them.
    std::unique_ptr<btHingeConstraint> hinge;
    bool inWorld = false;
};

// Places the shape by chaining offsets: shape to object, object to body, body to world. An
// attached collider takes its place from the rigid body, so its stored pose plays no part here and
// may be older than the result.
btTransform ColliderRec::ShapeWorld() const {
    if (body) return body->rigid->getWorldTransform() * localToBody * centreOffset;
    return physics::ToBt(pose.position, pose.rotation) * centreOffset;
}

namespace {

// The index is checked first because the user pointer is untyped: a body's rigid object keeps a
// BodyRec there, and the probe of a capsule cast sets neither.
ColliderRec* AsCollider(const btCollisionObject* obj) {
    return obj && obj->getUserIndex() == kColliderObject ? static_cast<ColliderRec*>(obj->getUserPointer())
                                                         : nullptr;
}
BodyRec* AsBody(const btCollisionObject* obj) {
    return obj && obj->getUserIndex() == kBodyObject ? static_cast<BodyRec*>(obj->getUserPointer()) : nullptr;
}

// Layer filter between two compound children (or a child and a plain object).
bool ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
    auto* ca = static_cast<const ColliderRec*>(a->getUserPointer());
    auto* cb = static_cast<const ColliderRec*>(b->getUserPointer());
    // Shapes without an owner, such as the capsule of a cast, pass here; for them the query's own
    // filter decides.
    if (!ca || !cb || !ca->layers) return true;
    return ((*ca->layers)[static_cast<size_t>(ca->desc.layer)] >> cb->desc.layer) & 1u;
}

enum class Motion : uint8_t { Static, Kinematic, Dynamic };

// Who takes part in a broadphase pair, seen from the filter.
struct Participant {
    const BodyRec* body = nullptr;
    uint32_t layerBits = 0;
    uint32_t collideBits = 0;
    bool trigger = false;
    Motion motion = Motion::Static;
};

// Fills `p` from a collider's object or a body's; anything else returns false and gets no pair. A
// body leaves `trigger` false, since its compound holds no trigger colliders. A collider on a body
// takes its motion from that body, so a trigger on a kinematic body counts as kinematic.
bool Describe(const btCollisionObject* obj, Participant& p) {
    if (const ColliderRec* c = AsCollider(obj)) {
        p.body = c->body;
        p.layerBits = 1u << c->desc.layer;
        p.collideBits = c->layers ? (*c->layers)[static_cast<size_t>(c->desc.layer)] : ~0u;
        p.trigger = c->desc.trigger;
    } else if (const BodyRec* b = AsBody(obj)) {
        p.body = b;
        p.layerBits = b->layerBits;
        p.collideBits = b->collideBits;
    } else {
        return false;
    }
    if (p.body) p.motion = p.body->desc.kinematic ? Motion::Kinematic : Motion::Dynamic;
    return true;
}

// Pairs: never the same body; static with static never; kinematic or static pairs only with a
// trigger among them; then the collision matrix.
struct PairFilter : btOverlapFilterCallback {
    // Bullet asks this when a pair is about to form. A change of layer, trigger flag or motion
    // therefore takes effect only once the object is taken out and added again, as PlaceObject and
    // RebuildCompound do.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
            return false;
        }
        Participant a, b;
        if (!Describe(static_cast<btCollisionObject*>(p0->m_clientObject), a) ||
            !Describe(static_cast<btCollisionObject*>(p1->m_clientObject), b)) {
            return false;
        }
        // Keeps the triggers of a body from reporting the body's own compound or each other.
        if (a.body && a.body == b.body) return false;
        if (a.motion == Motion::Static && b.motion == Motion::Static) return false;
        // A kinematic body against a static wall stops here, while the same body against a static
        // trigger goes on to the layer test.
        if (a.motion != Motion::Dynamic && b.motion != Motion::Dynamic && !a.trigger && !b.trigger)
            return false;
        // Both directions must agree. For a body with several children this passes when some child
        // may collide; ChildShapesCollide then sorts out the single children.
        return (a.collideBits & b.layerBits) != 0 && (b.collideBits & a.layerBits) != 0;
    }
};

struct RawHit {
    ColliderRec* collider;
    btScalar distance;
    btVector3 point;
    btVector3 normal;
};

// Collision filter shared by the query callbacks.
struct QueryFilter {
    uint32_t mask = 0;
    bool hitTriggers = true;
    bool Accepts(const btBroadphaseProxy* proxy) const {
        // A body's rigid object is no collider object, so queries pass over the compound and meet
        // its colliders through their own objects.
        const ColliderRec* c = AsCollider(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!c || c->role == Role::None) return false;
        if (c->desc.trigger && !hitTriggers) return false;
        return (mask >> c->desc.layer) & 1u;
    }
};

// Keeps the nearest hit of each collider in `hits`.
void KeepNearest(std::vector<RawHit>& hits, uint32_t stamp, ColliderRec* c, btScalar distance,
                 const btVector3& point, const btVector3& normal) {
    // An equal stamp means this collider already has a hit in the same query, at querySlot; a mesh
    // can report several triangles. This saves a search and a clearing pass, but `hits` must not
    // be reordered or shortened while the stamp is in use.
    if (c->queryStamp == stamp) {
        RawHit& h = hits[c->querySlot];
        if (distance < h.distance) h = RawHit{c, distance, point, normal};
        return;
    }
    c->queryStamp = stamp;
    c->querySlot = static_cast<uint32_t>(hits.size());
    hits.push_back(RawHit{c, distance, point, normal});
}

struct RayHits : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    std::vector<RawHit>* hits = nullptr;
    uint32_t stamp = 0;
    btVector3 from, to;
    btScalar length = 0;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderRec* c = AsCollider(r.m_collisionObject);
        if (!c) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        btScalar t = r.m_hitFraction;
        // The fraction is of the whole ray: 0.25 on a ray of length 40 is a distance of 10, with
        // the point a quarter of the way from `from` to `to`.
        KeepNearest(*hits, stamp, c, t * length, from.lerp(to, t), normal.normalized());
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // keep looking: every hit is wanted
    }
};

struct SweepHits : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    std::vector<RawHit>* hits = nullptr;
    uint32_t stamp = 0;
    btScalar length = 0;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        ColliderRec* c = AsCollider(r.m_hitCollisionObject);
        if (!c) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        KeepNearest(*hits, stamp, c, r.m_hitFraction * length, r.m_hitPointLocal, normal.normalized());
        // The unchanged fraction keeps Bullet from shortening the sweep, so colliders behind the
        // first hit are reported too.
        return m_closestHitFraction;
    }
};

struct OverlapHits : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* self = nullptr;
    std::vector<ColliderRec*>* found = nullptr;
    uint32_t stamp = 0;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points between shapes that are close but apart; those have a
        // positive distance and are no overlap.
        if (cp.getDistance() > 0) return 0;
        // Bullet may hand over the two objects in either order, so the other one is found by
        // comparing with the probe.
        const btCollisionObject* other =
            w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderRec* c = AsCollider(other);
        if (c && c->queryStamp != stamp) {
            c->queryStamp = stamp;
            found->push_back(c);
        }
        return 0;
    }
};

// Names a pair whichever way round Bullet lists its sides. Serials count up and are not reused, so
// a new collider is never taken for a destroyed one. BuildEvents merges two lists by this order,
// so both must be sorted with it.
struct PairKey {
    uint64_t a = 0;  // serial of the first collider (the lower)
    uint64_t b = 0;
    friend bool operator<(const PairKey& x, const PairKey& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }
    friend bool operator==(const PairKey& x, const PairKey& y) = default;
};

// The pointers hold for the step that found the pair. lastTouching keeps the entry until the next
// step, when either collider may be gone, so AddEvent goes by the ids.
struct TouchingPair {
    PairKey key;
    ColliderRec* first = nullptr;
    ColliderRec* second = nullptr;
    ColliderId firstId, secondId;
    bool trigger = false;
    int pointCount = 0;
    std::array<ContactPoint, ContactEvent::kMaxPoints> points{};  // from the first collider's side
};

}  // namespace

// Point positions and separations are the same from both sides; just the normals turn, so (0, 1,
// 0) for the upper object becomes (0, -1, 0) for the lower one.
ContactEvent ContactEvent::Swapped() const {
    ContactEvent e = *this;
    std::swap(e.collider, e.otherCollider);
    std::swap(e.body, e.otherBody);
    std::swap(e.user, e.otherUser);
    std::swap(e.bodyUser, e.otherBodyUser);
    std::swap(e.layer, e.otherLayer);
    for (int i = 0; i < e.pointCount; ++i)
        e.points[static_cast<size_t>(i)].normal = -e.points[static_cast<size_t>(i)].normal;
    return e;
}

// Member order matters. The world is built on the dispatcher, broadphase and solver above it and
// is destroyed before them. The records come after the world, so they die first: joints, then
// bodies, then colliders. ~Impl must have taken their objects out of the world by then.
struct PhysicsWorld::Impl {
    PairFilter pairFilter;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    LayerMatrix layers{};
    bool hitTriggers = true;
    std::function<void()> syncHook;
    // Set while Sync runs. The hook may call functions that sync themselves, such as
    // AttachCollider, and those inner calls then return at once.
    bool syncing = false;

    SlotMap<std::unique_ptr<ColliderRec>> colliders;
    SlotMap<std::unique_ptr<BodyRec>> bodies;
    SlotMap<std::unique_ptr<JointRec>> joints;
    uint64_t nextSerial = 1;
    // Ids instead of pointers, because a record may be destroyed between the pose setter and the
    // next Sync.
    std::vector<ColliderId> dirtyColliders;
    std::vector<BodyId> dirtyBodies;
    // Replaced shapes a body's compound may still point at, freed once compounds are rebuilt.
    std::vector<physics::BuiltShape> retired;

    uint32_t queryStamp = 0;
    std::vector<RawHit> rawHits;
    std::vector<ColliderRec*> overlapFound;

    std::vector<TouchingPair> touching;      // this step, sorted by key
    std::vector<TouchingPair> lastTouching;  // previous step
    std::vector<ContactEvent> events;
    std::vector<ContactEvent> delivering;

    Impl() {
        layers.fill(~0u);
        ReadLayers();
        world.setGravity(btVector3(0, btScalar(-9.81), 0));
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
        gCompoundChildShapePairCallback = &ChildShapesCollide;
        gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
    }

    ~Impl() {
        // Joints leave first, since a constraint refers to rigid bodies. Colliders come next,
        // because RemoveObject may still mark the body of a collider.
        joints.ForEach([&](SlotId, std::unique_ptr<JointRec>& j) { LeaveWorld(*j); });
        colliders.ForEach([&](SlotId, std::unique_ptr<ColliderRec>& c) { RemoveObject(*c); });
        bodies.ForEach([&](SlotId, std::unique_ptr<BodyRec>& b) {
            if (b->inWorld) world.removeRigidBody(b->rigid.get());
        });
    }

    ColliderRec* Get(ColliderId id) {
        auto* p = colliders.Get(id.slot);
        return p ? p->get() : nullptr;
    }
    BodyRec* Get(BodyId id) {
        auto* p = bodies.Get(id.slot);
        return p ? p->get() : nullptr;
    }

    // Stamp 0 means not visited yet. When the counter wraps round, old stamps could equal new
    // ones, so they are cleared and counting goes on from 1.
    uint32_t NextStamp() {
        if (++queryStamp == 0) {
            colliders.ForEach([](SlotId, std::unique_ptr<ColliderRec>& c) { c->queryStamp = 0; });
            queryStamp = 1;
        }
        return queryStamp;
    }

    // Takes the collision matrix from km::Layers; when it changed, pairs already found were
    // filtered with the old one, so everything is placed again.
    void ReadLayers() {
        LayerMatrix now{};
        for (int a = 0; a < Layers::kCount; ++a) {
            uint32_t row = 0;
            for (int b = 0; b < Layers::kCount; ++b)
                row |= Layers::Collides(a, b) ? 1u << b : 0u;
            now[static_cast<size_t>(a)] = row;
        }
        // Step calls this every time; an unchanged matrix ends here without touching the world.
        if (now == layers) return;
        layers = now;
        colliders.ForEach([&](SlotId, std::unique_ptr<ColliderRec>& c) {
            if (c->role != Role::None) PlaceObject(*c);
        });
        // Bodies are just marked here. Sync has to follow before their compounds and layer bits
        // match the new matrix, and both Step and PhysicsWorld::ReadLayers call it next.
        bodies.ForEach([&](SlotId, std::unique_ptr<BodyRec>& b) { b->rebuild = true; });
    }

    // --- placement ------------------------------------------------------------------------------

    void RemoveObject(ColliderRec& c) {
        // Role::None also means not in the world, so a second call does nothing. The Bullet object
        // is kept for PlaceObject to use again. A compound child marks its body, whose compound
        // still holds the shape.
        if (c.role == Role::None) return;
        if (c.role == Role::BodyChild && c.body) c.body->rebuild = true;
        world.removeCollisionObject(c.object.get());
        c.role = Role::None;
    }

    // Takes the object out and adds it anew, which makes Bullet drop the old pairs and ask
    // PairFilter again. The role follows from the body and the trigger flag; a disabled collider
    // stays out with Role::None.
    void PlaceObject(ColliderRec& c) {
        RemoveObject(c);
        if (!c.desc.enabled) return;
        Role role = !c.body ? Role::Static : c.desc.trigger ? Role::BodyTrigger : Role::BodyChild;
        if (!c.object) {
            c.object = std::make_unique<btCollisionObject>();
            c.object->setUserIndex(kColliderObject);
            c.object->setUserPointer(&c);
        }
        c.object->setCollisionShape(c.shape.shape.get());
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (role == Role::BodyTrigger) flags = btCollisionObject::CF_KINEMATIC_OBJECT;
        if (c.desc.trigger || role == Role::BodyChild) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        c.object->setCollisionFlags(flags);
        // Bullet skips pairs in which both objects are inactive. A trigger on a body is kept
        // active, so it goes on reporting overlaps with sleeping bodies.
        c.object->forceActivationState(role == Role::BodyTrigger ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        c.object->setWorldTransform(c.ShapeWorld());
        // A compound child already collides through its body; a second object in the simulation
        // group would report the same contact twice.
        int group = role == Role::BodyChild ? kQueryGroup : kSimGroup;
        int mask = role == Role::BodyChild ? 0 : kSimGroup;
        world.addCollisionObject(c.object.get(), group, mask);
        c.role = role;
        // RemoveObject marked the body for a child that leaves; this marks it for one that joins.
        if (role == Role::BodyChild) c.body->rebuild = true;
    }

    // Builds first and swaps afterwards, so a failed build leaves the old shape, offset and place
    // in the world as they were. After a successful one the collider is out of the world, and the
    // caller must run PlaceObject.
    bool BuildShapeFor(ColliderRec& c) {
        physics::BuiltShape built = physics::BuildShape(c.desc, c.pose.scale);
        if (!built.shape) return false;
        built.shape->setUserPointer(&c);
        // The old shape may still be referenced by the object or the body's compound: detach first.
        RemoveObject(c);
        if (c.body) c.body->rebuild = true;
        if (c.shape.shape) retired.push_back(std::move(c.shape));
        c.shape = std::move(built);
        c.builtScale = c.pose.scale;
        // A centre of (0, 1, 0) on an object scaled by (2, 3, 2) puts the shape at (0, 3, 0) from
        // the object's origin.
        c.centreOffset = btTransform(btQuaternion::getIdentity(), ToBt(c.desc.center * c.pose.scale));
        return true;
    }

    // Stores the collider's pose as seen from the body. With an unrotated body at (10, 0, 0) and
    // the collider at (12, 0, 0), the offset is (2, 0, 0). It reads the rigid body's transform,
    // which is why Sync pushes bodies before colliders.
    void UpdateLocalToBody(ColliderRec& c) {
        if (!c.body) return;
        btTransform bodyT = c.body->rigid->getWorldTransform();
        c.localToBody = bodyT.inverse() * physics::ToBt(c.pose.position, c.pose.rotation);
    }

    // The flag keeps an id from being queued twice: ten pose changes between two Syncs cost one
    // push, of the last pose.
    void MarkDirty(ColliderRec& c) {
        if (!c.poseDirty) {
            c.poseDirty = true;
            dirtyColliders.push_back(c.id);
        }
    }
    void MarkDirty(BodyRec& b) {
        if (!b.poseDirty) {
            b.poseDirty = true;
            dirtyBodies.push_back(b.id);
        }
    }

    // Queries start from the box in the broadphase, so moving the object without updating its box
    // would make them miss it.
    void RefreshObjectTransform(ColliderRec& c) {
        if (c.role == Role::None) return;
        c.object->setWorldTransform(c.ShapeWorld());
        world.updateSingleAabb(c.object.get());
    }

    // --- bodies ---------------------------------------------------------------------------------

    void ApplyMassProps(BodyRec& b) {
        btRigidBody& rb = *b.rigid;
        if (b.desc.kinematic) {
            rb.setMassProps(0, btVector3(0, 0, 0));  // marks the body static: undone below
            rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            btVector3 inertia(0, 0, 0);
            btScalar mass = b.desc.mass;
            // The inertia is measured on the current compound, so RebuildCompound has to call this
            // again after replacing it.
            if (b.compound->getNumChildShapes() > 0) {
                b.compound->calculateLocalInertia(mass, inertia);
            } else {
                // An edge of 1 and a mass m give m / 6 about each axis, so mass 3 gives 0.5. With
                // zero inertia Bullet would not let the body turn at all.
                inertia = btVector3(1, 1, 1) * (mass / 6);  // a unit cube's
            }
            rb.setMassProps(mass, inertia);
        }
        rb.updateInertiaTensor();
        // Bullet turns the gravity acceleration into a force with the current mass, so this must
        // come after setMassProps.
        ApplyGravity(b);
    }

    // The flag keeps Bullet from handing the world's gravity to the body later, but it does not
    // clear what the body already has, hence the explicit zero.
    void ApplyGravity(BodyRec& b) {
        btRigidBody& rb = *b.rigid;
        if (b.desc.useGravity) {
            rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(world.getGravity());
        } else {
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
    }

    // A factor of 0 takes out motion along or about that axis, 1 leaves it. Constraints of 80 (16
    // + 64) give the angular factor (0, 1, 0): the body turns about y alone.
    void ApplyFactors(BodyRec& b) {
        uint32_t f = b.desc.constraints;
        b.rigid->setLinearFactor(btVector3(f & kFreezePositionX ? 0 : 1, f & kFreezePositionY ? 0 : 1,
                                           f & kFreezePositionZ ? 0 : 1));
        b.rigid->setAngularFactor(btVector3(f & kFreezeRotationX ? 0 : 1, f & kFreezeRotationY ? 0 : 1,
                                            f & kFreezeRotationZ ? 0 : 1));
    }

    // --- joints ---------------------------------------------------------------------------------

    static bool Uses(const JointRec& j, const BodyRec& b) { return j.a == &b || j.b == &b; }

    // The hinge object survives, so EnterWorld can put the same joint back with its frames and
    // limits unchanged.
    void LeaveWorld(JointRec& j) {
        if (j.inWorld) world.removeConstraint(j.hinge.get());
        j.inWorld = false;
    }

    // Joins the simulation once both of its bodies are in it.
    void EnterWorld(JointRec& j) {
        // A null `b` is a hinge to the world, which needs no second body in the simulation.
        if (j.inWorld || !j.a->inWorld || (j.b && !j.b->inWorld)) return;
        world.addConstraint(j.hinge.get(), true);  // the two bodies do not collide with each other
        j.inWorld = true;
    }

    // The constraints go before the body they refer to. Their records stay, and AddBody brings
    // them back, so a rebuild of the compound does not lose joints.
    void RemoveBody(BodyRec& b) {
        if (b.inWorld) {
            joints.ForEach([&](SlotId, std::unique_ptr<JointRec>& j) {
                if (Uses(*j, b)) LeaveWorld(*j);
            });
            world.removeRigidBody(b.rigid.get());
        }
        b.inWorld = false;
    }

    // Bullet looks at the collision flags while adding a body, so they are set before
    // addRigidBody.
    void AddBody(BodyRec& b) {
        btRigidBody& rb = *b.rigid;
        int flags = rb.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (b.desc.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setCollisionFlags(flags);
        // A kinematic body never falls asleep. A dynamic one starts awake with its sleep timer at
        // 0, so a rebuild also wakes a sleeping body.
        rb.forceActivationState(b.desc.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        rb.setDeactivationTime(0);
        world.addRigidBody(&rb, kSimGroup, kSimGroup);
        b.inWorld = true;
        ApplyGravity(b);  // adding resets the gravity to the world's
        joints.ForEach([&](SlotId, std::unique_ptr<JointRec>& j) {
            if (Uses(*j, b)) EnterWorld(*j);
        });
    }

    // Rebuilds the compound from the enabled, non-trigger colliders of the body.
    void RebuildCompound(BodyRec& b) {
        // Replaces the whole compound. The body leaves the world and returns, so its pairs are
        // filtered again with the new layer bits and its joints step out and in with it.
        b.rebuild = false;
        RemoveBody(b);
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.colliders.size()));
        b.children.clear();
        b.layerBits = 0;
        b.collideBits = 0;
        for (ColliderRec* c : b.colliders) {
            // PlaceObject sets the role, so it must have run for a changed collider before its
            // body is rebuilt.
            if (c->role != Role::BodyChild) continue;
            compound->addChildShape(c->localToBody * c->centreOffset, c->shape.shape.get());
            b.children.push_back(c);
            b.layerBits |= 1u << c->desc.layer;
            b.collideBits |= layers[static_cast<size_t>(c->desc.layer)];
        }
        // The rigid body gets the new compound before the assignment below frees the old one. The
        // mass comes after that, as its inertia is measured on b.compound.
        b.rigid->setCollisionShape(compound.get());
        b.compound = std::move(compound);
        ApplyMassProps(b);
        AddBody(b);
    }

    // Collider of a body's compound that a manifold point refers to.
    ColliderRec* ChildOf(BodyRec& b, int partId, int index) const {
        if (b.children.empty()) return nullptr;
        if (b.children.size() == 1) return b.children[0];
        // Bullet marks a point on a compound's child with part -1 and the child's index, which
        // `children` mirrors.
        if (partId == -1 && index >= 0 && static_cast<size_t>(index) < b.children.size()) {
            return b.children[static_cast<size_t>(index)];
        }
        // A point on a triangle of a non-convex mesh child carries the triangle, not the child.
        for (ColliderRec* c : b.children) {
            if (c->shape.shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) return c;
        }
        return b.children[0];
    }

    ColliderRec* ColliderOf(const btCollisionObject* obj, int partId, int index) {
        if (ColliderRec* c = AsCollider(obj)) return c;
        if (BodyRec* b = AsBody(obj)) return ChildOf(*b, partId, index);
        return nullptr;
    }

    // --- sync -----------------------------------------------------------------------------------

    void Sync() {
        // The order counts. The hook queues the latest poses, bodies move before colliders because
        // offsets are worked out against the body's new transform, and compounds are rebuilt last,
        // from the final offsets.
        if (syncing) return;
        syncing = true;
        if (syncHook) syncHook();
        for (BodyId id : dirtyBodies) {
            BodyRec* b = Get(id);
            if (!b) continue;
            b->poseDirty = false;
            btTransform t = physics::ToBt(b->pose.position, b->pose.rotation);
            b->rigid->setWorldTransform(t);
            b->rigid->setInterpolationWorldTransform(t);
            b->rigid->activate(true);
            if (b->inWorld) world.updateSingleAabb(b->rigid.get());
            for (ColliderRec* c : b->colliders) {
                // Colliders without a pose of their own ride along with the body. One with a
                // pending pose is left to the next loop, which works out its new offset first.
                if (!c->poseDirty) RefreshObjectTransform(*c);
            }
        }
        dirtyBodies.clear();
        for (ColliderId id : dirtyColliders) {
            ColliderRec* c = Get(id);
            if (!c) continue;
            c->poseDirty = false;
            // Sizes are built into the shape, so a new scale needs a new shape. If the build
            // fails, builtScale stays as it was and a later pose change tries again.
            if (c->pose.scale != c->builtScale) {
                if (BuildShapeFor(*c)) PlaceObject(*c);
            }
            if (c->body) {
                UpdateLocalToBody(*c);
                // The compound keeps its own copy of a child's offset, so it has to be rebuilt. A
                // trigger has just its separate object, which the refresh below moves.
                if (c->role == Role::BodyChild) c->body->rebuild = true;
            }
            RefreshObjectTransform(*c);
        }
        dirtyColliders.clear();
        bodies.ForEach([&](SlotId, std::unique_ptr<BodyRec>& b) {
            if (b->rebuild) RebuildCompound(*b);
        });
        retired.clear();
        syncing = false;
    }

    // --- queries --------------------------------------------------------------------------------

    // Longest useful query length from `origin`: to the far corner of everything in the world.
    btScalar ClampLength(const btVector3& origin, float maxDistance) {
        // Written as a negation so that NaN ends here too, as a length of 0.
        if (!(maxDistance > 0)) return 0;
        btVector3 lo, hi;
        broadphase.getBroadphaseAabb(lo, hi);
        btVector3 far(std::max(std::fabs(origin.x() - lo.x()), std::fabs(origin.x() - hi.x())),
                      std::max(std::fabs(origin.y() - lo.y()), std::fabs(origin.y() - hi.y())),
                      std::max(std::fabs(origin.z() - lo.z()), std::fabs(origin.z() - hi.z())));
        // From (0, 0, 0) with the world's box from (-30, 0, -40) to (10, 0, 10), the far corner is
        // 50 away and the extent 51. An infinite query becomes 51 long, one of 20 stays 20. Hits
        // come back as fractions of the length, so it has to be finite.
        btScalar extent = far.length() + 1;
        return std::isfinite(maxDistance) ? std::min<btScalar>(maxDistance, extent) : extent;
    }

    // Collects one hit per collider along a ray, without the colliders containing the origin.
    void CollectRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t mask) {
        // Pushes pending poses first, so a ray cast right after a pose setter meets the object at
        // its new place.
        Sync();
        rawHits.clear();
        float len = glm::length(direction);
        // A zero, infinite or NaN direction gives no hits. Any other is normalised, so distances
        // are in world units whatever its length.
        if (!(len > 1e-12f) || !std::isfinite(len)) return;
        btVector3 from = ToBt(origin);
        btVector3 dir = ToBt(direction / len);
        btScalar length = ClampLength(from, maxDistance);
        if (length <= 0) return;
        RayHits cb;
        cb.filter = QueryFilter{mask, hitTriggers};
        cb.hits = &rawHits;
        cb.stamp = NextStamp();
        cb.from = from;
        cb.to = from + dir * length;
        cb.length = length;
        cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
        world.rayTest(cb.from, cb.to, cb);
        // Works on the one hit kept per collider, so a collider around the origin disappears
        // altogether. Erasing shifts the slots held in querySlot, which does no harm because the
        // next query has a new stamp.
        std::erase_if(rawHits, [&](const RawHit& h) {
            return physics::ShapeContains(*h.collider->shape.shape, h.collider->object->getWorldTransform(),
                                          from);
        });
    }

    void SortBySerial() {
        std::sort(rawHits.begin(), rawHits.end(),
                  [](const RawHit& a, const RawHit& b) { return a.collider->serial < b.collider->serial; });
    }

    static RaycastHit ToHit(const RawHit& h) {
        RaycastHit out;
        out.point = ToGlm(h.point);
        out.normal = ToGlm(h.normal);
        out.distance = static_cast<float>(h.distance);
        out.collider = h.collider->id;
        out.body = h.collider->body ? h.collider->body->id : BodyId{};
        out.user = h.collider->desc.user;
        return out;
    }

    // Hits come out in the order their colliders were created, not by distance. When `out` is too
    // short, the latest colliders are dropped: 5 hits with room for 3 write the three lowest
    // serials and return 3.
    int WriteHits(std::span<RaycastHit> out) {
        SortBySerial();
        size_t n = std::min(out.size(), rawHits.size());
        for (size_t i = 0; i < n; ++i)
            out[i] = ToHit(rawHits[i]);
        return static_cast<int>(n);
    }

    std::optional<RaycastHit> Nearest() {
        if (rawHits.empty()) return std::nullopt;
        const RawHit* best = &rawHits[0];
        for (const RawHit& h : rawHits) {
            // Equal distances go to the collider created first, so the result does not depend on
            // the order in which Bullet reports hits.
            if (h.distance < best->distance ||
                (h.distance == best->distance && h.collider->serial < best->collider->serial)) {
                best = &h;
            }
        }
        return ToHit(*best);
    }

    int CapsuleCast(const glm::vec3& p1, const glm::vec3& p2, float radius, const glm::vec3& direction,
                    float maxDistance, std::span<RaycastHit> out, uint32_t mask) {
        Sync();
        rawHits.clear();
        float len = glm::length(direction);
        if (!(len > 1e-12f) || !std::isfinite(len) || !(radius >= 0) || !std::isfinite(radius)) return 0;
        btVector3 dir = ToBt(direction / len);
        btVector3 a = ToBt(p1), b = ToBt(p2);
        btVector3 axis = b - a;
        btScalar axisLength = axis.length();
        btTransform start;
        start.setIdentity();
        // The two points are the centres of the end spheres. Bullet's capsule stands along y
        // around its middle, with their distance as its height: (0, 1, 0) and (0, 1, 4) give
        // height 4, middle (0, 1, 2) and a turn from y to z.
        start.setOrigin((a + b) * btScalar(0.5));
        // Points that coincide leave a sphere, which needs no turn, and the division by a zero
        // length is avoided.
        if (axisLength > 1e-6) start.setRotation(shortestArcQuat(btVector3(0, 1, 0), axis / axisLength));
        // A capsule of radius 0 is a segment; a tiny radius keeps the shape well formed.
        btCapsuleShape capsule(std::max<btScalar>(radius, btScalar(1e-5)), axisLength);
        uint32_t stamp = NextStamp();
        QueryFilter filter{mask, hitTriggers};

        btScalar length = ClampLength(start.getOrigin(), maxDistance);
        // A maximum distance of 0 skips just the sweep; the overlap test below still reports what
        // the capsule starts in.
        if (length > 0) {
            SweepHits sweep;
            sweep.filter = filter;
            sweep.hits = &rawHits;
            sweep.stamp = stamp;
            sweep.length = length;
            btTransform end = start;
            end.setOrigin(start.getOrigin() + dir * length);
            world.convexSweepTest(&capsule, start, end, sweep, 0);
        }

        // Colliders the capsule overlaps where it starts: distance 0, point nearest to point1.
        btCollisionObject probe;
        probe.setCollisionShape(&capsule);
        probe.setWorldTransform(start);
        OverlapHits overlap;
        overlap.filter = filter;
        overlap.self = &probe;
        overlapFound.clear();
        overlap.found = &overlapFound;
        // Colliders hit by the sweep carry the first stamp, and OverlapHits would take them for
        // already found, so a new one is needed. From here on querySlot no longer leads into
        // rawHits, hence the search below.
        overlap.stamp = NextStamp();
        world.contactTest(&probe, overlap);
        for (ColliderRec* c : overlapFound) {
            btVector3 point = physics::ShapeClosestPoint(*c->shape.shape, c->object->getWorldTransform(), a);
            // An overlap has no surface the capsule arrived at, so the normal faces back along the
            // cast: a cast towards +x gives (-1, 0, 0).
            RawHit hit{c, 0, point, -dir};
            auto it = std::find_if(rawHits.begin(), rawHits.end(),
                                   [c](const RawHit& h) { return h.collider == c; });
            // The overlap replaces the collider's sweep hit, so the collider appears once, at
            // distance 0.
            if (it != rawHits.end()) {
                *it = hit;
            } else {
                rawHits.push_back(hit);
            }
        }
        return WriteHits(out);
    }

    // --- contacts -------------------------------------------------------------------------------

    void CollectTouching() {
        touching.clear();
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int count = m->getNumContacts();
            if (count == 0) continue;
            // The first point decides which two colliders the manifold stands for.
            const btManifoldPoint& first = m->getContactPoint(0);
            ColliderRec* c0 = ColliderOf(m->getBody0(), first.m_partId0, first.m_index0);
            ColliderRec* c1 = ColliderOf(m->getBody1(), first.m_partId1, first.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool trigger = c0->desc.trigger || c1->desc.trigger;
            // Putting the lower serial first gives a pair the same key in each step, whichever way
            // round Bullet lists it.
            bool swap = c1->serial < c0->serial;
            TouchingPair pair;
            pair.first = swap ? c1 : c0;
            pair.second = swap ? c0 : c1;
            pair.key = PairKey{pair.first->serial, pair.second->serial};
            pair.firstId = pair.first->id;
            pair.secondId = pair.second->id;
            pair.trigger = trigger;
            for (int k = 0; k < count; ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                if (trigger && p.getDistance() > kTriggerTouch) continue;
                if (trigger) {
                    // One overlapping point is enough for a trigger. The -1 tells this apart from
                    // 0, which means that no point counted and drops the pair below; it is then
                    // set back to 0.
                    pair.pointCount = -1;  // touching, points not reported
                    break;
                }
                if (pair.pointCount >= ContactEvent::kMaxPoints) break;
                // The manifold normal points from body1 towards body0.
                // Seen from the first collider: from the other towards it.
                btVector3 normal = swap ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
                ContactPoint& cp = pair.points[static_cast<size_t>(pair.pointCount++)];
                cp.point = ToGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5));
                cp.normal = ToGlm(normal);
                cp.separation = static_cast<float>(p.getDistance());
            }
            if (pair.pointCount == 0) continue;
            if (pair.pointCount < 0) pair.pointCount = 0;
            // A pair can own several manifolds. Their points join one entry up to the maximum of
            // 4: with 3 and 3 points, the last two are left out.
            auto it = std::find_if(touching.begin(), touching.end(),
                                   [&](const TouchingPair& t) { return t.key == pair.key; });
            if (it == touching.end()) {
                touching.push_back(pair);
            } else {
                for (int k = 0; k < pair.pointCount && it->pointCount < ContactEvent::kMaxPoints; ++k) {
                    it->points[static_cast<size_t>(it->pointCount++)] = pair.points[static_cast<size_t>(k)];
                }
            }
        }
        std::sort(touching.begin(), touching.end(),
                  [](const TouchingPair& a, const TouchingPair& b) { return a.key < b.key; });
    }

    void AddEvent(ContactPhase phase, const TouchingPair& pair, bool withPoints) {
        // Looks both colliders up by id, since an Exit pair stems from the step before. Users,
        // bodies and layers are read now, so an Exit event carries what the collider has at this
        // point, while the trigger flag is the one noted with the pair.
        ColliderRec* a = Get(pair.firstId);
        ColliderRec* b = Get(pair.secondId);
        if (!a || !b) return;  // one side is gone: nobody to tell
        ContactEvent e;
        e.phase = phase;
        e.trigger = pair.trigger;
        e.collider = a->id;
        e.otherCollider = b->id;
        e.body = a->body ? a->body->id : BodyId{};
        e.otherBody = b->body ? b->body->id : BodyId{};
        e.user = a->desc.user;
        e.otherUser = b->desc.user;
        e.bodyUser = a->body ? a->body->desc.user : 0;
        e.otherBodyUser = b->body ? b->body->desc.user : 0;
        e.layer = a->desc.layer;
        e.otherLayer = b->desc.layer;
        if (withPoints && !pair.trigger) {
            e.pointCount = pair.pointCount;
            e.points = pair.points;
        }
        events.push_back(e);
    }

    void BuildEvents() {
        // Events that were not delivered since the last step are dropped here.
        events.clear();
        size_t i = 0, j = 0;
        // Walks both sorted lists at once. With (1,2) and (1,5) from the last step and (1,5) and
        // (3,4) from this one, it gives Exit for (1,2), Stay for (1,5) and Enter for (3,4).
        while (i < touching.size() || j < lastTouching.size()) {
            if (j >= lastTouching.size() || (i < touching.size() && touching[i].key < lastTouching[j].key)) {
                AddEvent(ContactPhase::Enter, touching[i++], true);
            } else if (i >= touching.size() || lastTouching[j].key < touching[i].key) {
                AddEvent(ContactPhase::Exit, lastTouching[j++], false);
            } else {
                AddEvent(ContactPhase::Stay, touching[i], true);
                ++i;
                ++j;
            }
        }
        // This step's pairs become the previous ones. The old list keeps its storage and is
        // emptied by the next CollectTouching.
        std::swap(touching, lastTouching);
    }

    void Step(float dt) {
        // Comes before Sync, because a changed matrix marks the bodies and Sync does the
        // rebuilding.
        ReadLayers();
        Sync();
        // With no substeps allowed, Bullet advances by dt in a single step and carries no time
        // over to the next call.
        world.stepSimulation(dt, 0, dt);
        bodies.ForEach([&](SlotId, std::unique_ptr<BodyRec>& b) {
            if (b->desc.kinematic || !b->rigid->isActive()) return;
            btVector3 w = b->rigid->getAngularVelocity();
            btScalar max = b->desc.maxAngularVelocity;
            // A spin of 10 with a limit of 7 is scaled by 0.7, which keeps its axis. This runs
            // after the step, so the limit holds for what AngularVelocity returns and for the
            // start of the next step.
            if (w.length2() > max * max) b->rigid->setAngularVelocity(w * (max / w.length()));
            // Bullet moves the rigid body but not the separate objects of its colliders; without
            // this, queries would find them where they were before the step.
            for (ColliderRec* c : b->colliders)
                RefreshObjectTransform(*c);
        });
        CollectTouching();
        BuildEvents();
    }
};

// -------------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here because deleting the implementation needs the complete Impl type.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Instance() {
    // Made on first use after each reset.
    static Resettable<std::unique_ptr<PhysicsWorld>> instance("km.physics.world", ResetLayer::Systems);
    if (!*instance) *instance = std::make_unique<PhysicsWorld>();
    return **instance;
}

void PhysicsWorld::ReadLayers() {
    impl_->ReadLayers();
    impl_->Sync();
}

uint32_t PhysicsWorld::DefaultQueryMask() const {
    return Layers::DefaultRaycastMask();
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    impl_->world.setGravity(ToBt(gravity));
    // Bullet hands a new world gravity to active bodies only. The loop also reaches sleeping ones,
    // keeps bodies without gravity at zero and wakes them all.
    impl_->bodies.ForEach([&](SlotId, std::unique_ptr<BodyRec>& b) {
        impl_->ApplyGravity(*b);
        b->rigid->activate(true);
    });
}
glm::vec3 PhysicsWorld::Gravity() const {
    return ToGlm(impl_->world.getGravity());
}
bool PhysicsWorld::QueriesHitTriggers() const {
    return impl_->hitTriggers;
}
void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
    impl_->hitTriggers = hit;
}
void PhysicsWorld::SetSyncHook(std::function<void()> hook) {
    impl_->syncHook = std::move(hook);
}

// --- colliders -----------------------------------------------------------------------------------

ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc, const PhysicsPose& pose, BodyId body) {
    Impl& w = *impl_;
    const char* why = nullptr;
    if (!physics::ValidateDesc(desc, why)) {
        Log::Errorf("Physics: collider refused: {}", why);
        return {};
    }
    BodyRec* b = nullptr;
    if (body) {
        b = w.Get(body);
        // A null id makes a static collider, while a stale one is an error, so the two are kept
        // apart.
        if (!b) {
            Log::Error("Physics: collider refused: its body no longer exists");
            return {};
        }
    }
    auto rec = std::make_unique<ColliderRec>();
    ColliderRec& c = *rec;
    c.desc = desc;
    c.pose = pose;
    c.serial = w.nextSerial++;
    c.layers = &w.layers;
    SlotId slot = w.colliders.Emplace(std::move(rec));
    c.id = ColliderId{slot};
    // The shape must exist before PlaceObject hands it to Bullet, and the body must be attached
    // before it too, because the role depends on the body.
    w.BuildShapeFor(c);
    if (b) {
        c.body = b;
        b->colliders.push_back(&c);
        w.UpdateLocalToBody(c);
    }
    w.PlaceObject(c);
    return c.id;
}

bool PhysicsWorld::DestroyCollider(ColliderId id) {
    Impl& w = *impl_;
    ColliderRec* c = w.Get(id);
    if (!c) return false;
    w.RemoveObject(*c);
    if (c->body) {
        std::erase(c->body->colliders, c);
        c->body->rebuild = true;
        // The compound still points at the shape: rebuild before the shape goes.
        w.RebuildCompound(*c->body);
    }
    w.colliders.Remove(id.slot);
    return true;
}

bool PhysicsWorld::IsValid(ColliderId id) const {
    return impl_->Get(id) != nullptr;
}

const ColliderDesc* PhysicsWorld::GetCollider(ColliderId id) const {
    const ColliderRec* c = impl_->Get(id);
    // Points into the live record: later changes show through it, and it goes away with the
    // collider.
    return c ? &c->desc : nullptr;
}

bool PhysicsWorld::UpdateCollider(ColliderId id, const ColliderDesc& desc) {
    Impl& w = *impl_;
    ColliderRec* c = w.Get(id);
    if (!c) return false;
    const char* why = nullptr;
    if (!physics::ValidateDesc(desc, why)) {
        Log::Errorf("Physics: collider change refused: {}", why);
        return false;
    }
    // A reference to the stored description, so the comparisons must be finished before the
    // assignment below overwrites it.
    const ColliderDesc& old = c->desc;
    bool shapeChanged = old.shape != desc.shape || old.center != desc.center || old.size != desc.size ||
                        old.radius != desc.radius || old.height != desc.height ||
                        old.direction != desc.direction || old.mesh != desc.mesh || old.convex != desc.convex;
    // A change of the tag or the user value alone touches nothing in Bullet. A shape change is
    // included because BuildShapeFor takes the collider out of the world and PlaceObject has to
    // put it back.
    bool placeChanged =
        shapeChanged || old.enabled != desc.enabled || old.trigger != desc.trigger || old.layer != desc.layer;
    c->desc = desc;
    if (shapeChanged) w.BuildShapeFor(*c);
    if (placeChanged) {
        w.PlaceObject(*c);
        if (c->body) c->body->rebuild = true;
    }
    return true;
}

namespace {
// Changes a copy and sends it through UpdateCollider, so a refused value leaves the collider as it
// was and an unchanged one causes no new placement. An invalid id does nothing.
template <class F>
void Edit(PhysicsWorld& world, ColliderId id, F&& edit) {
    const ColliderDesc* d = world.GetCollider(id);
    if (!d) return;
    ColliderDesc copy = *d;
    edit(copy);
    world.UpdateCollider(id, copy);
}
}  // namespace

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    Edit(*this, id, [&](ColliderDesc& d) { d.enabled = enabled; });
}
void PhysicsWorld::SetTrigger(ColliderId id, bool trigger) {
    Edit(*this, id, [&](ColliderDesc& d) { d.trigger = trigger; });
}
void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    Edit(*this, id, [&](ColliderDesc& d) { d.layer = layer; });
}
void PhysicsWorld::SetTag(ColliderId id, std::string tag) {
    // Goes straight into the record, as the tag plays no part in shapes or filtering.
    if (ColliderRec* c = impl_->Get(id)) c->desc.tag = std::move(tag);
}
void PhysicsWorld::SetConvex(ColliderId id, bool convex) {
    Edit(*this, id, [&](ColliderDesc& d) { d.convex = convex; });
}

void PhysicsWorld::SetColliderPose(ColliderId id, const PhysicsPose& pose) {
    ColliderRec* c = impl_->Get(id);
    if (!c) return;
    // Reaches Bullet at the next Sync; until then ColliderPose returns this value.
    c->pose = pose;
    impl_->MarkDirty(*c);
}

PhysicsPose PhysicsWorld::ColliderPose(ColliderId id) const {
    const ColliderRec* c = impl_->Get(id);
    if (!c) return {};
    // A static collider or a pending pose answers with the stored pose. Otherwise the simulation
    // may have moved the body without writing to c->pose, so position and rotation are worked out
    // from the body and just the scale comes from the record.
    if (!c->body || c->poseDirty || c->body->poseDirty) return c->pose;
    btTransform t = c->body->rigid->getWorldTransform() * c->localToBody;
    PhysicsPose pose = c->pose;
    pose.position = ToGlm(t.getOrigin());
    pose.rotation = ToGlm(t.getRotation());
    return pose;
}

bool PhysicsWorld::AttachCollider(ColliderId id, BodyId body) {
    Impl& w = *impl_;
    ColliderRec* c = w.Get(id);
    if (!c) return false;
    // A null id detaches the collider and leaves it static; a stale id fails without changing
    // anything.
    BodyRec* b = body ? w.Get(body) : nullptr;
    if (body && !b) return false;
    if (c->body == b) return true;
    // Pushes pending poses, so that the line below reads where the collider is now. That world
    // pose is the base for the offset to the new body, and the collider does not jump.
    w.Sync();
    c->pose = ColliderPose(id);
    // Must run while `body` still names the old body, so that the old compound is the one marked.
    w.RemoveObject(*c);
    if (c->body) {
        std::erase(c->body->colliders, c);
        c->body->rebuild = true;
    }
    c->body = b;
    if (b) {
        b->colliders.push_back(c);
        w.UpdateLocalToBody(*c);
    }
    w.PlaceObject(*c);
    return true;
}

BodyId PhysicsWorld::BodyOf(ColliderId id) const {
    const ColliderRec* c = impl_->Get(id);
    return c && c->body ? c->body->id : BodyId{};
}

// --- bodies ------------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc, const PhysicsPose& pose) {
    Impl& w = *impl_;
    // The negated comparison also refuses NaN.
    if (!(desc.mass > 0) || !std::isfinite(desc.mass)) {
        Log::Errorf("Physics: body refused: mass {} is not above 0", desc.mass);
        return {};
    }
    auto rec = std::make_unique<BodyRec>();
    BodyRec& b = *rec;
    b.desc = desc;
    b.pose = pose;
    b.serial = w.nextSerial++;
    b.compound = std::make_unique<btCompoundShape>(true, 0);
    // No motion state is given: poses are written to and read from the rigid body's own transform.
    btRigidBody::btRigidBodyConstructionInfo info(desc.mass, nullptr, b.compound.get());
    info.m_startWorldTransform = physics::ToBt(pose.position, pose.rotation);
    b.rigid = std::make_unique<btRigidBody>(info);
    b.rigid->setUserIndex(kBodyObject);
    b.rigid->setUserPointer(&b);
    b.rigid->setLinearVelocity(ToBt(desc.velocity));
    b.rigid->setAngularVelocity(ToBt(desc.angularVelocity));
    w.ApplyFactors(b);
    SlotId slot = w.bodies.Emplace(std::move(rec));
    b.id = BodyId{slot};
    // Sets mass, inertia and gravity and puts the new body into the world; until here Bullet's
    // world does not know it.
    w.RebuildCompound(b);
    return b.id;
}

bool PhysicsWorld::DestroyBody(BodyId id) {
    Impl& w = *impl_;
    BodyRec* b = w.Get(id);
    if (!b) return false;
    w.Sync();
    // A copy, since AttachCollider erases from b->colliders while the loop runs. The colliders
    // live on as static ones at their current poses.
    std::vector<ColliderRec*> attached = b->colliders;
    for (ColliderRec* c : attached)
        AttachCollider(c->id, {});
    // Ids are collected first, because DestroyJoint removes from the slot map being walked. The
    // hinges must be gone before the rigid body they refer to.
    std::vector<JointId> joints;
    w.joints.ForEach([&](SlotId, std::unique_ptr<JointRec>& j) {
        if (Impl::Uses(*j, *b)) joints.push_back(j->id);
    });
    for (JointId j : joints)
        DestroyJoint(j);
    w.RemoveBody(*b);
    w.bodies.Remove(id.slot);
    return true;
}

bool PhysicsWorld::IsValid(BodyId id) const {
    return impl_->Get(id) != nullptr;
}

void PhysicsWorld::SetBodyPose(BodyId id, const PhysicsPose& pose) {
    BodyRec* b = impl_->Get(id);
    if (!b) return;
    b->pose = pose;
    impl_->MarkDirty(*b);
}

PhysicsPose PhysicsWorld::BodyPose(BodyId id) const {
    const BodyRec* b = impl_->Get(id);
    if (!b) return {};
    // A pose not pushed yet is returned as set, since the rigid body still has the old transform.
    if (b->poseDirty) return b->pose;
    PhysicsPose pose = b->pose;
    const btTransform& t = b->rigid->getWorldTransform();
    pose.position = ToGlm(t.getOrigin());
    pose.rotation = ToGlm(t.getRotation());
    return pose;
}

uint64_t PhysicsWorld::BodyUser(BodyId id) const {
    const BodyRec* b = impl_->Get(id);
    return b ? b->desc.user : 0;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodyRec* b = impl_->Get(id);
    if (!b) return;
    if (!(mass > 0) || !std::isfinite(mass)) {
        Log::Errorf("Physics: mass {} refused: it must be above 0", mass);
        return;
    }
    // Kept for a kinematic body as well: Bullet gets 0 for it, Mass returns this value, and it
    // counts once the body is dynamic again.
    b->desc.mass = mass;
    impl_->ApplyMassProps(*b);
}
float PhysicsWorld::Mass(BodyId id) const {
    const BodyRec* b = impl_->Get(id);
    return b ? b->desc.mass : 0.0f;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool use) {
    BodyRec* b = impl_->Get(id);
    if (!b) return;
    b->desc.useGravity = use;
    impl_->ApplyGravity(*b);
    // A sleeping body would not react to the change until something else woke it.
    b->rigid->activate(true);
}
bool PhysicsWorld::UseGravity(BodyId id) const {
    const BodyRec* b = impl_->Get(id);
    return b && b->desc.useGravity;
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
    Impl& w = *impl_;
    BodyRec* b = w.Get(id);
    if (!b || b->desc.kinematic == kinematic) return;
    w.Sync();
    b->desc.kinematic = kinematic;
    // Trigger objects of the body pair differently now: place them again.
    for (ColliderRec* c : b->colliders) {
        if (c->role == Role::BodyTrigger) w.PlaceObject(*c);
    }
    // Puts the body back into the world with the flags and mass of the new mode.
    w.RebuildCompound(*b);
    if (kinematic) {
        // A body turned kinematic starts without velocity, so no old motion comes back when it is
        // made dynamic again.
        b->rigid->setLinearVelocity(btVector3(0, 0, 0));
        b->rigid->setAngularVelocity(btVector3(0, 0, 0));
    }
}
bool PhysicsWorld::IsKinematic(BodyId id) const {
    const BodyRec* b = impl_->Get(id);
    return b && b->desc.kinematic;
}

void PhysicsWorld::SetVelocity(BodyId id, const glm::vec3& velocity) {
    BodyRec* b = impl_->Get(id);
    if (!b) return;
    b->rigid->setLinearVelocity(ToBt(velocity));
    // Setting a velocity does not wake a body in Bullet; asleep, it would stay where it is.
    b->rigid->activate(true);
}
glm::vec3 PhysicsWorld::Velocity(BodyId id) const {
    const BodyRec* b = impl_->Get(id);
    return b ? ToGlm(b->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, const glm::vec3& velocity) {
    BodyRec* b = impl_->Get(id);
    if (!b) return;
    b->rigid->setAngularVelocity(ToBt(velocity));
    b->rigid->activate(true);
}
glm::vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
    const BodyRec* b = impl_->Get(id);
    return b ? ToGlm(b->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetMaxAngularVelocity(BodyId id, float max) {
    // A negative limit becomes 0, which stops the spin after each step. The present spin is not
    // touched here; Step does the clamping.
    if (BodyRec* b = impl_->Get(id)) b->desc.maxAngularVelocity = std::max(0.0f, max);
}
float PhysicsWorld::MaxAngularVelocity(BodyId id) const {
    const BodyRec* b = impl_->Get(id);
    return b ? b->desc.maxAngularVelocity : 0.0f;
}

void PhysicsWorld::SetConstraints(BodyId id, uint32_t constraints) {
    BodyRec* b = impl_->Get(id);
    if (!b) return;
    // Bits outside kFreezeAll are dropped, so 17 is stored as 16.
    b->desc.constraints = constraints & kFreezeAll;
    impl_->ApplyFactors(*b);
}
uint32_t PhysicsWorld::Constraints(BodyId id) const {
    const BodyRec* b = impl_->Get(id);
    return b ? b->desc.constraints : 0u;
}

void PhysicsWorld::AddForce(BodyId id, const glm::vec3& force, ForceMode mode) {
    BodyRec* b = impl_->Get(id);
    if (!b || b->desc.kinematic) return;
    btRigidBody& rb = *b->rigid;
    btVector3 f = ToBt(force);
    // Bullet gathers forces until the next step uses them, while impulses change the velocity at
    // once.
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass, so multiplying first cancels it: an acceleration of 5 on
            // a mass of 2 is a force of 10. VelocityChange does the same with an impulse.
            rb.applyCentralForce(f * b->desc.mass);
            break;
        case ForceMode::Impulse:
            rb.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            rb.applyCentralImpulse(f * b->desc.mass);
            break;
    }
    rb.activate(true);
}

void PhysicsWorld::AddRelativeForce(BodyId id, const glm::vec3& force, ForceMode mode) {
    BodyRec* b = impl_->Get(id);
    if (!b) return;
    // Applies the rotation without the position, as a force is a direction. On a body turned 90
    // degrees about y, local (0, 0, 1) becomes (1, 0, 0). AddForce turns kinematic bodies away.
    AddForce(id, ToGlm(b->rigid->getWorldTransform().getBasis() * ToBt(force)), mode);
}

void PhysicsWorld::AddTorque(BodyId id, const glm::vec3& torque, ForceMode mode) {
    BodyRec* b = impl_->Get(id);
    if (!b || b->desc.kinematic) return;
    btRigidBody& rb = *b->rigid;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            rb.applyTorque(t);
            break;
        case ForceMode::Acceleration: {
            // torque = I * acceleration, with I the world inertia tensor
            btMatrix3x3 inv = rb.getInvInertiaTensorWorld();
            // Bullet stores the inverse tensor, so it is inverted back; with a determinant near 0
            // there is nothing usable to invert and no torque is applied.
            if (std::fabs(inv.determinant()) > 1e-12) rb.applyTorque(inv.inverse() * t);
            break;
        }
        case ForceMode::Impulse:
            rb.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // Setting the velocity bypasses the angular factor, so it is applied by hand: with x
            // frozen, (2, 3, 0) adds (0, 3, 0).
            rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor());
            break;
    }
    rb.activate(true);
}

void PhysicsWorld::AddRelativeTorque(BodyId id, const glm::vec3& torque, ForceMode mode) {
    BodyRec* b = impl_->Get(id);
    if (!b) return;
    AddTorque(id, ToGlm(b->rigid->getWorldTransform().getBasis() * ToBt(torque)), mode);
}

void PhysicsWorld::AddExplosionForce(BodyId id, float force, const glm::vec3& centre, float radius,
                                     float upwardsModifier, ForceMode mode) {
    BodyRec* b = impl_->Get(id);
    if (!b || b->desc.kinematic) return;
    impl_->Sync();
    glm::vec3 com = ToGlm(b->rigid->getWorldTransform().getOrigin());
    float d = glm::length(com - centre);
    float scale = 1.0f;
    if (radius > 0) {
        if (d > radius) return;
        // The force falls off linearly: 500 with a radius of 10 and a distance of 4 is scaled by
        // 0.6 to 300. A radius of 0 or less gives full force at any distance.
        scale = 1.0f - d / radius;
    }
    // Lowering the centre tilts the push upwards without changing the falloff, which used the real
    // centre. With the centre at (0, 0, 0), the body at (3, 0, 0) and a modifier of 4, the
    // direction is (3, 4, 0) / 5 = (0.6, 0.8, 0).
    glm::vec3 from = centre - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 dir = com - from;
    float len = glm::length(dir);
    // A body right at the lowered centre has no direction away from it and is pushed straight up.
    dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(id, dir * (force * scale), mode);
}

// --- queries -----------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance) {
    return Raycast(origin, direction, maxDistance, DefaultQueryMask());
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, uint32_t layerMask) {
    impl_->CollectRay(origin, direction, maxDistance, layerMask);
    return impl_->Nearest();
}

int PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             std::span<RaycastHit> hits) {
    return RaycastAll(origin, direction, maxDistance, hits, DefaultQueryMask());
}

int PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             std::span<RaycastHit> hits, uint32_t layerMask) {
    impl_->CollectRay(origin, direction, maxDistance, layerMask);
    return impl_->WriteHits(hits);
}

int PhysicsWorld::CapsuleCastAll(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                 const glm::vec3& direction, float maxDistance, std::span<RaycastHit> hits) {
    return CapsuleCastAll(point1, point2, radius, direction, maxDistance, hits, DefaultQueryMask());
}

int PhysicsWorld::CapsuleCastAll(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                 const glm::vec3& direction, float maxDistance, std::span<RaycastHit> hits,
                                 uint32_t layerMask) {
    return impl_->CapsuleCast(point1, point2, radius, direction, maxDistance, hits, layerMask);
}

std::optional<RaycastHit> PhysicsWorld::Pick(const glm::vec3& origin, const glm::vec3& direction) {
    return Raycast(origin, direction, kUnlimited);
}

// --- simulation --------------------------------------------------------------------------------

void PhysicsWorld::Sync() {
    impl_->Sync();
}

void PhysicsWorld::Step(float dt) {
    // A zero, negative, infinite or NaN time does nothing, and the events of the last step stay as
    // they are.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    impl_->Step(dt);
}

std::span<const ContactEvent> PhysicsWorld::Contacts() const {
    // A view of the live list, which Step and DeliverContacts change, so it must not be held
    // across either.
    return impl_->events;
}

void PhysicsWorld::DeliverContacts(const std::function<void(const ContactEvent&)>& handler) {
    Impl& w = *impl_;
    // Moves the events out before a handler runs, so one that steps the world fills the other list
    // and leaves this loop alone. Contacts is empty from here until the next step.
    std::swap(w.delivering, w.events);
    w.events.clear();
    for (size_t i = 0; i < w.delivering.size(); ++i) {
        const ContactEvent& e = w.delivering[i];
        if (!w.Get(e.collider) || !w.Get(e.otherCollider)) continue;  // destroyed by an earlier handler
        if (handler) handler(e);
    }
    w.delivering.clear();
}

size_t PhysicsWorld::ColliderCount() const {
    return impl_->colliders.Size();
}
size_t PhysicsWorld::BodyCount() const {
    return impl_->bodies.Size();
}

size_t PhysicsWorld::JointCount() const {
    return impl_->joints.Size();
}

// -------------------------------------------------------------------------------------------------

JointId PhysicsWorld::CreateHinge(BodyId body, BodyId other, const HingeDesc& desc) {
    Impl& w = *impl_;
    BodyRec* a = w.Get(body);
    BodyRec* b = other ? w.Get(other) : nullptr;
    const float axisLength = glm::length(desc.axis);
    const char* refused = nullptr;
    if (!a || (other && !b))
        refused = "a body is not valid";
    else if (a == b)
        refused = "a body cannot be hinged to itself";
    else if (!(axisLength > 1e-6f) || !std::isfinite(axisLength) || !std::isfinite(glm::length(desc.anchor)))
        refused = "the axis is zero or not finite";
    else if (desc.useLimits && !(desc.minAngle <= desc.maxAngle))
        refused = "minAngle is above maxAngle";
    if (refused) {
        Log::Errorf("Physics: hinge refused: {}", refused);
        return {};
    }
    w.Sync();  // both bodies where they stand now
    btVector3 axis = ToBt(desc.axis / axisLength);
    btVector3 side, up;
    // Bullet's hinge turns about the z axis of its frame. `side` and `up` complete the axis to a
    // right-handed basis, and the matrix below, written row by row, holds side, up and axis as its
    // columns.
    btPlaneSpace1(axis, side, up);
    btTransform frameA(
        btMatrix3x3(side.x(), up.x(), axis.x(), side.y(), up.y(), axis.y(), side.z(), up.z(), axis.z()),
        ToBt(desc.anchor));
    auto rec = std::make_unique<JointRec>();
    rec->a = a;
    rec->b = b;
    if (b) {
        // The same frame seen from the other body: from the first body to the world, then into the
        // second. Both frames coincide at this moment, so the angle starts at 0.
        btTransform frameB = b->rigid->getWorldTransform().inverse() * a->rigid->getWorldTransform() * frameA;
        rec->hinge = std::make_unique<btHingeConstraint>(*a->rigid, *b->rigid, frameA, frameB);
    } else {
        rec->hinge = std::make_unique<btHingeConstraint>(*a->rigid, frameA);
    }
    if (desc.useLimits) {
        // Bullet takes radians: -90 to 90 degrees become about -1.571 to 1.571.
        rec->hinge->setLimit(glm::radians(desc.minAngle), glm::radians(desc.maxAngle));
    }
    JointRec& j = *rec;
    j.id = JointId{w.joints.Emplace(std::move(rec))};
    w.EnterWorld(j);
    // A sleeping body would not feel the new joint.
    a->rigid->activate(true);
    if (b) b->rigid->activate(true);
    return j.id;
}

bool PhysicsWorld::DestroyJoint(JointId id) {
    Impl& w = *impl_;
    auto* p = w.joints.Get(id.slot);
    if (!p) return false;
    // The world holds a raw pointer to the hinge, so it must let go before the record is freed.
    w.LeaveWorld(**p);
    w.joints.Remove(id.slot);
    return true;
}

bool PhysicsWorld::IsValid(JointId id) const {
    return impl_->joints.Get(id.slot) != nullptr;
}

float PhysicsWorld::HingeAngle(JointId id) const {
    const auto* p = impl_->joints.Get(id.slot);
    if (!p) return 0.0f;
    // Bullet works the angle out from the rigid bodies' present transforms, so a pose that Sync
    // has not pushed yet does not show in it.
    return glm::degrees(static_cast<float>((*p)->hinge->getHingeAngle()));
}

}  // namespace km
