/*
 * Checks the behaviour of PhysicsWorld: ray and capsule queries, triggers, contact events, forces
 * and constraints, layer filtering and refused descriptions, and then the layer table it reads.
 * The fixture loads the project's layer document into the static Layers table, has its world read
 * it, and offers helpers that place unit boxes and trim query buffers to the hits returned. Tests
 * place colliders at hand-picked coordinates, so expected distances and velocities can be worked
 * out on paper. Queries may run straight after creation or a move, while contact events appear
 * after a Step and are read from Contacts() or handed out by DeliverContacts().
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "engine/scene/Layers.h"
#include "support/EngineTest.h"

namespace km {
namespace {

// Step length in seconds: 50 steps make one simulated second, which the velocity and travel
// figures below rely on.
constexpr float kDt = 0.02f;

// A world with the project's layer table and helpers that place colliders by hand.
class Physics : public test::EngineTest {
protected:
    // The world member is constructed before SetUp runs, so it has to read the layer table again
    // once Load has filled it. The ASSERT stops SetUp if the document cannot be loaded, since name
    // lookups and collision pairs would then be meaningless.
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(Layers::Load(std::filesystem::path(KM_SOURCE_DIR) / "content" / "layers.json"));
        world.ReadLayers();
    }

    static PhysicsPose At(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f)) {
        PhysicsPose pose;
        pose.position = position;
        pose.scale = scale;
        return pose;
    }

    // The position is in world space even when a body is given: the world derives the collider's
    // offset from the body's pose at that moment. Each call takes a fresh user number, so tests
    // can tell from a hit or an event which collider it refers to.
    ColliderId Box(glm::vec3 position, glm::vec3 size = glm::vec3(1.0f), std::string_view layer = "Default",
                   BodyId body = {}) {
        ColliderDesc desc;
        desc.size = size;
        desc.layer = Layers::NameToLayer(layer);
        desc.user = ++users;
        return world.CreateCollider(desc, At(position), body);
    }

    // Body and collider get different user numbers, and the box is centred on the body because
    // both use the same position. Pass the collider pointer only when the test needs the id.
    BodyId DynamicBox(glm::vec3 position, std::string_view layer = "Default",
                      ColliderId* collider = nullptr) {
        BodyDesc desc;
        desc.user = ++users;
        BodyId body = world.CreateBody(desc, At(position));
        ColliderId c = Box(position, glm::vec3(1.0f), layer, body);
        if (collider) *collider = c;
        return body;
    }

    // The query writes into slots that already exist and returns how many it filled, so the vector
    // is sized first and cut to the count afterwards. The slots argument is therefore also the
    // limit on hits, which one test uses to force truncation.
    int RayAll(glm::vec3 origin, glm::vec3 dir, std::vector<RaycastHit>& out, size_t slots = 30) {
        out.assign(slots, RaycastHit{});
        int n = world.RaycastAll(origin, dir, PhysicsWorld::kUnlimited, out);
        out.resize(static_cast<size_t>(n));
        return n;
    }

    // p1 and p2 are the centres of the capsule's end spheres, not its tips: the shape reaches r
    // beyond each of them.
    int CapsuleAll(glm::vec3 p1, glm::vec3 p2, float r, glm::vec3 dir, float dist,
                   std::vector<RaycastHit>& out) {
        out.assign(30, RaycastHit{});
        int n = world.CapsuleCastAll(p1, p2, r, dir, dist, out);
        out.resize(static_cast<size_t>(n));
        return n;
    }

    // Keeps the order of the hits, so comparing two results also compares their order.
    static std::vector<ColliderId> Ids(const std::vector<RaycastHit>& hits) {
        std::vector<ColliderId> ids;
        for (const auto& h : hits)
            ids.push_back(h.collider);
        return ids;
    }

    PhysicsWorld world;
    // Incremented before use, so the first number given out is 1 and 0 stays the mark of a
    // description whose user was never set here.
    uint64_t users = 0;
};

TEST_F(Physics, RayThroughThreeBoxesGivesThreeHitsInAStableOrderAndTheNearestFirstHit) {
    // Made far, near, middle: the all-hits order is not the distance order, but it is fixed.
    ColliderId far = Box({0, 0, 15});
    ColliderId nearBox = Box({0, 0, 5});
    ColliderId middle = Box({0, 0, 10});
    const glm::vec3 origin(0, 0, 0), dir(0, 0, 1);

    std::vector<RaycastHit> first;
    ASSERT_EQ(RayAll(origin, dir, first), 3);
    // The expected order is the order of creation, although the distances are 14.5, 4.5 and 9.5.
    EXPECT_EQ(Ids(first), (std::vector<ColliderId>{far, nearBox, middle}));
    for (int run = 0; run < 5; ++run) {
        std::vector<RaycastHit> again;
        RayAll(origin, dir, again);
        EXPECT_EQ(Ids(again), Ids(first));
    }
    for (const auto& h : first) {
        // A unit box reaches 0.5 in front of its centre, so the one at z = 15 is entered at 14.5.
        // The ray starts at z = 0 with a unit direction, which makes the distance equal to the hit
        // point's z.
        float faceZ = world.ColliderPose(h.collider).position.z - 0.5f;
        EXPECT_NEAR(h.distance, faceZ, 1e-4f);
        EXPECT_NEAR(h.point.z, faceZ, 1e-4f);
        EXPECT_NEAR(h.normal.z, -1.0f, 1e-4f);
    }

    auto nearest = world.Raycast(origin, dir);
    ASSERT_TRUE(nearest.has_value());
    EXPECT_EQ(nearest->collider, nearBox);
    EXPECT_NEAR(nearest->distance, 4.5f, 1e-4f);
    EXPECT_EQ(nearest->user, world.GetCollider(nearBox)->user);
    // The nearest face is at 4.5, just beyond a limit of 4.4.
    EXPECT_FALSE(world.Raycast(origin, dir, 4.4f).has_value());  // the limit is honoured

    std::vector<RaycastHit> two;
    // With two slots the first two hits in the fixed order are kept, not the two nearest: middle
    // at 9.5 is dropped while far at 14.5 stays.
    ASSERT_EQ(RayAll(origin, dir, two, 2), 2);  // truncated at the buffer
    EXPECT_EQ(Ids(two), (std::vector<ColliderId>{far, nearBox}));

    // A second world built the same way answers the same way.
    PhysicsWorld other;
    other.ReadLayers();
    for (float z : {15.0f, 5.0f, 10.0f})
        other.CreateCollider(ColliderDesc{}, At({0, 0, z}));
    // Distances are compared rather than ids, because the two worlds hand out their ids
    // separately.
    std::array<RaycastHit, 30> buffer{};
    ASSERT_EQ(other.RaycastAll(origin, dir, PhysicsWorld::kUnlimited, buffer), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(buffer[static_cast<size_t>(i)].distance, first[static_cast<size_t>(i)].distance);
}

TEST_F(Physics, RayNeverReportsTheColliderItStartsIn) {
    auto mesh = std::make_shared<CollisionMesh>();
    // The eight corners of a 2 x 2 x 2 cube. No indices are given: the mesh is used as a convex
    // hull, which the points alone define.
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f})
                mesh->vertices.push_back({x, y, z});
    struct Case {
        const char* name;
        ColliderDesc desc;
    };
    std::vector<Case> cases;
    ColliderDesc box;
    box.size = glm::vec3(2.0f);
    cases.push_back({"box", box});
    ColliderDesc sphere;
    sphere.shape = ColliderShape::Sphere;
    sphere.radius = 1.0f;
    cases.push_back({"sphere", sphere});
    ColliderDesc capsule;
    capsule.shape = ColliderShape::Capsule;
    capsule.radius = 1.0f;
    // The long axis is not along z: the ray from z = -5 below must meet the side at z = -1, one
    // radius from the centre, as with the other shapes.
    capsule.height = 4.0f;
    cases.push_back({"capsule", capsule});
    ColliderDesc hull;
    hull.shape = ColliderShape::Mesh;
    hull.mesh = mesh;
    hull.convex = true;
    cases.push_back({"convex mesh", hull});

    ColliderId ahead = Box({0, 0, 6});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColliderId inside = world.CreateCollider(c.desc, At({0, 0, 0}));
        ASSERT_TRUE(inside);
        std::vector<RaycastHit> hits;
        // The start is off centre, so the ray does not run through the middle of a shape, yet it
        // is only about 0.36 from the origin and thus inside all four. The single hit must be the
        // box ahead, with neither the near nor the far wall of the enclosing shape reported.
        ASSERT_EQ(RayAll({0, 0.2f, 0.3f}, {0, 0, 1}, hits), 1);
        EXPECT_EQ(hits[0].collider, ahead);
        auto nearest = world.Raycast({0, 0.2f, 0.3f}, {0, 0, 1});
        ASSERT_TRUE(nearest.has_value());
        EXPECT_EQ(nearest->collider, ahead);
        // From outside the same collider is hit.
        nearest = world.Raycast({0, 0, -5}, {0, 0, 1});
        ASSERT_TRUE(nearest.has_value());
        EXPECT_EQ(nearest->collider, inside);
        // All four shapes have their surface at z = -1 on this line, so one expected value serves:
        // from -5 to -1 is 4.
        EXPECT_NEAR(nearest->distance, 4.0f, 1e-3f);
        // Removed so that the next shape is alone at the origin; otherwise the ray from outside
        // could report the earlier one.
        world.DestroyCollider(inside);
    }
}

TEST_F(Physics, TriggersFollowTheGlobalQueryFlag) {
    ColliderDesc desc;
    desc.trigger = true;
    ColliderId trigger = world.CreateCollider(desc, At({0, 0, 3}));
    ColliderId solid = Box({0, 0, 6});
    std::vector<RaycastHit> hits;

    EXPECT_TRUE(world.QueriesHitTriggers());
    EXPECT_EQ(RayAll({0, 0, 0}, {0, 0, 1}, hits), 2);
    // The trigger's face at 2.5 lies before the solid one at 5.5, so it wins while triggers are
    // included.
    EXPECT_EQ(world.Raycast({0, 0, 0}, {0, 0, 1})->collider, trigger);

    bool saved = world.QueriesHitTriggers();
    world.SetQueriesHitTriggers(false);
    EXPECT_EQ(RayAll({0, 0, 0}, {0, 0, 1}, hits), 1);
    EXPECT_EQ(hits[0].collider, solid);
    EXPECT_EQ(world.Raycast({0, 0, 0}, {0, 0, 1})->collider, solid);
    // The flag governs sweeps as well as rays. The capsule starts clear of both boxes and would
    // pass through the trigger first.
    EXPECT_EQ(CapsuleAll({0, 0, 0}, {0, 0, 0.5f}, 0.2f, {0, 0, 1}, 10, hits), 1);
    EXPECT_EQ(hits[0].collider, solid);
    world.SetQueriesHitTriggers(saved);
    EXPECT_EQ(RayAll({0, 0, 0}, {0, 0, 1}, hits), 2);
}

TEST_F(Physics, CapsuleRadiusIsExactToAHundredth) {
    const float r = 0.5f;
    struct Case {
        float faceFromAxis;
        int hits;
    };
    // The path is a tube of radius 0.5 around the z axis. A face at x = 0.51 must be missed and
    // one at 0.49 hit, so an error of a hundredth in the radius fails one of the two cases.
    for (Case c : {Case{r + 0.01f, 0}, Case{r - 0.01f, 1}}) {
        SCOPED_TRACE(c.faceFromAxis);
        // A 2 x 2 x 2 box beside the sweep's path, ahead of the start; its near face at x = face.
        ColliderId box = Box({c.faceFromAxis + 1.0f, 0, 10}, glm::vec3(2.0f));
        std::vector<RaycastHit> hits;
        ASSERT_EQ(CapsuleAll({0, 0, 0}, {0, 0, 1}, r, {0, 0, 1}, 20, hits), c.hits);
        if (c.hits) {
            EXPECT_EQ(hits[0].collider, box);
            // The box begins at z = 9 and the leading sphere's centre starts at z = 1. With the
            // face at x = 0.49 the sphere touches the edge when its centre is about 0.1 short of
            // it, after roughly 7.9 of travel; the bounds leave room around that.
            EXPECT_GT(hits[0].distance, 6.0f);
            EXPECT_LT(hits[0].distance, 9.0f);
        }
        // The same box scaled up by the object's scale reaches into the path.
        world.DestroyCollider(box);
    }
    ColliderDesc scaled;
    scaled.size = glm::vec3(1.0f);
    // The centre is at x = 1.49 and the size of 1 times the scale of 2 gives a half width of 1,
    // hence 0.49. Without the scale the face would be at 0.99 and the sweep would miss.
    world.CreateCollider(scaled, At({r + 0.99f, 0, 10}, glm::vec3(2.0f)));  // face at r - 0.01
    std::vector<RaycastHit> hits;
    EXPECT_EQ(CapsuleAll({0, 0, 0}, {0, 0, 1}, r, {0, 0, 1}, 20, hits), 1);
}

TEST_F(Physics, CapsuleStartingInAColliderReportsItAtDistanceZero) {
    ColliderId around = Box({0, 0, 0}, glm::vec3(4.0f));     // contains point1
    // Spans x from 0.4 to 1.4 and z from 2.5 to 3.5, so it cuts 0.1 into the end sphere around (0,
    // 0, 3) and stays clear of point1.
    ColliderId beside = Box({0.9f, 0, 3}, glm::vec3(1.0f));  // overlaps the capsule's far half only
    ColliderId ahead = Box({0, 0, 12});
    std::vector<RaycastHit> hits;
    ASSERT_EQ(CapsuleAll({0, 0, 0}, {0, 0, 3}, 0.5f, {0, 0, 1}, 20, hits), 3);
    EXPECT_EQ(Ids(hits), (std::vector<ColliderId>{around, beside, ahead}));
    // An overlap at the start has no contact moment, so the distance is exactly zero, and the
    // normal in the check below is the sweep direction reversed.
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].point, glm::vec3(0, 0, 0));  // point1 itself: it lies inside
    EXPECT_EQ(hits[0].normal, glm::vec3(0, 0, -1));
    EXPECT_EQ(hits[1].distance, 0.0f);
    EXPECT_NEAR(hits[1].point.x, 0.4f, 1e-3f);  // the box's point nearest to point1
    EXPECT_NEAR(hits[1].point.z, 2.5f, 1e-3f);
    EXPECT_NEAR(hits[2].distance, 8.0f, 1e-2f);  // far end at 3 + 0.5 meets the face at 11.5
}

TEST_F(Physics, DisabledCollidersAreNeverHit) {
    ColliderId box = Box({0, 0, 5});
    world.SetEnabled(box, false);
    std::vector<RaycastHit> hits;
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}).has_value());
    EXPECT_EQ(RayAll({0, 0, 0}, {0, 0, 1}, hits), 0);
    // This capsule already overlaps the box at its start, so the check also covers the
    // distance-zero path, not just the sweep.
    EXPECT_EQ(CapsuleAll({0, 0, 4}, {0, 0, 6}, 0.5f, {0, 0, 1}, 10, hits), 0);
    // A step must not bring a disabled collider back into the queries.
    world.Step(kDt);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}).has_value());
    world.SetEnabled(box, true);
    EXPECT_EQ(world.Raycast({0, 0, 0}, {0, 0, 1})->collider, box);
}

TEST_F(Physics, MovedCollidersAreFoundAtTheirNewPlace) {
    ColliderId box = Box({0, 0, 5});
    // Stepping first means the world has already settled the old place before the move, and the
    // query that follows has to notice the change without another step.
    world.Step(kDt);
    world.SetColliderPose(box, At({10, 0, 5}));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}).has_value());
    ASSERT_TRUE(world.Raycast({10, 0, 0}, {0, 0, 1}).has_value());
    world.Step(kDt);

    // A caller that pushes its moved transforms from the sync hook: the query sees them.
    glm::vec3 transform(20, 0, 5);
    // The hook captures the transform by reference, so assigning a new value below is enough: the
    // next query runs the hook, which moves the box before the ray is cast. The face then goes
    // from 4.5 to 7.5.
    world.SetSyncHook([&] { world.SetColliderPose(box, At(transform)); });
    auto hit = world.Raycast({20, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
    transform = glm::vec3(20, 0, 8);
    hit = world.Raycast({20, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 7.5f, 1e-4f);
}

TEST_F(Physics, BodyCollidersMoveWithTheBodyAndTeleport) {
    BodyDesc desc;
    // Without this the body would fall during the 50 steps, and the height checks on the child
    // would fail.
    desc.useGravity = false;
    BodyId body = world.CreateBody(desc, At({0, 0, 5}));
    ColliderId child = Box({0, 2, 5}, glm::vec3(1.0f), "Default", body);  // offset 2 up
    auto hit = world.Raycast({0, 2, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, child);
    EXPECT_EQ(hit->body, body);

    // At 1 m/s for 50 steps of 0.02 s the body moves 1 m, and the child must follow while keeping
    // its offset of 2 up.
    world.SetVelocity(body, {1, 0, 0});
    for (int i = 0; i < 50; ++i)
        world.Step(kDt);  // 1 s
    EXPECT_NEAR(world.BodyPose(body).position.x, 1.0f, 1e-3f);
    EXPECT_NEAR(world.ColliderPose(child).position.x, 1.0f, 1e-3f);
    EXPECT_NEAR(world.ColliderPose(child).position.y, 2.0f, 1e-3f);
    EXPECT_TRUE(world.Raycast({1, 2, 0}, {0, 0, 1}).has_value());

    // No step is taken before the ray, so the attached collider has to move together with the
    // teleport itself.
    world.SetBodyPose(body, At({-30, 0, 5}));
    hit = world.Raycast({-30, 2, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, child);
    EXPECT_NEAR(world.Velocity(body).x, 1.0f, 1e-4f);  // a teleport keeps the velocity

    world.DestroyBody(body);  // the collider stays, static, where it was
    EXPECT_FALSE(world.BodyOf(child));
    EXPECT_TRUE(world.Raycast({-30, 2, 0}, {0, 0, 1}).has_value());
}

TEST_F(Physics, FallingBoxEntersGroundOnceAndAHandlerMayDestroyIt) {
    // One unit thick with its centre at -0.5, so its top is at y = 0 and the box, whose lower face
    // starts at 2.5, has 2.5 m to fall.
    ColliderId ground = Box({0, -0.5f, 0}, {50, 1, 50}, "Ground");
    ColliderId boxCollider;
    BodyId box = DynamicBox({0, 3, 0}, "Default", &boxCollider);
    uint64_t boxUser = world.GetCollider(boxCollider)->user;
    uint64_t groundUser = world.GetCollider(ground)->user;

    std::vector<std::pair<uint64_t, ContactPhase>> received;  // (receiving collider, phase)
    glm::vec3 normalSeenByBox(0);
    float speedInHandler = -1;
    int step = 0;
    // Stops at the first step that delivers something. The cap of 200 steps, 4 s, keeps a missing
    // contact from looping forever; the size check after the loop then fails.
    for (; step < 200 && received.empty(); ++step) {
        world.Step(kDt);
        world.DeliverContacts([&](const ContactEvent& e) {
            // The component layer's dispatch: each side gets its own view.
            for (const ContactEvent& view : {e, e.Swapped()}) {
                received.push_back({view.user, view.phase});
                if (view.user == boxUser) {
                    // An ASSERT inside a lambda returns from the lambda only, so the test goes on.
                    // It guards the read of the first contact point on the next line.
                    ASSERT_GT(view.pointCount, 0);
                    normalSeenByBox = view.points[0].normal;
                    EXPECT_EQ(Layers::LayerToName(view.otherLayer), "Ground");
                    EXPECT_EQ(view.otherUser, groundUser);
                    EXPECT_EQ(view.body, box);
                    speedInHandler = glm::length(world.Velocity(view.body));
                }
            }
        });
    }
    // One event, seen from both sides, gives two records with different receivers. A second event
    // in the same step would give four.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].second, ContactPhase::Enter);
    EXPECT_EQ(received[1].second, ContactPhase::Enter);
    EXPECT_NE(received[0].first, received[1].first);
    EXPECT_NEAR(normalSeenByBox.y, 1.0f, 1e-3f);  // out of the ground, towards the box
    // A free fall of 2.5 m under 9.81 m/s² ends at about 7 m/s, so a clearly lower speed shows
    // that the handler sees the velocity after the solver has run.
    EXPECT_LT(speedInHandler, 7.0f);              // post-step: the landing has slowed it

    // Resting: the pair stays, no second enter.
    int enters = 0, stays = 0;
    for (int i = 0; i < 20; ++i) {
        world.Step(kDt);
        for (const ContactEvent& e : world.Contacts()) {
            enters += e.phase == ContactPhase::Enter;
            stays += e.phase == ContactPhase::Stay;
        }
        world.DeliverContacts({});
    }
    EXPECT_EQ(enters, 0);
    // One stay for every one of the 20 steps: a resting pair neither drops out nor is reported
    // twice.
    EXPECT_EQ(stays, 20);

    // A handler that destroys the box (collider and body) while events are delivered.
    world.Step(kDt);
    int delivered = 0;
    world.DeliverContacts([&](const ContactEvent& e) {
        ++delivered;
        // The box is destroyed in the middle of delivery, while e is still read two lines further
        // down, so the event must not depend on the collider's existence. The last call picks
        // whichever side is not the ground, that is, the id just destroyed.
        world.DestroyCollider(boxCollider);
        world.DestroyBody(box);
        world.DestroyCollider(e.collider == ground ? e.otherCollider : e.collider);  // stale: harmless
    });
    EXPECT_EQ(delivered, 1);
    EXPECT_FALSE(world.IsValid(box));
    for (int i = 0; i < 5; ++i) {
        world.Step(kDt);
        EXPECT_TRUE(world.Contacts().empty());  // no exit towards a destroyed collider
    }
    EXPECT_EQ(world.BodyCount(), 0u);
    // Only the ground is left.
    EXPECT_EQ(world.ColliderCount(), 1u);
}

TEST_F(Physics, TriggerOverlapsRaiseEnterAndExitWithoutPushing) {
    ColliderDesc zone;
    zone.trigger = true;
    // The zone spans y from -0.5 to 0.5, so the unit box overlaps it while its centre is between 1
    // and -1. Falling 0.1 per step from 3, it gets there after about 20 steps, leaves after about
    // 40 and ends near -7.
    zone.size = {4, 1, 4};
    ColliderId trigger = world.CreateCollider(zone, At({0, 0, 0}));
    BodyDesc desc;
    desc.useGravity = false;
    BodyId body = world.CreateBody(desc, At({0, 3, 0}));
    Box({0, 3, 0}, glm::vec3(1.0f), "Default", body);
    world.SetVelocity(body, {0, -5, 0});

    std::vector<ContactPhase> phases;
    for (int i = 0; i < 100; ++i) {
        world.Step(kDt);
        // The events are read directly without DeliverContacts; each step replaces the list, so an
        // event is counted once.
        for (const ContactEvent& e : world.Contacts()) {
            EXPECT_TRUE(e.trigger);
            EXPECT_EQ(e.collider, trigger);
            // Stays are dropped because their number depends on the exact step of entry; what
            // matters is one enter followed by one exit.
            if (e.phase != ContactPhase::Stay) phases.push_back(e.phase);
        }
    }
    EXPECT_EQ(phases, (std::vector<ContactPhase>{ContactPhase::Enter, ContactPhase::Exit}));
    EXPECT_NEAR(world.Velocity(body).y, -5.0f, 1e-4f);  // passed straight through
}

TEST_F(Physics, ExplosionPushesBodiesInsideItsRadiusWithLinearFalloff) {
    // With gravity off, the velocities come from the explosions alone.
    world.SetGravity({0, 0, 0});
    const glm::vec3 centre(0, 0, 0);
    const float radius = 10, force = 8;
    // Distance is measured to the body's position, not to the box's surface: 8 * (1 - 5/10) = 4,
    // whereas the face at 4.5 would give 4.4.
    BodyId half = DynamicBox({5, 0, 0});         // d = 5: 1 - 5/10
    BodyId quarter = DynamicBox({0, 0, -7.5f});  // d = 7.5
    BodyId outside = DynamicBox({0, 10.5f, 0});
    for (BodyId b : {half, quarter, outside}) {
        world.AddExplosionForce(b, force, centre, radius, 0, ForceMode::VelocityChange);
    }
    // Read without a step, so a velocity change takes effect at once. The other body gets 8 * (1 -
    // 0.75) = 2, pushed away from the centre along -z.
    EXPECT_NEAR(world.Velocity(half).x, 4.0f, 1e-4f);
    EXPECT_NEAR(world.Velocity(quarter).z, -2.0f, 1e-4f);
    EXPECT_EQ(world.Velocity(outside), glm::vec3(0.0f));

    // Upward modifier: the push comes from below the centre; impulse mode divides by the mass.
    BodyDesc heavy;
    heavy.mass = 2;
    BodyId lifted = world.CreateBody(heavy, At({4, 0, 0}));
    world.AddExplosionForce(lifted, force, centre, radius, 3, ForceMode::Impulse);
    glm::vec3 v = world.Velocity(lifted);
    // The falloff uses the real distance of 4, not the one from the lowered centre: 8 * 0.6 / 2 =
    // 2.4. Only the direction changes: from (0, -3, 0) to (4, 0, 0) it is (4, 3) / 5, giving a
    // velocity of (1.92, 1.44).
    EXPECT_NEAR(glm::length(v), force * (1 - 4 / radius) / 2, 1e-4f);
    EXPECT_NEAR(v.y / v.x, 3.0f / 4.0f, 1e-4f);

    // No radius: full force whatever the distance.
    BodyId farAway = DynamicBox({100, 0, 0});
    world.AddExplosionForce(farAway, force, centre, 0, 0, ForceMode::VelocityChange);
    EXPECT_NEAR(world.Velocity(farAway).x, force, 1e-4f);
}

TEST_F(Physics, ForceModesAndConstraints) {
    world.SetGravity({0, 0, 0});
    BodyDesc desc;
    desc.mass = 2;
    struct Case {
        ForceMode mode;
        // With mass 2 and a step of 0.02 s the four modes give 0.1, 0.2, 5 and 10: Force and
        // Acceleration scale with the step length, Force and Impulse divide by the mass.
        float expectedVx;  // after one step of kDt with a force of 10 along x
    };
    for (Case c : {Case{ForceMode::Force, 10 / 2.0f * kDt}, Case{ForceMode::Acceleration, 10 * kDt},
                   Case{ForceMode::Impulse, 10 / 2.0f}, Case{ForceMode::VelocityChange, 10}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        BodyId b = world.CreateBody(desc, At({0, 0, 0}));
        world.AddForce(b, {10, 0, 0}, c.mode);
        world.Step(kDt);
        EXPECT_NEAR(world.Velocity(b).x, c.expectedVx, 1e-4f);
        // Each mode gets a fresh body at rest, so no velocity carries over from the one before.
        world.DestroyBody(b);
    }

    // Own axes: a body turned 90 degrees about y pushes its own +z along world +x.
    PhysicsPose turned = At({0, 0, 0});
    // Turning by 90 degrees about y takes +z to +x, so the push of 4 along the body's own z must
    // show up in world x.
    turned.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    BodyId b = world.CreateBody(desc, turned);
    world.AddRelativeForce(b, {0, 0, 4}, ForceMode::VelocityChange);
    EXPECT_NEAR(world.Velocity(b).x, 4.0f, 1e-4f);
    EXPECT_NEAR(world.Velocity(b).z, 0.0f, 1e-4f);

    // Frozen axes do not move; spin is clamped to the maximum every step.
    world.SetVelocity(b, {0, 0, 0});
    world.SetConstraints(b, kFreezePositionX | kFreezeRotationZ);
    world.AddForce(b, {3, 3, 0}, ForceMode::VelocityChange);
    world.SetMaxAngularVelocity(b, 2);
    // Both spin axes get 50, but z is frozen, so what is left is y, cut from 50 to the maximum of
    // 2. The length check holds only if both rules are applied.
    world.AddTorque(b, {0, 50, 50}, ForceMode::VelocityChange);
    world.Step(kDt);
    EXPECT_NEAR(world.Velocity(b).x, 0.0f, 1e-5f);
    EXPECT_NEAR(world.Velocity(b).y, 3.0f, 1e-4f);
    EXPECT_NEAR(world.AngularVelocity(b).z, 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(world.AngularVelocity(b)), 2.0f, 1e-4f);

    // Kinematic bodies ignore forces; gravity off means no fall.
    world.SetGravity({0, -10, 0});
    world.SetConstraints(b, kFreezeNone);
    world.SetVelocity(b, {0, 0, 0});
    world.SetKinematic(b, true);
    float heldAt = world.BodyPose(b).position.y;
    world.AddForce(b, {0, 100, 0}, ForceMode::VelocityChange);
    world.Step(kDt);
    // Compared exactly: neither the force nor gravity may move a kinematic body even slightly.
    EXPECT_EQ(world.BodyPose(b).position.y, heldAt);
    world.SetKinematic(b, false);
    world.SetUseGravity(b, false);
    world.Step(kDt);
    // Also shows that the 100 applied while kinematic was discarded, not stored until the body
    // became dynamic again.
    EXPECT_EQ(world.Velocity(b).y, 0.0f);
    world.SetUseGravity(b, true);
    world.Step(kDt);
    EXPECT_NEAR(world.Velocity(b).y, -10 * kDt, 1e-4f);
}

TEST_F(Physics, LayerMatrixFiltersContactsAndMasksFilterQueries) {
    world.SetGravity({0, 0, 0});
    // Overlapping pairs of dynamic boxes: Arrow-Arrow is an ignored pair, Arrow-Default is not.
    auto touches = [&](std::string_view a, std::string_view b, float x) {
        ColliderId ca, cb;
        DynamicBox({x, 0, 0}, a, &ca);
        DynamicBox({x + 0.5f, 0, 0}, b, &cb);
        world.Step(kDt);
        for (const ContactEvent& e : world.Contacts()) {
            if ((e.collider == ca && e.otherCollider == cb) || (e.collider == cb && e.otherCollider == ca))
                return true;
        }
        return false;
    };
    EXPECT_FALSE(touches("Arrow", "Arrow", 0));
    EXPECT_TRUE(touches("Arrow", "Default", 20));
    EXPECT_FALSE(touches("UI", "Ground", 40));

    // A matrix set later applies to pairs already touching: they end.
    ColliderId ca, cb;
    DynamicBox({60, 0, 0}, "Default", &ca);
    DynamicBox({60.5f, 0, 0}, "Default", &cb);
    auto phaseOfPair = [&]() -> std::optional<ContactPhase> {
        for (const ContactEvent& e : world.Contacts()) {
            // Accepts only ca as the first side, the one created first; a reversed pair would
            // count as no event.
            if (e.collider == ca && e.otherCollider == cb) return e.phase;
        }
        return std::nullopt;
    };
    world.Step(kDt);
    EXPECT_EQ(phaseOfPair(), ContactPhase::Enter);
    // Switches off Default against Default while the boxes still overlap. The following step must
    // report an exit, and the one after that nothing, so an exit is given once.
    Layers::SetCollides(0, 0, false);  // the next step reads the table again
    world.Step(kDt);
    EXPECT_EQ(phaseOfPair(), ContactPhase::Exit);
    world.Step(kDt);
    EXPECT_EQ(phaseOfPair(), std::nullopt);
    // Layers is static, so the change reaches beyond this world and has to be undone.
    Layers::SetCollides(0, 0, true);

    // Queries: the default mask skips "Ignore Raycast"; an explicit mask selects layers.
    ColliderId ignored = Box({100, 0, 5}, glm::vec3(1.0f), "Ignore Raycast");
    ColliderId wall = Box({100, 0, 8}, glm::vec3(1.0f), "Wall");
    EXPECT_EQ(world.Raycast({100, 0, 0}, {0, 0, 1})->collider, wall);
    // The ignored box is the nearer one, with its face at 4.5 against 7.5 for the wall, so it is
    // found as soon as the mask includes its layer.
    EXPECT_EQ(world.Raycast({100, 0, 0}, {0, 0, 1}, 50, 0xFFFFFFFFu)->collider, ignored);
    EXPECT_FALSE(world.Raycast({100, 0, 0}, {0, 0, 1}, 50, Layers::GetMask({"Ground"})).has_value());
    // Every bit is set except that of layer 2, the one rays ignore.
    EXPECT_EQ(world.DefaultQueryMask(), ~(1u << 2));
}

TEST_F(Physics, ContactsNameTheTouchingColliderOfABodyAndFilterItsLayer) {
    world.SetGravity({0, 0, 0});
    BodyDesc desc;
    BodyId body = world.CreateBody(desc, At({0, 0, 0}));
    // The two children of one body are on different layers, each overlapped by an Arrow box. If
    // filtering went by body instead of by collider, both pairs would be kept or both dropped;
    // here exactly one must remain.
    ColliderId arrowChild = Box({0, 0, 0}, glm::vec3(1.0f), "Arrow", body);
    ColliderId defaultChild = Box({5, 0, 0}, glm::vec3(1.0f), "Default", body);
    ColliderId nearArrow, nearDefault;
    DynamicBox({0.5f, 0, 0}, "Arrow", &nearArrow);    // overlaps the Arrow child: ignored pair
    DynamicBox({5.5f, 0, 0}, "Arrow", &nearDefault);  // overlaps the Default child
    world.Step(kDt);
    std::vector<std::pair<ColliderId, ColliderId>> pairs;
    for (const ContactEvent& e : world.Contacts()) {
        pairs.push_back({e.collider, e.otherCollider});
        EXPECT_EQ(e.body, body);
    }
    EXPECT_EQ(pairs, (std::vector<std::pair<ColliderId, ColliderId>>{{defaultChild, nearDefault}}));
    (void)arrowChild;
    (void)nearArrow;
}

TEST_F(Physics, BadDescriptionsAreRefusedWithOneLine) {
    ColliderDesc badLayer;
    // Layers run from 0 to 31, so 32 is the first value out of range.
    badLayer.layer = 32;
    EXPECT_FALSE(world.CreateCollider(badLayer, At({0, 0, 0})));
    ColliderDesc noMesh;
    noMesh.shape = ColliderShape::Mesh;
    EXPECT_FALSE(world.CreateCollider(noMesh, At({0, 0, 0})));
    BodyDesc massless;
    massless.mass = 0;
    EXPECT_FALSE(world.CreateBody(massless, At({0, 0, 0})));
    // One error line per refusal, and a refused description must leave nothing behind in the
    // world.
    EXPECT_EQ(CountLog("Physics:", LogLevel::Error), 3);
    EXPECT_EQ(world.ColliderCount(), 0u);
}

TEST_F(Physics, NonConvexMeshIsHitOnlyOnItsFrontFaces) {
    // One square facing -z (clockwise seen from -z in left-handed axes).
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    // Two triangles sharing the diagonal from corner 0 to corner 2, both wound the same way so
    // that they face the same side.
    mesh->indices = {0, 1, 2, 0, 2, 3};
    ColliderDesc desc;
    desc.shape = ColliderShape::Mesh;
    desc.mesh = mesh;
    ColliderId quad = world.CreateCollider(desc, At({0, 0, 5}));
    auto hit = world.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, quad);
    EXPECT_NEAR(hit->distance, 5.0f, 1e-4f);
    // Cast from behind, the ray meets the back of the square and passes through.
    EXPECT_FALSE(world.Raycast({0, 0, 10}, {0, 0, -1}).has_value());
    // A capsule sweeps both ways.
    std::vector<RaycastHit> hits;
    // The same approach from behind, but as a sweep: the leading tip starts at z = 8.8 and reaches
    // the square at z = 5 within the limit of 10.
    EXPECT_EQ(CapsuleAll({0, 0, 10}, {0, 0, 9}, 0.2f, {0, 0, -1}, 10, hits), 1);
}

// The world's table is the project's one (km::Layers): the document's values and refusals.
class ProjectLayers : public test::EngineTest {};

TEST_F(ProjectLayers, ReadsTheProjectDocumentAndRefusesBadOnes) {
    ASSERT_TRUE(Layers::Load(std::filesystem::path(KM_SOURCE_DIR) / "content" / "layers.json"));
    EXPECT_EQ(Layers::NameToLayer("Ground"), 8);
    EXPECT_EQ(Layers::LayerToName(11), "Arrow");
    EXPECT_EQ(Layers::IgnoreRaycastLayer(), 2);
    EXPECT_FALSE(Layers::Collides(11, 11));
    EXPECT_FALSE(Layers::Collides(14, 11));
    EXPECT_TRUE(Layers::Collides(11, 8));
    EXPECT_TRUE(Layers::IsTag("BarrelChunk"));
    // An empty name finds no layer, and -1 is the answer for that.
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    PhysicsWorld world;
    EXPECT_EQ(world.DefaultQueryMask(), ~(1u << 2));

    // In turn: text that does not parse, numbers where names belong, a name past the last layer
    // slot, and an ignored pair that refers to an undeclared layer.
    const char* bad[] = {
        "not json",
        R"({"layers": [1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32]})",
        R"({"layers": ["Default", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "x"]})",
        R"({"layers": ["Default"], "collision": {"ignore": [["Default", "Nope"]]}})",
    };
    for (const char* text : bad)
        EXPECT_FALSE(Layers::LoadFromText(text)) << text;
    EXPECT_FALSE(Layers::Load("/nonexistent/layers.json"));
    // Four bad texts and one path that does not exist, with one error line each.
    EXPECT_EQ(CountLog("Layers:", LogLevel::Error), 5);
    // The last bad text parses and names only Default, so a loader that filled the table before
    // checking everything would have lost Arrow by now.
    EXPECT_EQ(Layers::NameToLayer("Arrow"), 11);  // a refused document keeps the table
}

}  // namespace
}  // namespace km
