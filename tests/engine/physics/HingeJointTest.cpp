// Hinges: the world's joints (a body turning about one axis through one point, limits, the
// angle, refusals, joints going with their bodies) and the component that makes them from a
// template and again when its body is made again.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/time/Time.h"
#include "support/EngineTest.h"

namespace km {
namespace {

// Steps hinged bodies at a fixed 0.02 s and compares where points and angles end up with what the
// hinge allows. The first tests drive a physics world of their own through the door helper, while
// the component tests build objects from a JSON template and run the frame loop on the shared
// world. There a joint appears only when a frame steps, so each change is followed by at least one
// frame before the result is read. Angles are in degrees and spins in radians per second, and the
// tolerances leave room for small solver drift.
constexpr float kStep = 0.02f;

// A door in the world: a 1 x 2 x 0.1 box body whose origin is its middle, no gravity.
struct Door {
    PhysicsWorld world;
    BodyId body;
    Door() {
        world.SetGravity({0, 0, 0});
        BodyDesc desc;
        desc.useGravity = false;
        // The body sits at the origin without rotation, so at the start the door's own axes and
        // the world's agree and anchors can be read either way.
        body = world.CreateBody(desc, {});
        ColliderDesc box;
        box.size = {1, 2, 0.1f};
        world.CreateCollider(box, {}, body);
    }
    // Simulated time is steps times 0.02 s: 25 steps are half a second, 50 a full one.
    void Run(int steps) {
        for (int i = 0; i < steps; ++i)
            world.Step(kStep);
    }
    // Where a point of the door, given in its own axes, is now.
    glm::vec3 PointOf(glm::vec3 local) const {
        PhysicsPose p = world.BodyPose(body);
        return p.position + p.rotation * local;
    }
};

class HingeJointTest : public test::EngineTest {};

TEST_F(HingeJointTest, AHingedBodyTurnsOnlyAboutItsAxisThroughTheAnchor) {
    Door door;
    HingeDesc desc;
    desc.anchor = {-0.5f, 0, 0};  // the door's left edge
    desc.axis = {0, 1, 0};
    // The empty second body hinges the door to the world itself. The angle counts from the pose at
    // creation, hence the exact 0 below.
    JointId joint = door.world.CreateHinge(door.body, {}, desc);
    ASSERT_TRUE(joint);
    EXPECT_EQ(door.world.JointCount(), 1u);
    EXPECT_EQ(door.world.HingeAngle(joint), 0.0f);

    // Spun about y and pushed along z and x: only the turn about y is left, about the edge.
    door.world.SetAngularVelocity(door.body, {2, 1, 0});
    door.world.AddForce(door.body, {3, 0, 5}, ForceMode::VelocityChange);
    door.Run(25);
    glm::vec3 edge = door.PointOf({-0.5f, 0, 0});
    EXPECT_NEAR(glm::length(edge - glm::vec3(-0.5f, 0, 0)), 0.0f, 0.02f);
    glm::vec3 top = door.PointOf({-0.5f, 1, 0});  // a point on the axis stays on it
    EXPECT_NEAR(glm::length(top - glm::vec3(-0.5f, 1, 0)), 0.0f, 0.02f);
    // The door's up axis may lean by about 2.5 degrees at most, since cos 2.56 is 0.999. The spin
    // given about x must therefore have been taken out by the hinge.
    glm::vec3 up = door.world.BodyPose(door.body).rotation * glm::vec3(0, 1, 0);
    EXPECT_GT(up.y, 0.999f);
    float angle = door.world.HingeAngle(joint);
    EXPECT_GT(std::fabs(angle), 5.0f);

    // The angle follows the turn: its size is the body's turn about y.
    glm::vec3 across = door.world.BodyPose(door.body).rotation * glm::vec3(1, 0, 0);
    // Turning the x axis by t about y gives (cos t, 0, -sin t), so atan2(-z, x) returns t. At 30
    // degrees that is (0.87, 0, -0.5) and atan2(0.5, 0.87) = 30. Only sizes are compared, which
    // leaves the sign of the hinge angle open.
    float turned = glm::degrees(std::atan2(-across.z, across.x));
    EXPECT_NEAR(std::fabs(angle), std::fabs(turned), 1.0f);
}

TEST_F(HingeJointTest, LimitsStopTheTurnAndAJointGoesWithItsBody) {
    Door door;
    HingeDesc desc;
    desc.anchor = {-0.5f, 0, 0};
    desc.axis = {0, 1, 0};
    desc.useLimits = true;
    desc.minAngle = -30;
    desc.maxAngle = 30;
    JointId joint = door.world.CreateHinge(door.body, {}, desc);
    ASSERT_TRUE(joint);
    // At 4 rad/s a free door would turn about 229 degrees in the 50 steps, far past 30. The second
    // spin starts where the first one ended and must be stopped at the other side. The upper bound
    // allows 1.5 degrees of overshoot; the lower one shows that the door really swung.
    for (float spin : {4.0f, -4.0f}) {
        door.world.SetAngularVelocity(door.body, {0, spin, 0});
        door.Run(50);
        EXPECT_LE(std::fabs(door.world.HingeAngle(joint)), 31.5f) << spin;
        EXPECT_GT(std::fabs(door.world.HingeAngle(joint)), 20.0f) << spin;
    }

    // Destroying the body takes the joint with it. The old id must then be harmless to use:
    // invalid, angle 0, and a second destroy reports false.
    EXPECT_TRUE(door.world.DestroyBody(door.body));
    EXPECT_FALSE(door.world.IsValid(joint));
    EXPECT_EQ(door.world.JointCount(), 0u);
    EXPECT_EQ(door.world.HingeAngle(joint), 0.0f);
    EXPECT_FALSE(door.world.DestroyJoint(joint));
}

TEST_F(HingeJointTest, TwoBodiesHingedTogetherKeepTheirSharedPoint) {
    Door door;
    BodyDesc desc;
    desc.useGravity = false;
    PhysicsPose framePose;
    // The frame spans x from -2 to -1 and the door from -0.5 to 0.5, so the boxes start half a
    // unit apart and the joint alone links them. The shared point x = -0.5 is +1 in the frame's
    // own axes.
    framePose.position = {-1.5f, 0, 0};
    BodyId frame = door.world.CreateBody(desc, framePose);
    ColliderDesc box;
    box.size = {1, 2, 0.1f};
    door.world.CreateCollider(box, framePose, frame);
    HingeDesc hinge;
    hinge.anchor = {-0.5f, 0, 0};
    hinge.axis = {0, 1, 0};
    JointId joint = door.world.CreateHinge(door.body, frame, hinge);
    ASSERT_TRUE(joint);
    // Only the frame is pushed along z, and only the door is spun. If the joint failed to pass
    // motion between them, the two views of the shared point would drift apart.
    door.world.SetVelocity(frame, {0, 0, 2});
    door.world.SetAngularVelocity(door.body, {0, 3, 0});
    door.Run(25);
    PhysicsPose f = door.world.BodyPose(frame);
    glm::vec3 onFrame = f.position + f.rotation * glm::vec3(1, 0, 0);  // the frame's side of the point
    EXPECT_NEAR(glm::length(door.PointOf({-0.5f, 0, 0}) - onFrame), 0.0f, 0.02f);
    EXPECT_GT(f.position.z, 0.2f);  // the pair moved together

    // The joint also goes when its second body is destroyed, not just the one it was created on.
    EXPECT_TRUE(door.world.DestroyBody(frame));
    EXPECT_FALSE(door.world.IsValid(joint));
}

TEST_F(HingeJointTest, BadHingesAreRefusedWithOneLine) {
    Door door;
    // An id that was valid once, which is a different case from the empty id that stands for the
    // world as the other body.
    BodyId stale = door.world.CreateBody({}, {});
    door.world.DestroyBody(stale);
    HingeDesc zeroAxis;
    zeroAxis.axis = {0, 0, 0};
    HingeDesc crossed;
    crossed.useLimits = true;
    crossed.minAngle = 10;
    crossed.maxAngle = -10;
    struct Case {
        const char* name;
        BodyId body, other;
        HingeDesc desc;
        const char* line;
    };
    // Each row breaks one rule and keeps the rest valid, so the expected message can only come
    // from its own check.
    const Case cases[] = {
        {"stale body", stale, {}, {}, "a body is not valid"},
        {"stale other", door.body, stale, {}, "a body is not valid"},
        {"itself", door.body, door.body, {}, "hinged to itself"},
        {"zero axis", door.body, {}, zeroAxis, "the axis is zero"},
        {"crossed limits", door.body, {}, crossed, "minAngle is above maxAngle"},
    };
    for (const Case& c : cases) {
        // Cleared for each case: the first count finds the expected message, and the size check
        // shows that nothing else was logged with it.
        ClearLog();
        EXPECT_FALSE(door.world.CreateHinge(c.body, c.other, c.desc)) << c.name;
        EXPECT_EQ(CountLog(c.line), 1) << c.name;
        EXPECT_EQ(LogLines().size(), 1u) << c.name;
    }
    EXPECT_EQ(door.world.JointCount(), 0u);
}

// The component, made from a template as game content makes it.
class HingeJointComponentTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(Layers::Load(std::filesystem::path(KM_SOURCE_DIR) / "content" / "layers.json"));
        // The fixed step equals the frame time passed by Frames(), so a frame advances physics by
        // one step.
        Time::SetFixedDeltaTime(kStep);
    }
    static void Frames(int n) { FrameLoop::Step(n, kStep); }

