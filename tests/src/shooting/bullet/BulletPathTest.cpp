// The dormant bullet path: the bullet's effects by weapon id, and the adapter that loads the
// bullet into the bow's arrow node on the battle events nothing in the game sends.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/events/Messenger.h"
#include "engine/res/Resources.h"
#include "shooting/aim/AimController.h"
#include "shooting/bullet/ArcheryAdapter.h"
#include "shooting/bullet/BulletController.h"
#include "src/shooting/ShootingFixture.h"

namespace {

using shootingtest::ShootingTest;

// Tails for weapon 83 (twice: the first is kept) and a badly named one, a hit effect for 83.
constexpr const char* kBullet = R"({"type": "template", "root": {
  "name": "Bullet", "active": false, "components": [{"type": "corvane.BulletController", "fields": {
    "commonFlyingEffect": {"ref": "Common"},
    "specTailingEffects": [{"ref": "Tails/83"}, {"ref": "Tails/tail"}, {"ref": "Tails/Second"}],
    "specHitEffects": [{"ref": "Hits/83"}]}}],
  "children": [
    {"name": "Common", "active": false},
    {"name": "Tails", "children": [{"name": "83", "active": false}, {"name": "tail", "active": false},
                                   {"name": "Second", "active": false}]},
    {"name": "Hits", "children": [{"name": "83", "active": false}]}]}})";

// Builds the bullet from kBullet and offers the short reads that the tests share. The effect tests
// call the bullet's On... methods themselves, while the adapter test reaches a bullet loaded from
// the resources through broadcasts.
class BulletPathTest : public ShootingTest {
protected:
    // Returns null when the template fails to parse or to instantiate, so each caller asserts on
    // the result before using it. The resolver gives null for every outside asset; the refs in
    // kBullet name children of the template itself.
    corvane::BulletController* MakeBullet() {
        auto t = km::Template::FromJson(nlohmann::json::parse(kBullet), "Bullet", "Bullet.json",
                                        [](std::string_view) -> km::AssetRef { return nullptr; });
        km::GameObject* obj = t ? km::Instantiate(*t) : nullptr;
        if (!obj) return nullptr;
        // Renamed before the component is made, so the second tail repeats the first's id.
        obj->GetTransform().Find("Tails/Second")->GetGameObject()->SetName("83");
        // Activation lets the component fill its effect maps from the renamed children. Switching
        // off again leaves the bullet hidden, the state the tests expect before a first shot.
        obj->SetActive(true);
        obj->SetActive(false);
        return obj->GetComponent<corvane::BulletController>();
    }
    // Reads the object's own flag, so an effect counts as shown even while the bullet above it is
    // still inactive. The path must exist under the bullet: a hit effect that OnDone has detached
    // can no longer be found this way.
    static bool Shown(corvane::BulletController& b, const char* path) {
        return b.GetTransform().Find(path)->GetGameObject()->IsActiveSelf();
    }
    static ShootData Shot(int weaponId, WeaponType type) {
        ShootData d;
        d.weaponId = weaponId;
        d.weaponType = type;
        d.fireDestPos = {1, 2, 30};
        return d;
    }
};

TEST_F(BulletPathTest, EffectsAreMappedByWeaponIdTheFirstOfTwoKeptABadNameSkipped) {
    ClearLog();
    corvane::BulletController* b = MakeBullet();
    ASSERT_NE(b, nullptr);
    // The log was cleared before MakeBullet, so the one error counted here comes from the child
    // called "tail".
    EXPECT_EQ(CountLog("effect \"tail\" is not named by a weapon id, skipped", km::LogLevel::Error), 1);
    // Three tails go in and one entry comes out: "tail" has no id and "Second", now named 83,
    // repeats an id already taken. The assert also guards the lookup of 83 below.
    ASSERT_EQ(b->specTailingEffectDic.size(), 1u);
    EXPECT_EQ(b->specTailingEffectDic.at(83), b->specTailingEffects[0]);
    EXPECT_EQ(b->specHitEffectDic.size(), 1u);
}

