/*
 * Exercises helpers that work on scene objects: child search and parenting, text to vector
 * parsing, creation by template name, timed effects and pooled hit effects, and a polygon-shaped
 * hit area. Most cases build a small hierarchy, call one helper and inspect the resulting
 * transforms, layers or log lines. Effects are aged by stepping the frame loop with fixed time
 * steps, so their lifetimes can be checked to within a frame or two.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Paths.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "frame/res/ObjectTemplate.h"
#include "frame/uifx/CustomerImage.h"
#include "frame/uifx/DelayDisable.h"
#include "frame/util/CorvaneUtils.h"
#include "frame/util/ObjectPools.h"
#include "frame/util/OrvexUtils.h"
#include "frame/util/TarvoUtils.h"
#include "frame/util/UtilitySources.h"
#include "shooting/record/ShootData.h"
#include "support/EngineTest.h"

namespace {

using ObjectUtilsTest = km::test::EngineTest;

// Attaches the new object at once, so the order of calls sets the order in which the searches
// below meet the children.
km::GameObject* Child(km::GameObject* parent, const char* name) {
    km::GameObject* c = km::GameObject::Create(name);
    c->GetTransform().SetParent(&parent->GetTransform(), false);
    return c;
}

TEST_F(ObjectUtilsTest, FindChildSearchesDepthFirstFromTheRootItself) {
    // The tree is Root with children A and Mark (b); A holds another Mark (deepMark), which holds
    // a third one.
    km::GameObject* root = km::GameObject::Create("Root");
    km::GameObject* a = Child(root, "A");
    km::GameObject* deepMark = Child(a, "Mark");
    km::GameObject* b = Child(root, "Mark");
    Child(deepMark, "Mark");
    b->SetActive(false);  // inactive objects are found too

    EXPECT_EQ(OrvexUtils::FindChild(&root->GetTransform(), "Root"), &root->GetTransform());
    // Depth first means that A's subtree is finished before b is looked at, so the deeper Mark
    // wins over the direct child.
    EXPECT_EQ(OrvexUtils::FindChild(&root->GetTransform(), "Mark"), &deepMark->GetTransform());
    EXPECT_EQ(OrvexUtils::FindChild(&root->GetTransform(), "Nothing"), nullptr);
    EXPECT_EQ(OrvexUtils::FindChild(&root->GetTransform(), ""), nullptr);
    EXPECT_EQ(OrvexUtils::FindChild(nullptr, "Mark"), nullptr);

    // Every match, not looking below one.
    std::vector<km::Transform*> marks;
    OrvexUtils::FindChilds(&root->GetTransform(), "Mark", marks);
    // The third Mark is absent because the search does not descend into deepMark once that has
    // matched.
    EXPECT_EQ(marks, (std::vector<km::Transform*>{&deepMark->GetTransform(), &b->GetTransform()}));

    // Removes every match, not just the first, and the search finds none right afterwards without
    // a frame being stepped. A, which held one of them, survives.
    OrvexUtils::DeleteChild(&root->GetTransform(), "Mark");
    EXPECT_EQ(OrvexUtils::FindChild(&root->GetTransform(), "Mark"), nullptr);
    EXPECT_TRUE(a->IsAlive());
}

TEST_F(ObjectUtilsTest, AddChildKeepsTheLocalPoseAndTakesTheParentsLayer) {
    km::GameObject* parent = km::GameObject::Create("Parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->SetLayer(5);
    km::GameObject* child = km::GameObject::Create("Child");
    km::GameObject* grandChild = Child(child, "GrandChild");
    child->GetTransform().SetLocalPosition({1, 2, 3});
    child->GetTransform().SetLocalScale({2, 2, 2});

    // The local pose is kept and the world pose changes: local x 1 under a parent at x 10 gives
    // world x 11. The layer is passed on to the whole subtree, so the grandchild gets 5 too.
    OrvexUtils::AddChild(child, &parent->GetTransform());
    EXPECT_EQ(child->GetTransform().GetParent(), &parent->GetTransform());
    EXPECT_EQ(child->GetTransform().GetLocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(child->GetTransform().GetPosition(), glm::vec3(11, 2, 3));
    EXPECT_EQ(child->GetTransform().GetLocalScale(), glm::vec3(2, 2, 2));
    EXPECT_EQ(child->GetLayer(), 5);
    EXPECT_EQ(grandChild->GetLayer(), 5);

    km::GameObject* other = km::GameObject::Create("Other");
    // The last argument turns off the layer change, so the object stays on layer 0.
    OrvexUtils::AddChild(other, &parent->GetTransform(), false);
    EXPECT_EQ(other->GetLayer(), 0);
    // A null child or a null parent makes the call do nothing; the object keeps the parent it
    // already had.
    OrvexUtils::AddChild(nullptr, &parent->GetTransform());
    OrvexUtils::AddChild(other, nullptr);
    EXPECT_EQ(other->GetTransform().GetParent(), &parent->GetTransform());
}

TEST_F(ObjectUtilsTest, ToVec3ReadsWhatItCanAndZeroesTheRest) {
    struct Case {
        const char* text;
        glm::vec3 expected;
    };
    // Each part is parsed by itself, so the unreadable "x" and "y" become 0 without losing the 7
    // between them. Missing parts are 0 and a fourth one is ignored.
    const Case cases[] = {
        {"1,2.5,-3", {1, 2.5f, -3}}, {"4,5", {4, 5, 0}},     {"", {0, 0, 0}},
        {"x,7,y", {0, 7, 0}},        {"1,2,3,4", {1, 2, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrvexUtils::toVec3(c.text), c.expected) << c.text;
}

TEST_F(ObjectUtilsTest, CreationByNameLogsEmptyAndMissingNames) {
    // Knows a single path and returns null for others, which is how the missing-template branches
    // are reached.
    TemplateLoader::SetLoader([](std::string_view path) -> TemplateRef {
        if (path != "Prefabs/Box") return nullptr;
        return ObjectTemplate::FromBuilder("Box", [] { return km::GameObject::Create("Box"); });
    });
    km::GameObject* parent = km::GameObject::Create("Parent");
    km::GameObject* box =
        tarvo::Utils::CreateGameObjectWithName("Prefabs/Box", &parent->GetTransform(), {1, 2, 3});
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetName(), "Box(Clone)");
    EXPECT_EQ(box->GetTransform().GetParent(), &parent->GetTransform());
    EXPECT_EQ(box->GetTransform().GetLocalPosition(), glm::vec3(1, 2, 3));

    EXPECT_EQ(tarvo::Utils::CreateGameObjectWithName("", nullptr, {}), nullptr);
    EXPECT_EQ(CountLog("utils CreateGameObject prefabName is empty string:"), 1);
    EXPECT_EQ(tarvo::Utils::CreateGameObjectWithName("Prefabs/None", nullptr, {}), nullptr);
    EXPECT_EQ(CountLog("utils CreateGameObject prefab is null prefab string:Prefabs/None"), 1);
    EXPECT_EQ(tarvo::Utils::CreateGameObject(nullptr, nullptr, {}), nullptr);
    // The count is 2 because the search text also occurs in the line logged for "Prefabs/None"
    // above; this call added only one.
    EXPECT_EQ(CountLog("utils CreateGameObject prefab is null prefab"), 2);
    EXPECT_EQ(tarvo::Utils::PlayEffectWithName("Fx/None", glm::vec3(0.0f), 1.0f), nullptr);
    EXPECT_EQ(CountLog("utils PlayEffectWithName prefab is null prefab string:Fx/None"), 1);
}

TEST_F(ObjectUtilsTest, AnEffectLivesForItsLongestParticleSystemOnGameTime) {
    TemplateRef fx = ObjectTemplate::FromBuilder("Spark", [] {
        km::GameObject* root = km::GameObject::Create("Spark");
        root->SetActive(false);
        // The root lasts 0.5 and its child 1.0. The effect must live for the longer one, so the
        // search for particle systems has to include children, and the 0.2 passed to PlayEffect
        // does not shorten it.
        root->AddComponent<km::ParticleSystem>()->main.duration = 0.5f;
        km::GameObject* tail = km::GameObject::Create("Tail");
        tail->GetTransform().SetParent(&root->GetTransform(), false);
        tail->AddComponent<km::ParticleSystem>()->main.duration = 1.0f;
        return root;
    });
    km::GameObject* obj = tarvo::Utils::PlayEffect(fx, glm::vec3(3, 4, 5), 0.2f);
    ASSERT_NE(obj, nullptr);
    // The object is destroyed during the steps below, after which only the handle may be asked,
    // not the pointer.
    const km::Handle<km::GameObject> h = obj->GetHandle();
    EXPECT_EQ(obj->GetTransform().GetPosition(), glm::vec3(3, 4, 5));
    EXPECT_TRUE(obj->GetComponent<km::ParticleSystem>()->IsPlaying());

    km::Time::SetTimeScale(0.0);
    // 120 steps of 0.1 would be 12 seconds, far beyond the lifetime, but at time scale 0 none of
    // it counts.
    km::FrameLoop::Step(120, 0.1);  // a paused game holds it
    EXPECT_TRUE(h);
    km::Time::SetTimeScale(1.0);
    // Nine steps reach 0.9 and two more reach 1.1. Stopping on either side of 1.0 keeps float
    // rounding from deciding the result.
    km::FrameLoop::Step(9, 0.1);
    EXPECT_TRUE(h);
    km::FrameLoop::Step(2, 0.1);
    EXPECT_FALSE(h);
}

TEST_F(ObjectUtilsTest, AHitEffectFacesTheFinalHitNormalAndGoesBackToThePool) {
    // A fixed draw takes chance out of the rotation, so the direction can be compared exactly
    // enough.
    corvane::UtilitySources::SetIntDraw([](int32_t, int32_t) { return 0; });  // no roll
    TemplateRef hitFx = ObjectTemplate::FromBuilder("HitFx", [] {
        km::GameObject* root = km::GameObject::Create("HitFx");
        root->SetActive(false);
        auto* ps = root->AddComponent<km::ParticleSystem>();
        // Otherwise the system could already be running, and the IsPlaying check after PlayEff
        // would prove nothing.
        ps->main.playOnAwake = false;
        auto* d = root->AddComponent<DelayDisable>();
        d->delay = 0.5f;
        // Replaces the z of the position given to PlayEff, so {1, 2, 3} ends up at (1, 2, 9).
        d->z = 9.0f;
        d->usePool = true;
        d->mPs.push_back(ps->GetHandleAs<km::ParticleSystem>());
        return root;
    });
    km::GameObject* obj = corvane::ObjectPools::GetObject(hitFx);
    auto* effect = obj->GetComponent<DelayDisable>();

    ShootData shot;
    // The list is optional and has to be created before anything is pushed into it.
    shot.listResults.emplace();
    shot.listResults->push_back(ShootResult{.hitNormal = glm::vec3(0, 0, 1)});
    // Last in the list, so this normal sets the direction: forward becomes +X, not the +Z of the
    // first hit.
    shot.listResults->push_back(ShootResult{.hitNormal = glm::vec3(1, 0, 0)});
    effect->PlayEff({1, 2, 3}, &shot, false);
    EXPECT_EQ(obj->GetTransform().GetPosition(), glm::vec3(1, 2, 9));
    const glm::vec3 forward = obj->GetTransform().Forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_TRUE(effect->isPlaying);
    EXPECT_TRUE(obj->GetComponent<km::ParticleSystem>()->IsPlaying());

    // 29 steps of 1/60 are about 0.483, just under the delay of 0.5; two more make about 0.517.
    km::FrameLoop::Step(29, 1.0 / 60.0);
    EXPECT_TRUE(effect->isPlaying);
    km::FrameLoop::Step(2, 1.0 / 60.0);
    EXPECT_FALSE(effect->isPlaying);
    EXPECT_FALSE(obj->IsActiveSelf());  // handed back
    // Getting the same object back proves that it went to the pool and was not merely switched
    // off. The missing log line shows that it was returned only once.
    EXPECT_EQ(corvane::ObjectPools::GetObject(hitFx), obj);
    EXPECT_EQ(CountLog("Unable to pool "), 0);

    // Without a final hit the rotation is left alone.
    obj->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
    // Holds no hit results, so the identity rotation set above must survive and forward stays +Z.
    const ShootData miss;
    effect->PlayEff({0, 0, 0}, &miss, true);
    EXPECT_EQ(obj->GetTransform().Forward(), glm::vec3(0, 0, 1));
}

TEST_F(ObjectUtilsTest, CustomerImageHitsOnlyInsideItsPolygon) {
    km::GameObject* obj = km::GameObject::Create("Shape");
    auto* image = obj->AddComponent<CustomerImage>();
    EXPECT_FALSE(image->IsRaycastLocationValid({0, 0}));  // no collider: nothing counts
    auto* poly = obj->AddComponent<PolygonCollider2D>();
    poly->points = {{0, 0}, {10, 0}, {0, 10}};
    // Shifts the triangle so that its corners are (5, 5), (15, 5) and (5, 15). Then (7, 7) is
    // inside and (13, 13) is past the slanted side. (1, 1) would be inside the unshifted triangle
    // and fails only because of the offset.
    poly->offset = {5, 5};
    EXPECT_TRUE(image->IsRaycastLocationValid({7, 7}));
    EXPECT_FALSE(image->IsRaycastLocationValid({13, 13}));
    EXPECT_FALSE(image->IsRaycastLocationValid({1, 1}));
}

TEST_F(ObjectUtilsTest, StreamingAssetsPathIsThePersistentFolder) {
    // The path helper must follow a change of the persistent folder rather than return a fixed
    // location.
    km::Paths::SetPersistent(TempDir());
    EXPECT_EQ(corvane::Utils::streamingAssetsPath(), TempDir());
}

}  // namespace
