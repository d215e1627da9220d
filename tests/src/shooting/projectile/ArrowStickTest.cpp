// A projectile stuck into its final target: where the target parents it, which targets hide it or
// keep it without marks, and the spark a stuck arrow sets off.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/ClipPlayer.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Projector.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Layers.h"
#include "shooting/projectile/ArrowDecals.h"
#include "shooting/projectile/ArrowObject.h"
#include "shooting/record/ShootData.h"
#include "src/shooting/ShootingFixture.h"
#include "targets/behaviours/TargetExplodEffect.h"
#include "targets/behaviours/burst/ExplodingFruit.h"
#include "ui/effects/ShadowProjector.h"

namespace shootingtest {
namespace {

// Arrows, shadows and hit records are put together by hand here, so a test controls the references
// an arrow follows.
class ArrowStickTest : public ShootingTest {
protected:
    // An arrow with a decal object and a fading decal, on the layer "Arrow".
    ArrowObject* Arrow() {
        km::GameObject* root = km::GameObject::Create("Arrow");
        // Inactive while the components and handles are filled in, so that whatever runs on
        // activation finds the arrow complete.
        root->SetActive(false);
        const auto child = [&](const char* name) {
            km::GameObject* c = km::GameObject::Create(name);
            c->GetTransform().SetParent(&root->GetTransform(), false);
            return c;
        };
        auto* a = root->AddComponent<ArrowObject>();
        a->arrowHeader = child("Header")->GetHandle();
        a->arrowAnim = child("Model")->AddComponent<km::ClipPlayer>()->GetHandleAs<km::ClipPlayer>();
        a->decalEffect = child("Decal")->GetHandle();
        km::GameObject* scar = child("Scar");
        auto* image = scar->AddComponent<km::SpriteRenderer>();
        auto* decals = scar->AddComponent<ArrowDecals>();
        decals->image = image->GetHandleAs<km::SpriteRenderer>();
        a->arrowDecals = decals->GetHandleAs<ArrowDecals>();
        root->SetActive(true);
        // Called last so that the children exist to receive the layer. It must differ from
        // Default, or the later check that attaching moves the arrow and its header to Default
        // would prove nothing.
        a->ChangeChildLayer("Arrow");
        return a;
    }
    // A shadow projector at (2, 0, 38) that the arrow names.
    km::GameObject* Shadow(ArrowObject* a) {
        km::GameObject* obj = km::GameObject::Create("Shadow");
        // Away from the origin, so a reparenting that lost the world pose would show.
        obj->GetTransform().SetPosition({2, 0, 38});
        obj->AddComponent<km::Projector>();
        auto* shadow = obj->AddComponent<ShadowProjector>();
        a->shadowTarget = shadow->GetHandleAs<ShadowProjector>();
        return obj;
    }
    // A record whose last hit is on `t`'s collider.
    ShootData HitOn(TargetObject* t, WeaponType weapon = WeaponType::Riflt) {
        ShootData d = ShootData::GetData({0, 1.5f, 0}, {0, 1.5f, 40}, {0, 1.5f, 40}, {0, 1.5f, 20}, 0.1f,
                                         EnvMaterials::wood, HitObjectType::Target, 0);
        d.weaponType = weapon;
        km::Collider* col = t->m_objShape->GetComponentInChildren<km::Collider>();
        // Adding a hit needs the list that GetData makes; a default-constructed record has none.
        // The hit point's z of 39.9 is the front face of a box 0.2 deep centred at 40.
        d.listResults->push_back(
            ShootResult::GetData(t->ID(), {0, 0, 1}, {0, 1.5f, 39.9f}, 0.1f, -1, 10, col));
        return d;
    }
};

// The places rank in this order: the fruit's own root, the hit collider, the target's arrow root,
// the target object. Each case offers the expected place together with one that ranks lower,
// except Target, which has only the object itself.
TEST_F(ArrowStickTest, ATargetTakesTheArrowUnderTheHitColliderElseItsRootElseItself) {
    // Fruit: an exploding fruit's own arrow root comes before the hit collider.
    enum class Under { Collider, Root, Target, Fruit };
    for (const Under under : {Under::Collider, Under::Root, Under::Target, Under::Fruit}) {
        SCOPED_TRACE(static_cast<int>(under));
        km::GameObject* obj = Box("T", {0, 1.5f, 40}, {1, 1, 0.2f});
        km::GameObject* root = km::GameObject::Create("root");
        root->GetTransform().SetParent(&obj->GetTransform(), false);
        TargetObject* t = Target(obj, TargetAttribs::ExistByRound);
        // Also set for Collider, so that case shows the collider winning over the root.
        if (under == Under::Root || under == Under::Collider) t->m_transArrowRoot = root->GetHandle();
        if (under == Under::Fruit) {
            auto* fruit = obj->AddComponent<ExplodingFruit>();
            fruit->attchArrowRoot = root->GetHandle();
            t->aniPlayer = fruit->GetHandleAs<AnimationPlayer>();
        }
        ArrowObject* a = Arrow();
        a->GetTransform().SetPosition({1, 2, 3});
        t->AttachArrow(
            a, under != Under::Root && under != Under::Target ? obj->GetComponent<km::Collider>() : nullptr);
        const km::Transform* expect =
            under == Under::Root || under == Under::Fruit ? &root->GetTransform() : &obj->GetTransform();
        EXPECT_EQ(a->GetTransform().GetParent(), expect);
        EXPECT_EQ(a->GetTransform().GetPosition(), glm::vec3(1, 2, 3)) << "world pose kept";
        EXPECT_EQ(a->GetGameObject()->GetLayer(), km::Layers::NameToLayer("Default"));
        EXPECT_EQ(a->arrowHeader->GetLayer(), km::Layers::NameToLayer("Default"));
    }
}

// In every row the arrow is parented to the target's shape, even when it is hidden, and its shadow
// goes along. A living character hides the arrow; a dead one shows it, but without the decal
// object and the scar.
TEST_F(ArrowStickTest, AStuckArrowIsHiddenOrMarkedByItsTargetAndCarriesItsShadow) {
    struct Case {
        const char* name;
        bool character;
        int life;
        bool shown;
        bool marks;
        WeaponType weapon = WeaponType::Riflt;
    };
    const Case cases[] = {
        {"a plain target", false, 1, true, true},
        {"a living character target", true, 1, false, false},
        {"a dead character target", true, 0, true, false},
        {"a machine gun's arrow", false, 1, true, false, WeaponType::Machinegun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TargetObject* t = Target(Box("T", {0, 1.5f, 40}, {1, 1, 0.2f}), TargetAttribs::ExistByRound);
        if (c.character)
            t->aniPlayer = t->m_objShape->AddComponent<TargetExplodEffect>()->GetHandleAs<AnimationPlayer>();
        // Life alone separates the two character rows: 1 is living, 0 is dead.
        t->Life(c.life);
        ArrowObject* a = Arrow();
        km::GameObject* shadow = Shadow(a);
        a->final_to = t;
        a->PlayHitAnimation(HitOn(t, c.weapon));
        EXPECT_EQ(a->GetTransform().GetParent(), &t->m_objShape->GetTransform());
        EXPECT_EQ(shadow->GetTransform().GetParent(), &a->GetTransform());
        EXPECT_EQ(shadow->GetTransform().GetPosition(), glm::vec3(2, 0, 38)) << "world pose kept";
        if (c.weapon == WeaponType::Machinegun) continue;
        EXPECT_EQ(a->GetGameObject()->IsActiveSelf(), c.shown);
        EXPECT_EQ(a->decalEffect->IsActiveSelf(), c.marks);
        EXPECT_EQ(a->arrowDecals->GetGameObject()->IsActiveSelf(), c.marks);
        if (c.marks) {
            // The mark goes to the record's hit point at z = 39.9, while the arrow was created at
            // the origin.
            EXPECT_NEAR(a->decalEffect->GetTransform().GetPosition().z, 39.9f, 1e-4f);
        }
    }
    // Without a final target nothing happens.
    TargetObject* t = Target(Box("T", {0, 1.5f, 40}, {1, 1, 0.2f}), TargetAttribs::ExistByRound);
    ArrowObject* a = Arrow();
    km::GameObject* shadow = Shadow(a);
    // The record still names the target's id and collider, yet without final_to neither the arrow
    // nor its shadow is attached.
    a->PlayHitAnimation(HitOn(t));
    EXPECT_EQ(a->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(shadow->GetTransform().GetParent(), nullptr);
}

TEST_F(ArrowStickTest, AnArrowTemplateNamesItsShadowWhichFindsItsProjector) {
    // shadowTarget is a path from the root to an object declared later in the same template, so
    // the reference can be resolved only after the children are made. The template uses no assets,
    // so the resolver may return null for any request.
    auto tmpl =
        km::Template::FromJson(nlohmann::json::parse(R"({"type": "template", "root": {"name": "Bolt",
        "components": [{"type": "ArrowObject", "fields": {"shadowTarget": {"ref": "Model/Shadow"}}}],
        "children": [{"name": "Model", "children": [{"name": "Shadow", "components": [
          {"type": "Projector", "fields": {"orthographic": true}}, {"type": "ShadowProjector"}]}]}]}})"),
                               "Bolt", "Bolt.json", [](std::string_view) -> km::AssetRef { return nullptr; });
    ASSERT_TRUE(tmpl);
    km::GameObject* bolt = km::Instantiate(*tmpl);
    ASSERT_TRUE(bolt);
    // The template sets no projector on the ShadowProjector; the component looks for the one on
    // its own object, and the frame gives it time to do so.
    Frames(1);
    km::GameObject* shadowObj = bolt->GetTransform().Find("Model/Shadow")->GetGameObject();
    ShadowProjector* shadow = bolt->GetComponent<ArrowObject>()->shadowTarget.Get();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->GetGameObject(), shadowObj);
    EXPECT_EQ(shadow->_projector.Get(), shadowObj->GetComponent<km::Projector>());
    EXPECT_EQ(CountLog(""), 0);
}

// At 6 frames per 0.1 s the state changes at indexes 6, 12 and so on up to 78, which makes 78 / 6
// = 13 changes. The first change hides the spark, so every odd one does, and the 13th leaves it
// hidden.
TEST_F(ArrowStickTest, ASparkBlinksEveryTenthOfASecondForOnePointThreeSeconds) {
    TargetObject* t = Target(Box("T", {0, 1.5f, 40}, {1, 1, 0.2f}), TargetAttribs::ExistByRound);
    ArrowObject* a = Arrow();
    t->AttachArrow(a, t->m_objShape->GetComponent<km::Collider>());
    km::GameObject* spark = km::GameObject::Create("Spark");
    // sparkleOnCollision is not given the spark; it has to reach it as a child of the shape the
    // arrow is attached to.
    spark->GetTransform().SetParent(&t->m_objShape->GetTransform(), false);
    spark->SetActive(false);
    t->sparkleOnCollision(a, 0);
    EXPECT_TRUE(spark->IsActiveSelf()) << "shown at once";
    std::vector<bool> shown;
    // 90 frames are 1.5 s, which leaves 11 frames after the last change to show that the blinking
    // has stopped.
    for (int f = 0; f < 90; ++f) {
        Frames(1);
        shown.push_back(spark->IsActiveSelf());
    }
    EXPECT_TRUE(shown[0]);
    int flips = 0;
    int lastFlip = 0;
    for (size_t i = 1; i < shown.size(); ++i)
        if (shown[i] != shown[i - 1]) {
            ++flips;
            lastFlip = static_cast<int>(i);
        }
    // Hidden and shown again every 6 frames from the frame after the first showing; the hidden
    // step ending 1.4 s after the start (the first past 1.3 s) ends it, hidden.
    EXPECT_EQ(flips, 13);
    EXPECT_EQ(lastFlip, 78);
    EXPECT_FALSE(shown.back());
    // Not for a target that does not count.
    t->isRealTarget = false;
    spark->SetActive(false);
    t->sparkleOnCollision(a, 0);
    // A counting target shows its spark at once, so three frames are enough to see that nothing
    // started.
    Frames(3);
    EXPECT_FALSE(spark->IsActiveSelf());
}

}  // namespace
}  // namespace shootingtest