    // A gate: a fixed post and a leaf hinged to it (or to the world) on its left edge.
    static GameObject* MakeGate(bool toPost) {
        // Braces make the JSON shape: a list made up only of pairs that start with a string
        // becomes an object, other lists become arrays. Adding or dropping one brace level changes
        // the document without a compile error.
        nlohmann::json hinge = {{"type", "HingeJoint"},
                                {"fields",
                                 {{"anchor", {-0.5, 0, 0}},
                                  {"axis", {0, 1, 0}},
                                  {"useLimits", true},
                                  {"minAngle", -45},
                                  {"maxAngle", 45}}}};
        // The reference names an object and the component wanted on it. Left out, connectedBody
        // stays null and the leaf hangs from the world.
        if (toPost) hinge["fields"]["connectedBody"] = {{"ref", "Post"}, {"type", "Rigidbody"}};
        nlohmann::json doc = {{"type", "template"},
                              {"root",
                               {{"name", "Gate"},
                                {"children",
                                 {{{"name", "Post"},
                                   {"components",
                                    {{{"type", "BoxCollider"}, {"fields", {{"size", {0.2, 2, 0.2}}}}},
                                     {{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}}}}}}},
                                  {{"name", "Leaf"},
                                   {"components",
                                    {{{"type", "BoxCollider"}, {"fields", {{"size", {1, 2, 0.1}}}}},
                                     {{"type", "Rigidbody"}, {"fields", {{"useGravity", false}}}},
                                     hinge}}}}}}}};
        auto t = Template::FromJson(doc, "Gate", "Gate.json",
                                    [](std::string_view p) { return Resources::Load(p); });
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void. On failure
        // null is returned, and the caller asserts on that.
        EXPECT_TRUE(t);
        GameObject* gate = t ? Instantiate(*t) : nullptr;
        // Done before the first frame, so the joint is made with the post already in place. The
        // post then spans x from -1.2 to -1.0, clear of the leaf's edge at -0.5.
        if (gate) gate->GetTransform().Find("Post")->SetLocalPosition({-1.1f, 0, 0});
        return gate;
    }
};

