/*
 * Covers two pools that reuse scene objects. ObjectPools keeps idle instances per template, marks
 * returned ones inactive under its own object, and goes away with the scene it was made in.
 * ObjectPool keeps idle text items per currency and caches templates by name. In both, an object
 * is requested, given back and requested again, and pointer equality shows whether it was reused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/loop/FrameLoop.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "frame/res/ObjectTemplate.h"
#include "frame/util/ObjectPool.h"
#include "frame/util/ObjectPools.h"
#include "support/EngineTest.h"
#include "ui/TextItem.h"

namespace {

using corvane::ObjectPools;

// Makes a template whose root starts inactive, so an active instance shows that the pool switched
// it on. The lambda copies the name, which keeps it valid for as long as the template holds the
// builder.
TemplateRef MakeTemplate(const std::string& name) {
    return ObjectTemplate::FromBuilder(name, [name] {
        km::GameObject* root = km::GameObject::Create(name);
        root->SetActive(false);
        root->AddComponent<TextItem>();
        return root;
    });
}

class PoolTest : public km::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The two scenes are empty; they exist so that a test can move from one to the other and
        // watch what happens to the pool. "A" is loaded at once to give each test a scene to
        // create objects in.
        km::SceneManager::Register("A", [](km::Scene&) {});
        km::SceneManager::Register("B", [](km::Scene&) {});
        km::SceneManager::LoadScene("A");
    }
};

TEST_F(PoolTest, AReturnedInstanceIsReusedReparentedAndRepositioned) {
    TemplateRef shell = MakeTemplate("Shell");
    km::GameObject* holder = km::GameObject::Create("Holder");
    km::GameObject* first = ObjectPools::GetObject(shell, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "Shell(Clone)");
    EXPECT_TRUE(first->IsActiveSelf());
    EXPECT_EQ(first->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(ObjectPools::Instance()->HandedOutCount(), 1u);
    EXPECT_EQ(ObjectPools::Instance()->GetGameObject()->GetName(), "Object Pool");

    // Destroy here gives the instance back rather than ending it: it is switched off and moved
    // under the pool's object, and the pointer stays usable.
    ObjectPools::Destroy(first);
    EXPECT_FALSE(first->IsActiveSelf());
    EXPECT_EQ(first->GetTransform().GetParent(), &ObjectPools::Instance()->GetTransform());
    EXPECT_EQ(ObjectPools::Instance()->IdleCount(shell), 1u);

    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // With a parent given, the position and rotation are read back as the local pose under that
    // parent. The instance must leave the pool's object and take the new pose, or it would keep
    // the one from its first use.
    km::GameObject* again = ObjectPools::GetObject(shell, {4, 5, 6}, turn, &holder->GetTransform());
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->IsActiveSelf());
    EXPECT_EQ(again->GetTransform().GetParent(), &holder->GetTransform());
    EXPECT_EQ(again->GetTransform().GetLocalPosition(), glm::vec3(4, 5, 6));
    // For unit quaternions a dot product of 1 means the same rotation.
    EXPECT_NEAR(glm::dot(again->GetTransform().GetLocalRotation(), turn), 1.0f, 1e-6f);

    // Another template never takes this one's idle instances.
    ObjectPools::Destroy(again);
    km::GameObject* other = ObjectPools::GetObject(MakeTemplate("Casing"));
    EXPECT_NE(other, first);
    EXPECT_EQ(ObjectPools::Instance()->IdleCount(shell), 1u);
}

TEST_F(PoolTest, ASecondReturnAndAStrangerAreRefusedWithAnError) {
    TemplateRef shell = MakeTemplate("Shell");
    km::GameObject* obj = ObjectPools::GetObject(shell);
    ObjectPools::Destroy(obj);
    EXPECT_EQ(CountLog("Unable to pool "), 0);
    ObjectPools::Destroy(obj);
    EXPECT_EQ(CountLog("Unable to pool Shell(Clone) (" + std::to_string(obj->GetInstanceId()) + ")"), 1);
    // Two idle entries for one object would let two later requests receive the same instance.
    EXPECT_EQ(ObjectPools::Instance()->IdleCount(shell), 1u);  // not pushed twice

    // An object that the pool did not hand out is refused and left untouched: still active, still
    // without a parent.
    km::GameObject* stranger = km::GameObject::Create("Stranger");
    ObjectPools::Destroy(stranger);
    EXPECT_EQ(CountLog("Unable to pool Stranger"), 1);
    EXPECT_TRUE(stranger->IsActiveSelf());
    EXPECT_EQ(stranger->GetTransform().GetParent(), nullptr);
}

TEST_F(PoolTest, IdleInstancesDestroyedMeanwhileAreSkipped) {
    TemplateRef shell = MakeTemplate("Shell");
    km::GameObject* a = ObjectPools::GetObject(shell);
    km::GameObject* b = ObjectPools::GetObject(shell);
    // Idle instances are taken last in, first out, so returning a and then b puts b at the front
    // for the next request.
    ObjectPools::Destroy(a);
    ObjectPools::Destroy(b);
    km::GameObject::Destroy(b);  // the most recent one is gone
    km::FrameLoop::Step(1);
    // The dead b is passed over and a is handed out. That leaves nothing idle, so the request
    // after it has to build a new instance.
    EXPECT_EQ(ObjectPools::GetObject(shell), a);
    km::GameObject* fresh = ObjectPools::GetObject(shell);
    EXPECT_NE(fresh, a);
    EXPECT_TRUE(fresh->IsAlive());
}

TEST_F(PoolTest, APoolDiesWithItsSceneAndTheNextOneIsMadeInTheNewScene) {
    TemplateRef shell = MakeTemplate("Shell");
    km::GameObject* obj = ObjectPools::GetObject(shell);
    ObjectPools::Destroy(obj);
    ObjectPools* oldPool = ObjectPools::Instance();
    EXPECT_EQ(oldPool->GetGameObject()->GetScene()->GetName(), "A");
    // Taken before the scene change, because the raw pointer must not be used once the pool is
    // gone. The handle can still be asked and then reads as false.
    const km::Handle<ObjectPools> oldHandle = oldPool->GetHandleAs<ObjectPools>();

    km::SceneManager::LoadScene("B");
    EXPECT_FALSE(oldHandle);
    ObjectPools* pool = ObjectPools::Instance();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->GetGameObject()->GetScene()->GetName(), "B");
    // The template is the same one, yet the new pool starts with nothing idle: returned instances
    // do not carry over from scene A.
    EXPECT_EQ(pool->IdleCount(shell), 0u);
    EXPECT_NE(ObjectPools::GetObject(shell), nullptr);

    // One more scene change: the subscription was ended and made again by the new pool.
    km::SceneManager::LoadScene("A");
    EXPECT_EQ(ObjectPools::Instance()->GetGameObject()->GetScene()->GetName(), "A");
}

TEST_F(PoolTest, TextItemsAreReusedPerCurrencyWhateverTheirTemplate) {
    // Counts calls to the loader, which shows when a cached template or an idle item was used
    // instead.
    int loads = 0;
    TemplateLoader::SetLoader([&](std::string_view path) -> TemplateRef {
        ++loads;
        if (path == "UnPack/CoinText") return MakeTemplate("CoinText");
        if (path == "UnPack/DiamondText") return MakeTemplate("DiamondText");
        return nullptr;
    });
    ObjectPool* pool = ObjectPool::GetInstance();
    EXPECT_EQ(pool, ObjectPool::GetInstance());

    km::GameObject* coin = pool->GetObj(CurrencyType::Coin, "CoinText");
    ASSERT_NE(coin, nullptr);
    // This pool gives the instance its plain name, without the "(Clone)" that ObjectPools leaves
    // on it.
    EXPECT_EQ(coin->GetName(), "CoinText");
    pool->RecycleObj(CurrencyType::Coin, coin->GetComponent<TextItem>());
    EXPECT_FALSE(coin->IsActiveSelf());
    EXPECT_EQ(pool->IdleCount(CurrencyType::Coin), 1u);

    // Asked under another template name, the idle coin item comes back anyway.
    km::GameObject* again = pool->GetObj(CurrencyType::Coin, "DiamondText");
    EXPECT_EQ(again, coin);
    EXPECT_TRUE(again->IsActiveSelf());
    // The idle item was taken before any template lookup, so "DiamondText" was never loaded.
    EXPECT_EQ(loads, 1);

    // A different currency has its own list.
    EXPECT_NE(pool->GetObj(CurrencyType::Diamond, "CoinText"), coin);
    EXPECT_EQ(loads, 1);  // the template is kept by name

    // A missing template is remembered as missing.
    EXPECT_EQ(pool->GetObj(CurrencyType::Dollar, "Nothing"), nullptr);
    EXPECT_EQ(pool->GetObj(CurrencyType::Dollar, "Nothing"), nullptr);
    // Two requests for "Nothing" add a single load, from 1 to 2, since the null result is cached
    // as well.
    EXPECT_EQ(loads, 2);

    pool->RecycleObj(CurrencyType::Coin, coin->GetComponent<TextItem>());
    // Clearing drops the idle lists and the cached templates together. The request for "CoinText"
    // below therefore goes back to the loader and raises the count to 3.
    pool->OnClear();
    EXPECT_EQ(pool->IdleCount(CurrencyType::Coin), 0u);
    EXPECT_TRUE(coin->IsAlive());  // the items belong to the scene
    pool->GetObj(CurrencyType::Coin, "CoinText");
    EXPECT_EQ(loads, 3);
}

}  // namespace

namespace {

// Uses a template read from a file instead of a builder. The pool finds idle instances by
// template, so reuse works only if loading the same path again yields the same template.
TEST_F(PoolTest, BuiltInTemplatesKeepOneIdPerPathAcrossLoads) {
    std::filesystem::create_directories(TempDir() / "UnPack");
    std::ofstream(TempDir() / "UnPack" / "Shell.json")
        << R"({"type": "template", "root": {"name": "Shell"}})";
    km::Resources::SetRoot(TempDir());

    TemplateRef a = TemplateLoader::Load("UnPack/Shell");
    ASSERT_NE(a, nullptr);
    // Paths that differ only in letter case lead to the same template.
    EXPECT_EQ(TemplateLoader::Load("unpack/shell"), a);
    EXPECT_EQ(TemplateLoader::Load("UnPack/Missing"), nullptr);

    km::GameObject* obj = ObjectPools::GetObject(a, {1, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->GetName(), "Shell(Clone)");
    ObjectPools::Destroy(obj);
    // Loads the path again instead of reusing the variable, which is how separate callers would
    // come to share one set of idle instances.
    EXPECT_EQ(ObjectPools::GetObject(TemplateLoader::Load("UnPack/Shell")), obj);
}

}  // namespace
