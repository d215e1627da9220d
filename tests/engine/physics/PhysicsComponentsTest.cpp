// Colliders and rigid bodies as components on objects: placement from transforms, activation,
// body ownership, the stepped simulation in the frame loop, contact hooks and pointer picks.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneWorld.h"
#include "engine/time/Time.h"
#include "support/EngineTest.h"

namespace km {
namespace {

// Records the contact and pointer hooks its object receives.
class ContactLog : public Component {
public:
    // A copy of what one hook was told. It holds handles instead of pointers, so an entry can
    // outlive the objects it names; the defaults, such as layer -1, stay when the contact had no
    // details.
    struct Entry {
        std::string what;
        Handle<GameObject> other;
        int otherLayer = -1;
        int points = 0;
        glm::vec3 normal{0.0f};
        bool hasDetails = false;
        Handle<Rigidbody> otherBody;
        float ownSpeed = 0;
        glm::vec3 impact{0.0f};
        glm::vec3 otherImpact{0.0f};
    };
    std::vector<Entry> entries;
    // Optional extra action. It runs after the entry has been stored, so the record is complete
    // even when the action destroys one of the objects.
    std::function<void(const ContactInfo&)> onEnter;
    int pointerDowns = 0;

    void OnContactEnter(const ContactInfo& i) override {
        Note("enter", i);
        if (onEnter) onEnter(i);
    }
    void OnContactExit(const ContactInfo& i) override { Note("exit", i); }
    void OnTriggerEnter(const ContactInfo& i) override { Note("trigger-enter", i); }
    void OnTriggerExit(const ContactInfo& i) override { Note("trigger-exit", i); }
    void OnPointerDown(const PointerEvent&) override { ++pointerDowns; }

    // Compares whole words: "enter" does not count "trigger-enter", which lets the trigger test
    // prove that no ordinary contact was raised.
    int Count(std::string_view what) const {
        int n = 0;
        for (const auto& e : entries)
            n += e.what == what ? 1 : 0;
        return n;
    }

private:
    // Everything is copied at once, because the collision details can be looked up only while the
    // hook is running.
    void Note(const char* what, const ContactInfo& i) {
        Entry e;
        e.what = what;
        e.other = i.otherObject;
        e.normal = i.normal;
        if (const Collision* c = Physics::Details(i)) {
            e.hasDetails = true;
            e.otherLayer = c->otherLayer;
            e.points = c->contactCount;
            e.otherBody = c->otherRigidbody;
            // Read from the body itself, so this is the speed the step left it with. The impact
            // fields beside it hold the velocities from before the contact was solved.
            if (Rigidbody* own = c->rigidbody.Get()) e.ownSpeed = glm::length(own->GetVelocity());
            e.impact = c->impactVelocity;
            e.otherImpact = c->otherImpactVelocity;
        }
        entries.push_back(e);
    }
};

class PhysicsObjects : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Loaded before any object is made, since BoxObject looks up its layers by name.
        ASSERT_TRUE(Layers::Load(std::filesystem::path(KM_SOURCE_DIR) / "content" / "layers.json"));
        Time::SetFixedDeltaTime(0.02);
    }

    // Frame time and fixed step are both 0.02 s, so n frames give n physics steps at time scale 1:
    // 10 frames are 0.2 s.
    static void Frames(int n) { FrameLoop::Step(n, 0.02); }

    // The position is the centre of the box. A unit box at z = 5 therefore has its near face at
    // 4.5, the distance a ray from the origin reports.
    static GameObject* BoxObject(const char* name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f),
                                 const char* layer = "Default") {
        GameObject* obj = GameObject::Create(name);
        obj->SetLayer(Layers::NameToLayer(layer));
        obj->GetTransform().SetPosition(position);
        obj->AddComponent<BoxCollider>()->SetSize(size);
        return obj;
    }

    // The object of the nearest hit along +z from `origin` (default mask), null for none.
    static GameObject* HitAlongZ(glm::vec3 origin, float* distance = nullptr) {
        PhysicsHit hit;
        if (!Physics::Raycast(origin, {0, 0, 1}, hit)) return nullptr;
        if (distance) *distance = hit.distance;
        // A hit whose collider has gone reads as null here, the same as a miss.
        return hit.GetCollider() ? hit.GetCollider()->GetGameObject() : nullptr;
    }
};