TEST_F(HingeJointComponentTest, ATemplatesHingeIsMadeAtTheNextStepAndHoldsItsLimits) {
    for (bool toPost : {false, true}) {
        SCOPED_TRACE(toPost ? "to the post" : "to the world");
        GameObject* gate = MakeGate(toPost);
        ASSERT_TRUE(gate);
        GameObject* leaf = gate->GetTransform().Find("Leaf")->GetGameObject();
        auto* joint = leaf->GetComponent<HingeJoint>();
        ASSERT_TRUE(joint);
        // The reference is resolved by instantiation alone, whereas the world's joint has to wait
        // for a step.
        EXPECT_EQ(joint->connectedBody.Get() != nullptr, toPost);
        EXPECT_FALSE(joint->GetWorldId());
        Frames(1);
        ASSERT_TRUE(joint->GetWorldId());

        // Unhindered, 6 rad/s over 40 frames (0.8 s) would be about 275 degrees, so the 45 degree
        // limit is certain to be met. Two degrees of overshoot are allowed.
        leaf->GetComponent<Rigidbody>()->SetAngularVelocity({0, 6, 0});
        Frames(40);
        EXPECT_LE(std::fabs(joint->GetAngle()), 47.0f);
        EXPECT_GT(std::fabs(joint->GetAngle()), 30.0f);
        glm::vec3 edge =
            leaf->GetTransform().GetPosition() + leaf->GetTransform().GetRotation() * glm::vec3(-0.5f, 0, 0);
        EXPECT_NEAR(glm::length(edge - glm::vec3(-0.5f, 0, 0)), 0.0f, 0.03f);
        // The next frame carries out the destruction, so the second round starts clean and the
        // joint count after the loop is 0.
        GameObject::Destroy(gate);
        Frames(1);
    }
    EXPECT_EQ(PhysicsWorld::Instance().JointCount(), 0u);
    EXPECT_EQ(CountLog("", LogLevel::Warning), 0);
}

