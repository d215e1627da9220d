// Transform tree, poses, component lookups and the layer table.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "SceneTestSupport.h"
#include "engine/core/Math.h"
#include "engine/scene/Layers.h"

namespace km::test {
namespace {

// Builds small object trees and compares what Transform, GameObject and Layers return with values
// worked out by hand. The pose tests turn objects with Yaw90 and compare vectors here, axis by
// axis, within 1e-4. The later tests cover child order and paths, lookups around an inactive
// object, and the layer table. Where a refused call should also log, ClearLog runs first so that
// CountLog sees only the lines of the calls under test.
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// 90 degrees about y: in this left-handed frame forward (0,0,1) turns to right (1,0,0).
glm::quat Yaw90() {
    return glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
}

TEST_F(SceneTest, SetParentKeepsWorldPoseOrLocalPose) {
    GameObject* parent = GameObject::Create("parent");
    Transform& p = parent->GetTransform();
    p.SetLocalPosition({10, 0, 0});
    p.SetLocalRotation(Yaw90());
    p.SetLocalScale({2, 2, 2});

    // Keep world: a child at world (10,0,5) under the parent has local (-2.5,0,0) (the parent's
    // right is world -z... worked out: inverse yaw of (0,0,5) is (-5,0,0), halved by the scale).
    GameObject* keepWorld = GameObject::Create("keepWorld");
    keepWorld->GetTransform().SetLocalPosition({10, 0, 5});
    ASSERT_TRUE(keepWorld->GetTransform().SetParent(&p, true));
    ExpectNear(keepWorld->GetTransform().GetPosition(), {10, 0, 5});
    ExpectNear(keepWorld->GetTransform().GetLocalPosition(), {-2.5f, 0, 0});
    ExpectNear(keepWorld->GetTransform().GetLossyScale(), {1, 1, 1});
    // The world scale stays 1 under a parent scaled by 2, so the local scale becomes 1 / 2 = 0.5.
    ExpectNear(keepWorld->GetTransform().GetLocalScale(), {0.5f, 0.5f, 0.5f});
    // The rotation is kept as well: the new local rotation cancels the parent's yaw.
    ExpectNear(keepWorld->GetTransform().Forward(), {0, 0, 1});

    // Keep local: local (0,0,1) becomes world (10,0,0) + yaw90 * (0,0,2) = (12,0,0).
    GameObject* keepLocal = GameObject::Create("keepLocal");
    keepLocal->GetTransform().SetLocalPosition({0, 0, 1});
    ASSERT_TRUE(keepLocal->GetTransform().SetParent(&p, false));
    ExpectNear(keepLocal->GetTransform().GetLocalPosition(), {0, 0, 1});
    ExpectNear(keepLocal->GetTransform().GetPosition(), {12, 0, 0});
    ExpectNear(keepLocal->GetTransform().Forward(), {1, 0, 0});

    // Back to the root keeping world pose.
    ASSERT_TRUE(keepLocal->GetTransform().SetParent(nullptr));
    // With no parent, local and world pose are the same, so the world position (12,0,0) and the
    // scale 2 * 1 = 2 that came from the parent are now stored locally.
    ExpectNear(keepLocal->GetTransform().GetLocalPosition(), {12, 0, 0});
    ExpectNear(keepLocal->GetTransform().GetLocalScale(), {2, 2, 2});

    // A cycle is refused with one line.
    ClearLog();
    // keepWorld is already a child of p, so this would put p below itself.
    EXPECT_FALSE(p.SetParent(&keepWorld->GetTransform()));
    EXPECT_EQ(CountLog("cannot parent"), 1);
}

TEST_F(SceneTest, TransformPointsDirectionsAndLookAt) {
    GameObject* o = GameObject::Create("o");
    Transform& t = o->GetTransform();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalRotation(Yaw90());
    // The yaw turns (0,0,1) into (1,0,0), and adding the position (1,2,3) gives (2,2,3). A
    // direction, on the next line, leaves the position out.
    ExpectNear(t.TransformPoint({0, 0, 1}), {2, 2, 3});
    ExpectNear(t.TransformDirection({0, 0, 1}), {1, 0, 0});
    // The way back: (2,2,3) - (1,2,3) = (1,0,0), which the inverse yaw turns into (0,0,1).
    ExpectNear(t.InverseTransformPoint({2, 2, 3}), {0, 0, 1});
    ExpectNear(t.Right(), {0, 0, -1});
    ExpectNear(t.Up(), {0, 1, 0});

    t.LookAt(glm::vec3(1, 2, -7));  // straight behind: forward (0,0,-1)
    ExpectNear(t.Forward(), {0, 0, -1});
    ExpectNear(t.Up(), {0, 1, 0});
    t.LookAt(glm::vec3(1, 12, 3));  // straight up, up hint parallel: still a valid rotation
    ExpectNear(t.Forward(), {0, 1, 0});
}

TEST_F(SceneTest, LookAtTurnsAsLookRotationDoesEvenStraightUpOrDown) {
    struct Case {
        const char* name;
        glm::vec3 target;  // seen from (1, 2, 3)
        glm::vec3 up;      // worked out by hand
    };
    // Example for "above and behind": the offset (0,3,-4) has length 5, so forward is
    // (0,0.6,-0.8). Taking from (0,1,0) its part along forward leaves (0,0.64,0.48), which
    // normalizes to the up vector (0,0.8,0.6).
    const Case cases[] = {
        {"ahead and to the side", {4, 2, 7}, {0, 1, 0}},
        {"above and behind", {1, 5, -1}, {0, 0.8f, 0.6f}},
        // The up hint is parallel: the shortest turn from (0,0,1), a quarter turn about x.
        {"straight up", {1, 12, 3}, {0, 0, -1}},
        {"straight down", {1, -8, 3}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = GameObject::Create("o");
        Transform& t = o->GetTransform();
        t.SetLocalPosition({1, 2, 3});
        t.SetLocalRotation(Yaw90());  // where it looked before does not matter
        t.LookAt(c.target);
        const glm::vec3 dir = glm::normalize(c.target - glm::vec3(1, 2, 3));
        ExpectNear(t.Forward(), dir);
        ExpectNear(t.Up(), c.up);
        // Forward and up together fix a rotation, so this ties LookAt to math::LookRotation, also
        // where the up hint is parallel and a choice has to be made.
        ExpectNear(t.Up(), math::LookRotation(dir) * glm::vec3(0, 1, 0));
    }
}

TEST_F(SceneTest, ChildrenByIndexNamePathAndSiblingIndex) {
    GameObject* root = GameObject::Create("root");
    // New children go to the end of the list, so the order of the make calls is the sibling order:
    // a, b, c.
    auto make = [](const char* name, GameObject* parent) {
        GameObject* g = GameObject::Create(name);
        g->GetTransform().SetParent(&parent->GetTransform(), false);
        return g;
    };
    GameObject* a = make("a", root);
    GameObject* b = make("b", root);
    GameObject* c = make("c", root);
    // The inner call runs first: mid goes under b, then deep under mid, which gives the path
    // b/mid/deep.
    GameObject* deep = make("deep", make("mid", b));
    Transform& r = root->GetTransform();

    EXPECT_EQ(r.GetChildCount(), 3);
    EXPECT_EQ(r.GetChild(1)->GetGameObject(), b);
    EXPECT_EQ(r.Find("c")->GetGameObject(), c);
    EXPECT_EQ(r.Find("b/mid/deep")->GetGameObject(), deep);
    EXPECT_EQ(r.Find("b/nope/deep"), nullptr);
    EXPECT_EQ(r.Find("deep"), nullptr);  // direct children only without a path
    ClearLog();
    // The valid indices are 0 to 2; one past the end gives null and one log line.
    EXPECT_EQ(r.GetChild(3), nullptr);
    EXPECT_EQ(CountLog("out of range"), 1);

    // Moving c to the front shifts the others up by one: the order is now c, a, b.
    c->GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(c->GetTransform().GetSiblingIndex(), 0);
    EXPECT_EQ(a->GetTransform().GetSiblingIndex(), 1);
    c->GetTransform().SetAsLastSibling();
    EXPECT_EQ(r.GetChild(2)->GetGameObject(), c);
    // Index 99 is taken as the last place, 2, so a, b, c becomes b, c, a.
    a->GetTransform().SetSiblingIndex(99);  // clamped
    EXPECT_EQ(r.GetChild(2)->GetGameObject(), a);

    GameObject::Destroy(b);  // destroyed children leave indices at once
    EXPECT_EQ(r.GetChildCount(), 2);
    // No frame has run since the Destroy, yet b no longer counts: c, a remain and c moves from 1
    // to 0.
    EXPECT_EQ(c->GetTransform().GetSiblingIndex(), 0);
    EXPECT_EQ(r.Find("b"), nullptr);
}

TEST_F(SceneTest, ComponentLookupsSkipInactiveUnlessAsked) {
    GameObject* root = GameObject::Create("root");
    GameObject* off = GameObject::Create("off");
    off->GetTransform().SetParent(&root->GetTransform());
    GameObject* leaf = GameObject::Create("leaf");
    leaf->GetTransform().SetParent(&off->GetTransform());
    auto* leafComp = leaf->AddComponent<UpdateOnly>();
    auto* rootComp = root->AddComponent<Plain>();
    auto* offComp = off->AddComponent<Plain>();
    // The chain is root > off > leaf. The leaf's own flag stays set, but it is inactive in the
    // hierarchy because off is.
    off->SetActive(false);

    EXPECT_EQ(root->GetComponentInChildren<UpdateOnly>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<UpdateOnly>(true), leafComp);
    EXPECT_EQ(leaf->GetComponentInParent<Plain>(), rootComp);  // the inactive 'off' is passed over
    EXPECT_EQ(leaf->GetComponentInParent<Plain>(true), offComp);
    std::vector<Component*> all;
    root->GetComponentsInChildren<Component>(all, true);
    // Asking for the base type matches the three components added above; the transforms are not
    // among them.
    EXPECT_EQ(all.size(), 3u);
    all.clear();
    root->GetComponentsInChildren<Component>(all);
    EXPECT_EQ(all.size(), 1u);

    EXPECT_EQ(GameObject::Find("leaf"), nullptr);  // finds see active objects only
    EXPECT_EQ(GameObject::Find("root"), root);
    off->SetActive(true);
    EXPECT_EQ(GameObject::Find("leaf"), leaf);
    EXPECT_EQ(root->GetComponentInChildren<UpdateOnly>(), leafComp);

    ASSERT_TRUE(leaf->SetTag("Untagged"));
    ClearLog();
    EXPECT_FALSE(leaf->SetTag("NoSuchTag"));
    EXPECT_EQ(CountLog("not defined"), 1);
    // The leaf was just given this tag, but root carries it too and is the one found.
    EXPECT_EQ(GameObject::FindWithTag("Untagged"), root);

    // Components of a destroyed object are gone for lookups.
    GameObject::Destroy(leafComp);
    // Null before any flush point has been reached, since no frame is stepped after the Destroy.
    EXPECT_EQ(leaf->GetComponent<UpdateOnly>(), nullptr);
    EXPECT_EQ(leaf->GetComponentCount(), 0u);
}

TEST_F(SceneTest, ProjectLayersAndTagsComeFromTheDocument) {
    ASSERT_TRUE(Layers::Load(std::string(KM_SOURCE_DIR) + "/content/layers.json"));
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Target"), 10);
    EXPECT_EQ(Layers::LayerToName(15), "Monster");
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::IgnoreRaycastLayer(), 2);
    // The default mask leaves out the bit of layer 2, the one IgnoreRaycastLayer names.
    EXPECT_EQ(Layers::DefaultRaycastMask() & (1u << 2), 0u);
    // Asked in both orders, because an ignored pair has to hold whichever layer comes first.
    EXPECT_FALSE(Layers::Collides(Layers::NameToLayer("Arrow"), Layers::NameToLayer("Player")));
    EXPECT_FALSE(Layers::Collides(Layers::NameToLayer("Player"), Layers::NameToLayer("Arrow")));
    EXPECT_TRUE(Layers::Collides(Layers::NameToLayer("Arrow"), Layers::NameToLayer("Target")));
    // An unknown name adds no bit, so the mask is just 256 | 512 = 768.
    EXPECT_EQ(Layers::GetMask({"Ground", "Wall", "nope"}), (1u << 8) | (1u << 9));
    GameObject* o = GameObject::Create("o");
    EXPECT_TRUE(o->SetTag("BarrelChunk"));

    ClearLog();
    // Well-formed JSON, but the ignored pair names a layer that the list does not define, so the
    // whole document is refused.
    EXPECT_FALSE(
        Layers::LoadFromText(R"({"layers": ["Default"], "collision": {"ignore": [["Default", "Nope"]]}})"));
    EXPECT_FALSE(Layers::LoadFromText("{not json"));
    EXPECT_EQ(CountLog("Layers:"), 2);
    EXPECT_EQ(Layers::NameToLayer("Monster"), 15);  // a failed load keeps the table

    // The table is global, so it is put back here; otherwise the project's layers would stay in
    // place for code that runs later in this process.
    Layers::Reset();
    EXPECT_EQ(Layers::NameToLayer("Monster"), -1);
}

}  // namespace
}  // namespace km::test