TEST_F(PhysicsObjects, CollidersFollowTheirTransformsBeforeEveryQuery) {
    GameObject* box = BoxObject("box", {0, 0, 5});
    EXPECT_EQ(HitAlongZ({0, 0, 0}), box);

    // Moved with no step in between: the next query sees the new place.
    box->GetTransform().SetPosition({10, 0, 5});
    EXPECT_EQ(HitAlongZ({0, 0, 0}), nullptr);
    EXPECT_EQ(HitAlongZ({10, 0, 0}), box);

    // Moved between steps, and through its parent.
    Frames(1);
    GameObject* parent = GameObject::Create("parent");
    // Parenting keeps the world position (10, 0, 5). Moving the parent up by 20 then carries the
    // box to (10, 20, 5), where the next rays look for it.
    box->GetTransform().SetParent(&parent->GetTransform());
    parent->GetTransform().SetPosition({0, 20, 0});
    Frames(1);
    EXPECT_EQ(HitAlongZ({10, 0, 0}), nullptr);
    float distance = 0;
    EXPECT_EQ(HitAlongZ({10, 20, 0}, &distance), box);
    EXPECT_NEAR(distance, 4.5f, 1e-4f);

    // Layer and tag come from the object, a layer change included.
    box->SetLayer(Layers::NameToLayer("Ignore Raycast"));
    EXPECT_EQ(HitAlongZ({10, 20, 0}), nullptr);
    PhysicsHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 20, 0}, {0, 0, 1}, hit, Physics::kUnlimited, 0xFFFFFFFFu));
    EXPECT_EQ(hit.GetTransform(), &box->GetTransform());
}

TEST_F(PhysicsObjects, ComponentsFreedWithoutTheirHooksAreDroppedFromTheBridge) {
    GameObject* body = BoxObject("body", {0, 0, 5});
    body->AddComponent<Rigidbody>();
    BoxObject("wall", {3, 0, 5});
    // The frames let the body and the wall reach the physics world first, so that the reset has
    // something to leave behind.
    Frames(2);
    // The scene's own reset frees the objects without OnDisable/OnDestroy: the bridge keeps
    // stale entries, which the next sync and write-back must drop, never follow.
    SceneWorld::Reset();
    GameObject* box = BoxObject("box", {0, 0, 8});
    box->AddComponent<Rigidbody>()->SetKinematic(true);
    Frames(2);
    EXPECT_EQ(HitAlongZ({0, 0, 0}), box);
    // The box is kinematic, so it follows its transform. Finding it at the new place shows that
    // syncing still works once the stale entries are dropped.
    box->GetTransform().SetPosition({6, 0, 8});
    Frames(1);
    EXPECT_EQ(HitAlongZ({6, 0, 0}), box);
    EXPECT_EQ(HitAlongZ({3, 0, 0}), nullptr);  // the freed wall's world object answers to nobody
}