TEST_F(BulletPathTest, TheShotsEventsSwitchTheEffectsByWeapon) {
    corvane::BulletController* b = MakeBullet();
    ASSERT_NE(b, nullptr);
    km::GameObject* obj = b->GetGameObject();
    // Before any shot: only hiding.
    b->OnDone();
    b->OnMiss();
    EXPECT_FALSE(Shown(*b, "Hits/83"));
    EXPECT_FALSE(obj->IsActiveSelf());

    // Weapon 61 has no tail in kBullet. Ten frames outlast the 0.1 s after which a rifle's bullet
    // appears, so a late showing would be caught.
    b->OnFire(Shot(61, WeaponType::Shotgun));
    Frames(10);
    EXPECT_FALSE(Shown(*b, "Common")) << "a shotgun without a tail shows nothing";
    EXPECT_FALSE(obj->IsActiveSelf());

    // Weapon 81 has no tail either, but a rifle falls back to the common effect. That effect is
    // switched on at once, the bullet itself only after 0.1 s: at 1/60 s a frame, 5 frames are
    // 0.083 s and 7 are 0.117 s.
    b->OnFire(Shot(81, WeaponType::Riflt));
    EXPECT_TRUE(Shown(*b, "Common"));
    Frames(5);
    EXPECT_FALSE(obj->IsActiveSelf());
    Frames(2);
    EXPECT_TRUE(obj->IsActiveSelf()) << "0.1 s later";
    b->OnReuse();
    EXPECT_FALSE(obj->IsActiveSelf());
    EXPECT_FALSE(b->currShootData.has_value());

    b->OnFire(Shot(83, WeaponType::Riflt));
    EXPECT_FALSE(Shown(*b, "Common")) << "the tail replaces the common effect";
    EXPECT_TRUE(Shown(*b, "Tails/83"));
    // Fetched before OnDone, which takes the effect out of the bullet's hierarchy.
    km::GameObject* hit = b->specHitEffectDic.at(83).Get();
    b->OnDone();
    EXPECT_FALSE(b->specTailingEffects[0].Get()->IsActiveSelf());
    EXPECT_TRUE(hit->IsActiveSelf());
    EXPECT_EQ(hit->GetTransform().GetParent(), nullptr) << "detached";
    EXPECT_EQ(hit->GetTransform().GetPosition(), glm::vec3(1, 2, 30));
    // The hit effect has no parent now, so hiding the bullet would not hide it; OnReuse has to
    // switch it off itself.
    b->OnReuse();
    EXPECT_FALSE(hit->IsActiveSelf());
}

// The adapter loads the bullet under the bow's arrow node once; a node that already holds a
// "Bullet" keeps it and the current bullet is only hidden.
TEST_F(BulletPathTest, TheAdapterLoadsTheBulletIntoTheArrowNodeOnce) {
    km::Resources::SetRoot(std::string(KM_INSTALLDATA_DIR) + "/resources");
    km::GameObject* adapterObj = km::GameObject::Create("Adapter");
    auto* adapter = adapterObj->AddComponent<ArcheryAdapter>();
    km::GameObject* human = km::GameObject::Create("Human");
    auto* aim = km::GameObject::Create("Aim")->AddComponent<AimController>();
    // The arrow node is looked up below this object, which has no children yet.
    aim->m_aimTrans = human->GetHandle();
    Frames(1);
    km::Messenger::Broadcast<AimController*>("BATTLE_ENTER", aim);
    Frames(5);
    EXPECT_EQ(adapter->currBullet.Get(), nullptr) << "waits for the arrow node";
    km::GameObject* node = human;
    std::string path(ArcheryAdapter::kArrowNode);
    // Builds one child per path segment, each under the one before. For "A/B" the first pass cuts
    // at 1 and makes A, the second takes the end, 3, as its cut and makes B, and from = 4 ends the
    // loop. node is then the deepest object, the one the bullet must hang from.
    for (size_t from = 0; from <= path.size();) {
        const size_t slash = std::min(path.find('/', from), path.size());
        km::GameObject* child = km::GameObject::Create(path.substr(from, slash - from));
        child->GetTransform().SetParent(&node->GetTransform(), false);
        node = child;
        from = slash + 1;
    }
    // No event is sent after the node appears, so the load must come from the adapter's own
    // continued waiting.
    Frames(2);
    corvane::BulletController* bullet = adapter->currBullet.Get();
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->GetGameObject()->GetName(), "Bullet");
    EXPECT_EQ(bullet->GetTransform().GetParent(), &node->GetTransform());
    EXPECT_FALSE(bullet->GetGameObject()->IsActiveSelf());

    // Shown by hand, so that the hiding after BATTLE_RESET can be observed.
    bullet->GetGameObject()->SetActive(true);
    km::Messenger::Broadcast<AimController*, Shoot_Status, bool>("BATTLE_RESET", aim, Shoot_Status::Idle,
                                                                 false);
    Frames(10);
    EXPECT_EQ(node->GetTransform().GetChildCount(), 1) << "no second bullet";
    EXPECT_EQ(adapter->currBullet.Get(), bullet);
    EXPECT_FALSE(bullet->GetGameObject()->IsActiveSelf()) << "hidden again";

    const ShootData shot = Shot(81, WeaponType::Riflt);
    // Checked without running a frame: the shot reaches the bullet during the broadcast itself.
    km::Messenger::Broadcast<const ShootData*>("SHOOT_GO", &shot);
    EXPECT_TRUE(bullet->currShootData.has_value());
    km::Messenger::Broadcast("REUSE_BULLET");
    EXPECT_FALSE(bullet->currShootData.has_value());
}

}  // namespace