TEST_F(HingeJointComponentTest, TheJointIsMadeAgainWhenItsBodyIsAndGoesWhileSwitchedOff) {
    GameObject* gate = MakeGate(true);
    ASSERT_TRUE(gate);
    GameObject* leaf = gate->GetTransform().Find("Leaf")->GetGameObject();
    auto* joint = leaf->GetComponent<HingeJoint>();
    Frames(1);
    JointId first = joint->GetWorldId();
    ASSERT_TRUE(first);

    struct Step {
        const char* what;
        std::function<void()> act;
        bool joined;
    };
    // The rows run in order on the same gate, and each "on" undoes the "off" before it. Switching
    // off any of the three parts, leaf, post or joint component, must remove the joint.
    const Step steps[] = {
        {"leaf off", [&] { leaf->SetActive(false); }, false},
        {"leaf on", [&] { leaf->SetActive(true); }, true},
        {"post off", [&] { gate->GetTransform().Find("Post")->GetGameObject()->SetActive(false); }, false},
        {"post on", [&] { gate->GetTransform().Find("Post")->GetGameObject()->SetActive(true); }, true},
        {"joint off", [&] { joint->SetEnabled(false); }, false},
        {"joint on", [&] { joint->SetEnabled(true); }, true},
    };
    for (const Step& s : steps) {
        s.act();
        Frames(1);
        EXPECT_EQ(bool(joint->GetWorldId()), s.joined) << s.what;
        EXPECT_EQ(PhysicsWorld::Instance().JointCount(), s.joined ? 1u : 0u) << s.what;
    }
    // The joint made after each gap is a new one, so an id kept from before the first switch must
    // not come back to life.
    EXPECT_FALSE(PhysicsWorld::Instance().IsValid(first));

    // New values apply after a rebuild.
    joint->maxAngle = 10;
    joint->Rebuild();
    // One frame of spin the other way moves the leaf back from the new stop and gives the rebuilt
    // joint a step to appear. The spin towards the limit then has to end at 10 degrees, plus 1.5
    // for overshoot, instead of the old 45.
    leaf->GetComponent<Rigidbody>()->SetAngularVelocity({0, -6, 0});
    Frames(1);
    leaf->GetComponent<Rigidbody>()->SetAngularVelocity({0, 6, 0});
    Frames(40);
    EXPECT_LE(joint->GetAngle(), 11.5f);
}

}  // namespace
}  // namespace km