TEST_F(PhysicsObjects, WorldScaleSizesTheShapesAndItsChangesApply) {
    struct Case {
        const char* name;
        glm::vec3 parentScale, ownScale, center;
        float expected;  // distance of the first hit of a ray from z = -10 along +z
    };
    // Expected distance is 10 plus the scaled centre minus the scaled half size along z. Own scale
    // 2 gives 10 - 1 = 9, parent scale 4 gives 10 - 2 = 8, and centre 1 at scale 2 gives 10 + 2 -
    // 1 = 11.
    const Case cases[] = {
        {"unscaled", {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, 9.5f},
        {"own scale", {1, 1, 1}, {2, 2, 2}, {0, 0, 0}, 9.0f},
        {"parent scale on z", {1, 1, 4}, {1, 1, 1}, {0, 0, 0}, 8.0f},
        {"centre scaled too", {1, 1, 1}, {2, 2, 2}, {0, 0, 1}, 11.0f},
    };
    // Objects from earlier cases are left in the scene, so each case moves 10 units along x to
    // keep its ray clear of them.
    float x = 0;
    for (const Case& c : cases) {
        GameObject* parent = GameObject::Create("parent");
        parent->GetTransform().SetPosition({x, 0, 0});
        parent->GetTransform().SetLocalScale(c.parentScale);
        GameObject* child = GameObject::Create(c.name);
        // With false the child keeps its local pose instead of its world pose, so it lands on the
        // parent at the case's x.
        child->GetTransform().SetParent(&parent->GetTransform(), false);
        child->GetTransform().SetLocalScale(c.ownScale);
        child->AddComponent<BoxCollider>()->SetCenter(c.center);
        float distance = 0;
        EXPECT_EQ(HitAlongZ({x, 0, -10}, &distance), child) << c.name;
        EXPECT_NEAR(distance, c.expected, 1e-3f) << c.name;
        x += 10;
    }

    // A sphere's radius takes the largest axis; a later scale change rebuilds the shape.
    GameObject* ball = GameObject::Create("ball");
    ball->GetTransform().SetPosition({100, 0, 0});
    ball->GetTransform().SetLocalScale({1, 3, 1});
    ball->AddComponent<SphereCollider>()->SetRadius(1.0f);
    float distance = 0;
    EXPECT_EQ(HitAlongZ({100, 0, -10}, &distance), ball);
    // Scale (1, 3, 1) makes the radius 3 in all directions, so the ray along z meets the ball at
    // 10 - 3 = 7 although z itself is unscaled. Back at scale 1 it is 10 - 1 = 9.
    EXPECT_NEAR(distance, 7.0f, 1e-3f);
    ball->GetTransform().SetLocalScale({1, 1, 1});
    EXPECT_EQ(HitAlongZ({100, 0, -10}, &distance), ball);
    EXPECT_NEAR(distance, 9.0f, 1e-3f);
}

TEST_F(PhysicsObjects, SwitchedOffCollidersAreNeverHit) {
    GameObject* box = BoxObject("box", {0, 0, 5});
    auto* collider = box->GetComponent<BoxCollider>();
    struct Step {
        const char* what;
        std::function<void()> act;
        bool hit;
    };
    GameObject* parent = GameObject::Create("parent");
    // The steps build on each other: each switch-off is undone by the next row, and the box stays
    // a child of the parent from the fifth row on. Destruction must come last.
    const Step steps[] = {
        {"component off", [&] { collider->SetEnabled(false); }, false},
        {"component on", [&] { collider->SetEnabled(true); }, true},
        {"object inactive", [&] { box->SetActive(false); }, false},
        {"object active", [&] { box->SetActive(true); }, true},
        {"parent inactive",
         [&] {
             box->GetTransform().SetParent(&parent->GetTransform());
             parent->SetActive(false);
         },
         false},
        {"parent active", [&] { parent->SetActive(true); }, true},
        {"destroyed (before the flush)", [&] { GameObject::Destroy(box); }, false},
    };
    for (const Step& s : steps) {
        // No frame runs between the change and the queries, so a switch has to take effect at
        // once. The single ray and the all-hits ray are both asked, as they must agree.
        s.act();
        EXPECT_EQ(HitAlongZ({0, 0, 0}) != nullptr, s.hit) << s.what;
        std::array<PhysicsHit, 4> hits{};
        EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, hits), s.hit ? 1 : 0) << s.what;
    }
    // The destroyed collider was already hidden from queries; this frame lets the flush remove it
    // from the world, which the count confirms.
    Frames(1);
    EXPECT_EQ(PhysicsWorld::Instance().ColliderCount(), 0u);

    // An object made inactive never enters the world until it is activated.
    GameObject* hidden = GameObject::Create("hidden");
    // Switched off before the collider is added, so the component has no active moment in which it
    // could enter the world.
    hidden->SetActive(false);
    hidden->GetTransform().SetPosition({0, 0, 5});
    hidden->AddComponent<BoxCollider>();
    EXPECT_EQ(HitAlongZ({0, 0, 0}), nullptr);
    hidden->SetActive(true);
    EXPECT_EQ(HitAlongZ({0, 0, 0}), hidden);
}

