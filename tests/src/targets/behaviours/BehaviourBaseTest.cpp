// The behaviour base and the declared behaviours: every template-carried target component is
// registered, every behaviour keeps the base answers, and a declared behaviour on a template
// passes its type test.
#include "targets/behaviours/AnimationPlayer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "src/targets/TargetsFixture.h"
#include "targets/behaviours/TargetExplodEffect.h"
#include "targets/behaviours/burst/ExplodingFruit.h"
#include "targets/model/TargetData.h"
#include "targets/model/TargetObject.h"

namespace targettest {
namespace {

// Checks AnimationPlayer, the base class of the target behaviours, and the component registry that
// creates components by name. SlotProbe overrides the four reactions to see where PlayAnimation
// sends each state. The name lists below are looked up in the registry, and the behaviours among
// them are added to fresh objects and cast to AnimationPlayer. The last test goes from template
// text through the aniPlayer reference in TargetData to a TargetObject.
class BehaviourBaseTest : public TargetsTest {};

// Records which slot PlayAnimation reached.
class SlotProbe : public AnimationPlayer {
public:
    std::string last;
    // Starts at -1, a value the tests do not pass, so a 6 can only have arrived through hit.
    int life = -1;
    float idle() override { return Note("idle", 1); }
    float reaction() override { return Note("reaction", 2); }
    // Of the four slots only hit is given the life number.
    float hit(ShootResult*, ShootData*, int l) override {
        life = l;
        return Note("hit", 3);
    }
    float death(ShootResult*, ShootData*) override { return Note("death", 4); }

private:
    // Each slot returns a different number, so a test sees both which slot was reached and that
    // its result came back through PlayAnimation.
    float Note(const char* slot, float seconds) {
        last = slot;
        return seconds;
    }
};

TEST_F(BehaviourBaseTest, PlayAnimationCallsTheSlotOfTheState) {
    SlotProbe* p = km::GameObject::Create("T")->AddComponent<SlotProbe>();
    struct Case {
        TargetObjAniState state;
        const char* slot;
        float seconds;
    };
    // The wait state and the unlisted value 9 reach no slot: `last` stays empty and the result is
    // 0.
    const Case cases[] = {
        {TargetObjAniState::idle, "idle", 1}, {TargetObjAniState::reaction, "reaction", 2},
        {TargetObjAniState::hit, "hit", 3},   {TargetObjAniState::death, "death", 4},
        {TargetObjAniState::wait, "", 0},     {static_cast<TargetObjAniState>(9), "", 0},
    };
    for (const Case& c : cases) {
        // Without this the wait and 9 cases would still see "death" from the pass before them.
        p->last.clear();
        EXPECT_EQ(p->PlayAnimation(c.state, nullptr, nullptr, 6), c.seconds) << static_cast<int>(c.state);
        EXPECT_EQ(p->last, c.slot) << static_cast<int>(c.state);
    }
    // The last argument must reach hit unchanged; the table above checks only the slot and the
    // result.
    p->PlayAnimation(TargetObjAniState::hit, nullptr, nullptr, 6);
    EXPECT_EQ(p->life, 6);
}

// Every behaviour a target template can name, and the other components a target holds.
constexpr const char* kBehaviours[] = {
    "AnimationPlayer", "EnemyCtrl", "EnemyTest", "SkillBulletController", "TargetStateManager",
};
// Behaviours with answers of their own (tested with their code): registered behaviours.
constexpr const char* kOwnAnswers[] = {
    "TargetExplodEffect",
    "TargetHoneyFlyingEffect",
    "PhysicPlayBottleCtrl",
    "PhysicPlayBreakCtrl",
    "PhysicPlayEnemyCtrl",
    "PhysicPlayGavelockCtrl",
    "BeAttackController",
    "BoomController",
    "ClownController",
    "destruction",
    "ExplodingFruit",
    "ExplodingKeyPig",
    "ExplodSpreadEffect",
    "TimeBombTarget",
    "BreakFruit",
    "DropDownController",
    "DropDownTarget",
    "FeituDropArmController",
    "Zombie",
    "ZombieBeAttackContrl",
};
// These names are only looked up in the registry. They are not created or cast, so a name here
// need not be a behaviour.
constexpr const char* kComponents[] = {
    "TargetData",           "TargetController",      "TargetEnterLocation", "ColliderInfo",
    "MaterialType",         "RoleHaemalStrandCtrl",  "HpManager",           "SkillController",
    "BuffManager",          "MonsterAnimController", "EnemyController",     "BlastingPromptCtrl",
    "TargetRendererGather", "ZombieAniEvent",        "N2Controller",        "HaemalStrandInfo",
    "PracticeHeamalStrans", "LifebarManager",
};
// The physics and small components beside the behaviours.
constexpr const char* kSmallComponents[] = {
    "OpenRigidBodyOnShoot", "CameraDisableOnMatchEnd", "AutoRotation", "ShootFruit",
    "HornetController",     "TransformLightProbPower", "Bow",
};

// The two behaviour lists differ in what is asked of them: a name in kBehaviours must give each
// base answer below, one in kOwnAnswers must only have the right type. A behaviour that gains a
// different answer to one of these calls has to move from the first list to the second.
TEST_F(BehaviourBaseTest, EveryBehaviourKeepsTheBaseAnswers) {
    for (const char* name : kBehaviours) {
        const km::ComponentType* type = km::ComponentRegistry::Find(name);
        // ASSERT ends the test here for an unregistered name, because the next lines dereference
        // the type.
        ASSERT_NE(type, nullptr) << name;
        km::GameObject* obj = km::GameObject::Create(name);
        // The registry hands back a component of any kind, so the cast is what proves that this
        // one is a behaviour.
        auto* b = dynamic_cast<AnimationPlayer*>(km::ComponentRegistry::AddTo(*obj, *type));
        ASSERT_NE(b, nullptr) << name << " is a behaviour";
        EXPECT_FALSE(b->StopAnimation()) << name;
        EXPECT_FALSE(b->PauseAnimation()) << name;
        EXPECT_FALSE(b->PauseAnimation(0.0f)) << name;
        // Asked after two pause calls, so it also shows that pausing leaves no paused state behind
        // in the base.
        EXPECT_FALSE(b->IsAnimPause()) << name;
        EXPECT_EQ(b->idle(), 0.0f) << name;
        EXPECT_EQ(b->reaction(), 0.0f) << name;
        // The base hit and death accept null shot arguments and answer 0, a reaction that takes no
        // time.
        EXPECT_EQ(b->hit(nullptr, nullptr, 0), 0.0f) << name;
        EXPECT_EQ(b->death(nullptr, nullptr), 0.0f) << name;
        EXPECT_EQ(b->MissAction(), 0.0f) << name;
        EXPECT_EQ(b->CongratulateAction(), 0.0f) << name;
        EXPECT_EQ(b->CongratulateHighAction(), 0.0f) << name;
        EXPECT_EQ(b->CongratulateClapAction(), 0.0f) << name;
    }
    for (const char* name : kOwnAnswers) {
        const km::ComponentType* type = km::ComponentRegistry::Find(name);
        ASSERT_NE(type, nullptr) << name;
        km::GameObject* obj = km::GameObject::Create(name);
        // Only the type is checked: calling the reactions would run each behaviour's own code on
        // an object that holds nothing else.
        EXPECT_NE(dynamic_cast<AnimationPlayer*>(km::ComponentRegistry::AddTo(*obj, *type)), nullptr) << name;
    }
    for (const char* name : kComponents)
        EXPECT_NE(km::ComponentRegistry::Find(name), nullptr) << name;
    for (const char* name : kSmallComponents)
        EXPECT_NE(km::ComponentRegistry::Find(name), nullptr) << name;
}

TEST_F(BehaviourBaseTest, ADeclaredBehaviourOnATemplatePassesItsTypeTest) {
    // The aniPlayer field names the ExplodingFruit component, which stands after TargetData in the
    // list, so the reference has to work for a component declared later.
    km::GameObject* obj = Make(R"({"type": "template", "root": {"name": "Melon", "components": [
        {"type": "TargetData", "fields": {"shape": {"aniPlayer": {"ref": "", "component": "ExplodingFruit"}}}},
        {"type": "ExplodingFruit"}]}})");
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(CountLog("", km::LogLevel::Warning), 0);
    // The field is typed as the base class, so the casts below are needed to tell which behaviour
    // it really holds.
    AnimationPlayer* behaviour = obj->GetComponent<TargetData>()->shape.aniPlayer.Get();
    ASSERT_NE(behaviour, nullptr);
    EXPECT_NE(dynamic_cast<ExplodingFruit*>(behaviour), nullptr);
    // The counter-check: the cast must fail for a different behaviour, or the one above would
    // prove little.
    EXPECT_EQ(dynamic_cast<TargetExplodEffect*>(behaviour), nullptr);
    TargetObject t;
    // A bare TargetObject with only the behaviour filled in; an ExplodingFruit must not make it
    // count as a woman target.
    t.aniPlayer = obj->GetComponent<TargetData>()->shape.aniPlayer;
    EXPECT_FALSE(t.IsWoman());
}

}  // namespace
}  // namespace targettest