TEST_F(PhysicsObjects, AllHitsQueriesReportComponentsAndSkipDestroyedOnes) {
    GameObject* a = BoxObject("a", {0, 0, 5});
    GameObject* b = BoxObject("b", {0, 0, 10});
    GameObject* c = BoxObject("c", {0, 0, 15});
    GameObject* trigger = BoxObject("trigger", {0, 0, 20});
    trigger->GetComponent<BoxCollider>()->SetTrigger(true);

    // Room for two while four boxes lie on the ray: the nearest two come back in order of
    // distance, and the count is limited to the room given.
    std::array<PhysicsHit, 2> two{};
    ASSERT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::kUnlimited, two), 2);
    EXPECT_EQ(two[0].GetCollider()->GetGameObject(), a);
    EXPECT_EQ(two[1].GetCollider()->GetGameObject(), b);
    // A destroyed collider gives its slot to the next one.
    GameObject::Destroy(a);
    ASSERT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::kUnlimited, two), 2);
    EXPECT_EQ(two[0].GetCollider()->GetGameObject(), b);
    EXPECT_EQ(two[1].GetCollider()->GetGameObject(), c);

    std::array<PhysicsHit, 8> all{};
    // The first box is destroyed but not yet flushed, leaving two solid boxes and the trigger.
    // Without triggers it is two.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::kUnlimited, all), 3);
    // The setting is global, so the old value is kept and put back for whatever runs next.
    bool saved = Physics::QueriesHitTriggers();
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::kUnlimited, all), 2);
    EXPECT_EQ(Physics::CapsuleCastAll({0, 0, 0}, {0, 1, 0}, 0.2f, {0, 0, 1}, 30, all), 2);
    Physics::SetQueriesHitTriggers(saved);
    // A capsule of radius 0.2 swept 30 units also reaches the trigger at z = 20. It is the
    // farthest of the three and so takes the last place.
    EXPECT_EQ(Physics::CapsuleCastAll({0, 0, 0}, {0, 1, 0}, 0.2f, {0, 0, 1}, 30, all), 3);
    EXPECT_EQ(all[2].GetCollider()->GetGameObject(), trigger);
}

TEST_F(PhysicsObjects, DynamicBoxLandsOnGroundAndRaisesOneEnterOnBothObjects) {
    // Centre -0.5 with height 1 puts the top of the ground at y = 0, so a unit box at rest has its
    // centre at 0.5.
    GameObject* ground = BoxObject("ground", {0, -0.5f, 0}, {20, 1, 20}, "Ground");
    auto* groundLog = ground->AddComponent<ContactLog>();
    GameObject* box = BoxObject("box", {0, 1, 0});
    auto* body = box->AddComponent<Rigidbody>();
    auto* boxLog = box->AddComponent<ContactLog>();

    // The box falls half a unit in about 0.32 s, some 16 frames. The remaining frames let it rest
    // there, and resting contact must not raise further enters or an exit.
    Frames(60);
    EXPECT_EQ(boxLog->Count("enter"), 1);
    EXPECT_EQ(groundLog->Count("enter"), 1);
    EXPECT_EQ(boxLog->Count("exit"), 0);
    ASSERT_FALSE(boxLog->entries.empty());
    const auto& e = boxLog->entries[0];
    EXPECT_EQ(e.other.Get(), ground);
    EXPECT_TRUE(e.hasDetails);
    EXPECT_EQ(e.otherLayer, Layers::NameToLayer("Ground"));
    EXPECT_GE(e.points, 1);
    EXPECT_NEAR(e.normal.y, 1.0f, 1e-3f);  // from the ground towards the box
    // Both sides hear of the same contact, each from its own view: the other body is the box's,
    // and the normal points the opposite way.
    EXPECT_EQ(groundLog->entries[0].otherBody.Get(), body);
    EXPECT_NEAR(groundLog->entries[0].normal.y, -1.0f, 1e-3f);
    // The pose is written back: the box rests on the ground.
    EXPECT_NEAR(box->GetTransform().GetPosition().y, 0.5f, 0.02f);
    EXPECT_EQ(Physics::Details(ContactInfo{}), nullptr);  // only inside a hook
}

// The step that makes a contact also solves it: a body's velocity afterwards is what the landing
// left of it, so a contact carries the velocities both bodies came in with.
TEST_F(PhysicsObjects, AContactCarriesTheVelocitiesTheBodiesCameInWith) {
    GameObject* ground = BoxObject("ground", {0, -0.5f, 0}, {20, 1, 20}, "Ground");
    auto* groundLog = ground->AddComponent<ContactLog>();
    GameObject* box = BoxObject("box", {0, 3.5f, 0});  // falls 3: about 7.7 at the ground
    box->AddComponent<Rigidbody>();
    auto* boxLog = box->AddComponent<ContactLog>();

    // A fall of 3 units takes about 0.78 s, or 39 steps, so 60 frames include the landing.
    Frames(60);
    ASSERT_EQ(boxLog->Count("enter"), 1);
    ASSERT_EQ(groundLog->Count("enter"), 1);
    const auto& landing = boxLog->entries[0];
    // From v = sqrt(2gh): sqrt(2 * 9.81 * 3) is about 7.67, downwards. Each step changes the speed
    // by about 0.2, so the last step before contact can be off by that much, and 0.5 covers it.
    EXPECT_NEAR(landing.impact.y, -std::sqrt(2.0f * 9.81f * 3.0f), 0.5f);
    EXPECT_NEAR(landing.impact.x, 0.0f, 1e-3f);
    EXPECT_LT(landing.ownSpeed, 0.5f * glm::length(landing.impact)) << "the step stopped most of it";
    EXPECT_EQ(landing.otherImpact, glm::vec3(0.0f)) << "static ground";
    const auto& seen = groundLog->entries[0];
    // The ground's entry holds the same pair of velocities with the sides swapped, so the values
    // match exactly and no tolerance is needed.
    EXPECT_EQ(seen.otherImpact, landing.impact);
    EXPECT_EQ(seen.impact, glm::vec3(0.0f));
}

TEST_F(PhysicsObjects, AContactHandlerMayDestroyEitherObject) {
    enum class Who { BoxDestroysItself, BoxDestroysGround, GroundDestroysBox };
    for (Who who : {Who::BoxDestroysItself, Who::BoxDestroysGround, Who::GroundDestroysBox}) {
        GameObject* ground = BoxObject("ground", {0, -0.5f, 0}, {20, 1, 20}, "Ground");
        auto* groundLog = ground->AddComponent<ContactLog>();
        GameObject* box = BoxObject("box", {0, 1, 0});
        box->AddComponent<Rigidbody>();
        auto* boxLog = box->AddComponent<ContactLog>();
        // Taken while both objects exist. Once one is destroyed its raw pointer must not be used,
        // but its handle simply gives null.
        Handle<GameObject> hb = box->GetHandle(), hg = ground->GetHandle();
        int boxEnters = 0, groundEnters = 0;
        // Builds a hook that counts its calls and destroys the victim if it still exists; with an
        // empty handle it only counts. The counter is held by reference, so it must stay alive for
        // as long as contacts can be delivered.
        auto on = [](int& count, Handle<GameObject> victim) {
            return [&count, victim](const ContactInfo&) {
                ++count;
                if (GameObject* v = victim.Get()) GameObject::Destroy(v);
            };
        };
        boxLog->onEnter = on(boxEnters, who == Who::BoxDestroysItself   ? hb
                                        : who == Who::BoxDestroysGround ? hg
                                                                        : Handle<GameObject>());
        groundLog->onEnter = on(groundEnters, who == Who::GroundDestroysBox ? hb : Handle<GameObject>());
        Frames(60);
        // The ground's side is delivered first (it was made first): a handler there that
        // destroys the box leaves the box nothing to hear.
        EXPECT_EQ(groundEnters, 1);
        EXPECT_EQ(boxEnters, who == Who::GroundDestroysBox ? 0 : 1);
        // The box is gone in two of the three cases and the ground in the remaining one, so
        // exactly one object survives each round.
        EXPECT_EQ(hb.Get() == nullptr, who != Who::BoxDestroysGround);
        EXPECT_EQ(hg.Get() == nullptr, who == Who::BoxDestroysGround);
        // The survivor is destroyed and flushed, so the next round starts in an empty world. The
        // zero counts also show that destroying inside a hook leaves no collider or body behind.
        if (GameObject* g = hg.Get()) GameObject::Destroy(g);
        if (GameObject* b = hb.Get()) GameObject::Destroy(b);
        Frames(1);
        EXPECT_EQ(PhysicsWorld::Instance().ColliderCount(), 0u);
        EXPECT_EQ(PhysicsWorld::Instance().BodyCount(), 0u);
    }
}

TEST_F(PhysicsObjects, ColliderWithoutABodyBelongsToTheNearestAncestorBody) {
    GameObject* root = GameObject::Create("root");
    auto* outer = root->AddComponent<Rigidbody>();
    GameObject* mid = GameObject::Create("mid");
    // Builds a chain of root, mid and leaf with bodies on the first two. The leaf's collider has
    // to pick mid's body, the nearest going up, while a collider on the root uses the root's own.
    mid->GetTransform().SetParent(&root->GetTransform());
    auto* inner = mid->AddComponent<Rigidbody>();
    GameObject* leaf = BoxObject("leaf", {2, 0, 0});
    leaf->GetTransform().SetParent(&mid->GetTransform());
    auto* own = root->AddComponent<BoxCollider>();

    auto* leafCollider = leaf->GetComponent<BoxCollider>();
    EXPECT_EQ(leafCollider->GetAttachedRigidbody(), inner);
    EXPECT_EQ(own->GetAttachedRigidbody(), outer);

    // Without the nearer body the leaf belongs to the outer one; after re-parenting to the
    // scene root it is static.
    GameObject::Destroy(inner);
    // The frame removes the destroyed body. The explicit sync then settles ownership before it is
    // asked for, because the getter is called here with no query in front of it.
    Frames(1);
    Physics::SyncTransforms();
    EXPECT_EQ(leafCollider->GetAttachedRigidbody(), outer);
    PhysicsHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 0, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.GetCollider(), leafCollider);
    EXPECT_EQ(hit.rigidbody.Get(), outer);

    // The body falls and carries the child collider along; the transforms follow.
    Frames(10);
    float y = leaf->GetTransform().GetPosition().y;
    EXPECT_LT(y, -0.1f);
    // The collider and the root began at the same height, so equal heights after the fall show
    // that the leaf moved with the body as one piece.
    EXPECT_NEAR(root->GetTransform().GetPosition().y, y, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({2, y, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.GetCollider(), leafCollider);

    // Detaching keeps the leaf where it is in the world. From here on the root falls alone, and
    // the leaf must remain at the height y noted before.
    leaf->GetTransform().SetParent(nullptr);
    Physics::SyncTransforms();
    EXPECT_EQ(leafCollider->GetAttachedRigidbody(), nullptr);
    Frames(10);
    EXPECT_NEAR(leaf->GetTransform().GetPosition().y, y, 1e-5f);
    ASSERT_TRUE(Physics::Raycast({2, y, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.GetCollider(), leafCollider);
    EXPECT_EQ(hit.rigidbody.Get(), nullptr);
}

TEST_F(PhysicsObjects, TimeScaleZeroStopsTheStepAndTransformsTeleportBodies) {
    GameObject* box = BoxObject("box", {0, 10, 0});
    auto* body = box->AddComponent<Rigidbody>();
    // Frames still run at scale 0, but no physics step does, so height and velocity can be
    // compared exactly.
    Time::SetTimeScale(0);
    Frames(20);
    EXPECT_EQ(box->GetTransform().GetPosition().y, 10.0f);
    EXPECT_EQ(body->GetVelocity(), glm::vec3(0.0f));

    Time::SetTimeScale(1);
    Frames(10);  // 10 steps of 0.02 s
    // Ten steps of 0.02 s under gravity give 9.81 * 0.2 = 1.962 downwards.
    EXPECT_NEAR(body->GetVelocity().y, -9.81f * 0.2f, 1e-3f);
    EXPECT_LT(box->GetTransform().GetPosition().y, 10.0f);

    // Setting the transform teleports the body; its velocity is kept.
    box->GetTransform().SetPosition({5, 50, 0});
    Frames(1);
    glm::vec3 p = box->GetTransform().GetPosition();
    EXPECT_EQ(p.x, 5.0f);
    // The one step after the move carries the box by its kept speed, about 2.1 * 0.02 = 0.04. Had
    // the teleport reset the velocity, the check below, which expects 0.22 s of falling, would
    // fail.
    EXPECT_NEAR(p.y, 50.0f - 2.1f * 0.02f, 0.01f);
    EXPECT_NEAR(body->GetVelocity().y, -9.81f * 0.22f, 1e-3f);
}

TEST_F(PhysicsObjects, BodyPropertiesAndForcesThroughTheComponent) {
    GameObject* obj = GameObject::Create("thrown");
    // While the object is inactive the body has no counterpart in the world, so the values set
    // next have to be stored and handed over on activation.
    obj->SetActive(false);
    auto* body = obj->AddComponent<Rigidbody>();
    obj->AddComponent<SphereCollider>();
    // Set before the body exists: applied when it appears.
    body->SetUseGravity(false);
    body->SetMass(2.0f);
    body->SetVelocity({1, 0, 0});
    // A refused mass leaves the earlier value alone: the world body is still created with mass 2.
    body->SetMass(-1.0f);
    EXPECT_EQ(CountLog("mass -1 refused", LogLevel::Error), 1);
    obj->SetActive(true);
    ASSERT_TRUE(body->GetWorldId());
    EXPECT_EQ(PhysicsWorld::Instance().Mass(body->GetWorldId()), 2.0f);
    EXPECT_EQ(body->GetVelocity(), glm::vec3(1, 0, 0));

    // Own axes are the transform's as set just before the call.
    obj->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // The turn of 90 degrees about y makes the object's own z axis point along world x, so the
    // push adds 1 to the velocity of 1 already there.
    body->AddRelativeForce({0, 0, 1}, ForceMode::VelocityChange);
    EXPECT_NEAR(body->GetVelocity().x, 2.0f, 1e-4f);
    body->AddForce({0, 4, 0}, ForceMode::Impulse);  // mass 2: +2 m/s
    EXPECT_NEAR(body->GetVelocity().y, 2.0f, 1e-4f);

    // Velocities survive the object being switched off and on.
    obj->SetActive(false);
    // Switching off removes the world's body, so its velocity has to be carried over to the one
    // made on activation.
    obj->SetActive(true);
    EXPECT_NEAR(body->GetVelocity().x, 2.0f, 1e-4f);

    // Explosion: inside the radius only (the falloff itself is the world's, tested there).
    body->SetVelocity({0, 0, 0});
    body->SetKinematic(false);
    // The centre is 3 away and the radius is 2, so the body must feel nothing.
    body->AddExplosionForce(10, obj->GetTransform().GetPosition() + glm::vec3(0, 0, 3), 2.0f, 0,
                            ForceMode::VelocityChange);
    EXPECT_EQ(body->GetVelocity(), glm::vec3(0.0f));
    body->AddExplosionForce(10, obj->GetTransform().GetPosition() + glm::vec3(0, 0, 1), 2.0f, 0,
                            ForceMode::VelocityChange);
    // At distance 1 in a radius of 2 half the strength is left: 10 * (1 - 1/2) = 5. The centre
    // lies towards +z, so the push goes along -z.
    EXPECT_NEAR(body->GetVelocity().z, -5.0f, 1e-4f);

    // A kinematic body stays where its transform puts it.
    body->SetKinematic(true);
    obj->GetTransform().SetPosition({0, 3, 0});
    // Gravity is off for this body and the leftover velocity must not move a kinematic one, hence
    // the exact comparison.
    Frames(5);
    EXPECT_EQ(obj->GetTransform().GetPosition(), glm::vec3(0, 3, 0));
}

TEST_F(PhysicsObjects, PointerDownCallsTheHookOfTheNearestColliderOnly) {
    GameObject* nearBox = BoxObject("near", {0, 0, 5});
    GameObject* farBox = BoxObject("far", {0, 0, 10});
    auto* nearLog = nearBox->AddComponent<ContactLog>();
    auto* farLog = farBox->AddComponent<ContactLog>();
    // A second log on the hit object, switched off: the object being picked is not enough, as a
    // disabled component must not get the hook.
    auto* switchedOff = nearBox->AddComponent<ContactLog>();
    switchedOff->SetEnabled(false);

    Handle<Collider> picked = Physics::PointerDown({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(picked.Get(), nearBox->GetComponent<BoxCollider>());
    EXPECT_EQ(nearLog->pointerDowns, 1);
    EXPECT_EQ(farLog->pointerDowns, 0);
    EXPECT_EQ(switchedOff->pointerDowns, 0);

    nearBox->SetLayer(Layers::NameToLayer("Ignore Raycast"));  // picks skip it like rays do
    EXPECT_EQ(Physics::PointerDown({0, 0, 0}, {0, 0, 1}).Get(), farBox->GetComponent<BoxCollider>());
    EXPECT_EQ(farLog->pointerDowns, 1);
    // This ray passes at y = 5, above both boxes, and a pick that finds nothing gives an empty
    // handle.
    EXPECT_TRUE(Physics::PointerDown({0, 5, 0}, {0, 0, 1}).IsNull());
}

TEST_F(PhysicsObjects, TriggersRaiseTriggerHooks) {
    // The zone reaches from y = -2 to 2. A ball of radius 0.5 dropped from 5 touches it at 2.5 and
    // has left it at -2.5, about 1.24 s into the fall; 100 frames are 2 s, time enough for both
    // events.
    GameObject* zone = BoxObject("zone", {0, 0, 0}, {4, 4, 4});
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* ball = GameObject::Create("ball");
    ball->GetTransform().SetPosition({0, 5, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    ball->AddComponent<Rigidbody>();
    auto* ballLog = ball->AddComponent<ContactLog>();
    Frames(100);  // falls through the zone
    EXPECT_EQ(zoneLog->Count("trigger-enter"), 1);
    EXPECT_EQ(zoneLog->Count("trigger-exit"), 1);
    EXPECT_EQ(ballLog->Count("trigger-enter"), 1);
    // A trigger reports only through the trigger hooks and does not hold the ball up, which the
    // final height confirms.
    EXPECT_EQ(zoneLog->Count("enter"), 0);
    EXPECT_LT(ball->GetTransform().GetPosition().y, -3.0f);
}

TEST_F(PhysicsObjects, MeshCollidersTakeTheirMeshFromTheProvider) {
    auto quad = std::make_shared<CollisionMesh>();
    // Two triangles form a flat square of side 2, wound so that they face -z, towards the rays
    // that come from the origin.
    quad->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    quad->indices = {0, 1, 2, 0, 2, 3};
    // The provider is shared by mesh colliders rather than set on one of them. It answers null for
    // a name it does not know, which SetMeshName turns into false and one logged error.
    MeshCollider::SetMeshProvider([quad](std::string_view name) {
        return name == "quad" ? std::shared_ptr<const CollisionMesh>(quad) : nullptr;
    });
    GameObject* obj = GameObject::Create("mesh");
    obj->GetTransform().SetPosition({0, 0, 5});
    auto* mesh = obj->AddComponent<MeshCollider>();
    EXPECT_EQ(HitAlongZ({0, 0, 0}), nullptr);  // no mesh yet: nothing in the world
    EXPECT_FALSE(mesh->SetMeshName("nope"));
    EXPECT_EQ(CountLog("no mesh named 'nope'", LogLevel::Error), 1);
    EXPECT_TRUE(mesh->SetMeshName("quad"));
    EXPECT_EQ(HitAlongZ({0, 0, 0}), obj);
    // Changing the flag has to reach the collider already in the world, so the flag is read back
    // there, and the ray shows that the shape can still be hit.
    mesh->SetConvex(true);
    EXPECT_TRUE(PhysicsWorld::Instance().GetCollider(mesh->GetWorldId())->convex);
    EXPECT_EQ(HitAlongZ({0, 0, 0}), obj);
}

}  // namespace
}  // namespace km
