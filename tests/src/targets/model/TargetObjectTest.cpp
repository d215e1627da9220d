// The target record: its table-derived answers, stat operations, binding to an object that
// exists (with a row made in code) and its score zones.
#include "targets/model/TargetObject.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/match/ShootMediator.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Colliders.h"
#include "src/targets/TargetsFixture.h"
#include "targets/behaviours/TargetExplodEffect.h"
#include "targets/behaviours/burst/BeAttackController.h"
#include "targets/behaviours/burst/ExplodingFruit.h"
#include "targets/behaviours/destruction.h"
#include "targets/lifebars/RoleHaemalStrandCtrl.h"
#include "targets/looks/TargetRendererGather.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetData.h"

namespace targettest {
namespace {

using Ctrl = corvane::TargetController;

// Most tests either bind a record to an object through InitInfo or fill m_targetData directly when
// the answer under test needs no object.
class TargetObjectTest : public TargetsTest {
protected:
    // A record over a fresh object, bound to `row`.
    std::unique_ptr<TargetObject> Over(const corvane::TargetDataDefine& row) {
        // The record is made on the heap so that its address stays the same when it is handed to
        // the test; binding can store that address in components, as the renderer gather's
        // targetObj shows.
        auto t = std::make_unique<TargetObject>();
        t->InitInfo(row, km::GameObject::Create("Box"), nullptr, 0, {}, {});
        return t;
    }
};

TEST_F(TargetObjectTest, DistanceLimitClassComesFromTheTwoDistanceBits) {
    struct Case {
        int flags;
        TrackDis_Status cls;
    };
    // Bits 16 and 32 together select the class: both give Short_3, 32 alone Short_2, 16 alone
    // Short_1. Other bits must not disturb it, so 112 (64 + 48) answers like 48 and 80 (64 + 16)
    // like 16.
    const Case cases[] = {
        {48, TrackDis_Status::Short_3}, {32, TrackDis_Status::Short_2},  {16, TrackDis_Status::Short_1},
        {0, TrackDis_Status::None},     {112, TrackDis_Status::Short_3}, {80, TrackDis_Status::Short_1},
        {64, TrackDis_Status::None},
    };
    for (const Case& c : cases) {
        TargetObject t;
        t.m_targetData = Row(9001, c.flags);
        EXPECT_EQ(t.distanceLimist(), c.cls) << "flags " << c.flags;
        EXPECT_EQ(t.hasDistanceLimit(), c.cls != TrackDis_Status::None) << "flags " << c.flags;
    }
}

TEST_F(TargetObjectTest, OnlyAWholeAttribOfZeroIsImmortal) {
    struct Case {
        int attrib;
        int life;
        bool dead;
        bool activated;
    };
    const Case cases[] = {
        {0, 0, false, true},                          // immortal: hittable with no life left
        {2, 0, false, false},                         // DeadNextRound with no life
        {2, 3, false, true},    {0, 0, true, false},  // dead beats immortal
        {64, 0, false, false},   // a flag test for ExistAlways passes, but the whole value is not 0
        {128, 0, false, false},  // AutoPlay alone is not immortal either
    };
    for (const Case& c : cases) {
        auto t = Over(Row(9001, c.attrib, c.life));
        // Activation combines three inputs: a dead target is never activated, and a living one
        // needs either life above 0 or immortality. Immortality is fixed by the row at binding,
        // while IsDead can change afterwards.
        t->IsDead = c.dead;
        EXPECT_EQ(t->m_isImmortal, c.attrib == 0) << "attrib " << c.attrib;
        EXPECT_EQ(t->IsActivated(), c.activated) << "attrib " << c.attrib << " life " << c.life;
    }
}

TEST_F(TargetObjectTest, DodgeAndLifeStayInTheirRanges) {
    struct Case {
        const char* op;
        float from;
        float by;
        float to;
    };
    const Case cases[] = {
        {"reduce", 75, 10, 65},
        {"reduce", 5, 10, 0},
        {"reduce", 90, 5, 70},  // capped at 70, not 100
        {"add", 75, 50, 125},   // unclamped
    };
    // ReduceDodge subtracts first and then clamps to 0 to 70, so 90 - 5 = 85 ends at 70, and a
    // reduction can lower the value by more than was asked. AddDodge has no such limit: 75 + 50
    // stays 125.
    for (const Case& c : cases) {
        TargetObject t;
        t.CurDodge = c.from;
        if (std::string_view(c.op) == "reduce")
            t.ReduceDodge(c.by);
        else
            t.AddDodge(c.by);
        EXPECT_EQ(t.CurDodge, c.to) << c.op << " " << c.by << " from " << c.from;
    }
    TargetObject t;
    // mDodge is the base value and CurDodge the working one. IncreaseDodge changes only the
    // working value, so ResetDodge can go back to 12.
    t.mDodge = 12;
    t.IncreaseDodge();
    EXPECT_EQ(t.CurDodge, 40);
    t.ResetDodge();
    EXPECT_EQ(t.CurDodge, 12);

    // MaxLife has to be set before AddLife is used, as it is the upper limit: 8 + 5 = 13 is cut to
    // 10. A negative amount works as damage and stops at 0 instead of going below it.
    t.MaxLife = 10;
    t.Life(8);
    t.AddLife(5);
    EXPECT_EQ(t.Life(), 10);
    t.AddLife(-20);
    EXPECT_EQ(t.Life(), 0);
}

TEST_F(TargetObjectTest, ASignMatchesAnyMarkableTextThatContainsItsDistance) {
    struct Case {
        const char* markable;
        const char* sign;
        bool match;
    };
    const Case cases[] = {
        {"50|130@4@2", "cmsdistancesign@130", true},
        {"50|130@4@2", "cmsdistancesign@30", true},  // plain substring: 130 holds 30
        {"50|70", "cmsdistancesign@30", false},
        {"", "cmsdistancesign@30", false},
    };
    for (const Case& c : cases) {
        TargetObject t;
        // The distance is taken from the sign's name, after the @, and searched for as text in the
        // markable string. No number is parsed, so 30 is found inside 130, while an empty markable
        // string matches nothing here.
        t.m_targetData = Row(30, 1, 1, c.sign);
        EXPECT_EQ(t.theSpecDistance(c.markable), c.match) << c.markable << " / " << c.sign;
    }
}

TEST_F(TargetObjectTest, IdIsTheObjectsInstanceIdAndZeroOnceItIsGone) {
    auto t = Over(Row(9001, 2));
    // The raw pointer is taken while the object lives. After the step below it may no longer be
    // used, which is why the later checks ask only the record.
    km::GameObject* obj = t->m_objShape.Get();
    ASSERT_NE(obj, nullptr);
    EXPECT_GT(t->ID(), 0);
    EXPECT_EQ(t->ID(), obj->GetInstanceId());
    km::GameObject::Destroy(obj);
    // The id is read through the object on each call and not stored at binding, so it drops to 0
    // as soon as Destroy is called.
    EXPECT_EQ(t->ID(), 0) << "from Destroy on, before the flush";
    km::FrameLoop::Step(1);
    EXPECT_EQ(t->ID(), 0);
    EXPECT_EQ(TargetObject().ID(), 0) << "no object";
}

TEST_F(TargetObjectTest, TableAnswersOfTheRow) {
    TargetObject t;
    struct Die {
        int rule, reId;
        bool immediately, next;
    };
    // A following object needs both a ReID other than 0 and a DieRule that creates one. Rules 1
    // and 2 create it immediately; rule 4 has one but not immediately; rule 0 has none even with
    // ReID 5.
    for (Die d : {Die{1, 5, true, true}, Die{2, 5, true, true}, Die{4, 5, false, true},
                  Die{0, 5, false, false}, Die{1, 0, false, false}}) {
        t.m_targetData.DieRule = d.rule;
        t.m_targetData.ReID = d.reId;
        EXPECT_EQ(t.hasNextObjCreateImmediately(), d.immediately) << d.rule << "/" << d.reId;
        EXPECT_EQ(t.hasNextObj(), d.next) << d.rule << "/" << d.reId;
    }
    // 13 is the last value that maps to a material entry; 14 and -1 lie just outside the range and
    // fall back to None instead of being cast to an undeclared value.
    for (auto [m, mat] : {std::pair{6, EnvMaterials::metal}, std::pair{13, EnvMaterials::Max},
                          std::pair{14, EnvMaterials::None}, std::pair{-1, EnvMaterials::None}}) {
        t.m_targetData.Material = m;
        EXPECT_EQ(t.material(), mat) << m;
    }
    EXPECT_EQ(t.monsterType(), Global::MonsterType::Enemy);
    EXPECT_FLOAT_EQ(t.radius(), 1.8f);
}

// A target template with a controller listing its colliders, a behaviour, a life bar and a
// renderer gather.
constexpr const char* kDuck = R"({"type": "template", "root": {"name": "Duck", "tag": "Target",
  "components": [
    {"type": "TargetData", "fields": {"shape": {"center": {"ref": "Body"},
        "aniPlayer": {"ref": "", "component": "ExplodingFruit"}, "hitColor": "#FF0000"}}},
    {"type": "TargetController", "fields": {"colliders": [
        {"collider": {"ref": "Body", "component": "BoxCollider"}, "score": 10},
        {"collider": {"ref": "Head", "component": "BoxCollider"}, "score": 50}]}},
    {"type": "ExplodingFruit"}, {"type": "RoleHaemalStrandCtrl"}, {"type": "TargetRendererGather"}],
  "children": [
    {"name": "Body", "components": [{"type": "BoxCollider"}]},
    {"name": "Head", "components": [{"type": "BoxCollider"}], "children": [{"name": "root"}]},
    {"name": "Side", "components": [{"type": "BoxCollider"}]},
    {"name": "modelCenter"}]}})";

TEST_F(TargetObjectTest, BindingToAnObjectTakesItsComponentsAndTheLevelsEntries) {
    km::GameObject* duck = Make(kDuck);
    ASSERT_NE(duck, nullptr);
    auto t = std::make_unique<TargetObject>();
    TargetManager manager;
    // An entry belongs to the target whose id stands before the &. So "9001&30;31" fills
    // openRigiBody and "9001&40" moveRigiBody, while "12&9001" is ignored: there 9001 is only a
    // listed id of target 12.
    t->InitInfo(Row(9001, 8, 4, "Duck"), duck, &manager, 0, {"9001&30;31", "12&9001"}, {"7&1", "9001&40"});
    auto* data = duck->GetComponent<TargetData>();
    // The template leaves targetDataID out, so 9001 can only have come from the row during
    // binding.
    EXPECT_EQ(data->targetDataID, 9001);
    EXPECT_EQ(data->openRigiBody, (std::vector<int32_t>{30, 31}));
    EXPECT_EQ(data->moveRigiBody, (std::vector<int32_t>{40}));
    // A six-digit colour has no alpha part and gets full opacity.
    EXPECT_EQ(data->shape.hitColor, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(t->m_shape.Get(), data);
    EXPECT_EQ(t->targetCtrl.Get(), duck->GetComponent<Ctrl>());
    EXPECT_EQ(t->roleHaemalStrandCtrl.Get(), duck->GetComponent<RoleHaemalStrandCtrl>());
    EXPECT_EQ(t->Life(), 4);
    EXPECT_EQ(t->MaxLife, 4);
    EXPECT_FALSE(t->m_isImmortal);
    EXPECT_FALSE(t->isDistanceMark);
    EXPECT_TRUE(t->animFirstPlay);
    EXPECT_EQ(t->GetTargetMgr(), &manager);
    EXPECT_EQ(t->mediator(), nullptr) << "a manager made without a match";
    EXPECT_EQ(t->Tag(), "Target");
    EXPECT_EQ(t->customerRenderer(), duck->GetComponent<TargetRendererGather>());
    // The link runs both ways: the record finds the gather, and the gather holds a plain pointer
    // back to the record, which has to be cleared when the record dies.
    EXPECT_EQ(t->customerRenderer()->targetObj, t.get());

    // The behaviour comes from the shape data (the spawn binds it the same way).
    auto* fruit = duck->GetComponent<ExplodingFruit>();
    // The template's empty ref with a component name resolves to that component on the template's
    // own object.
    ASSERT_EQ(data->shape.aniPlayer.Get(), fruit);
    t->aniPlayer = data->shape.aniPlayer;
    fruit->targetObj = t.get();
    EXPECT_FALSE(t->IsWoman());
    EXPECT_EQ(t->GetBeAttackCtrl(), nullptr);
    EXPECT_EQ(t->GetHiddenDestruction(), nullptr);

    // A record that goes away leaves no pointer to it behind.
    t.reset();
    EXPECT_EQ(fruit->targetObj, nullptr);
    EXPECT_EQ(duck->GetComponent<TargetRendererGather>()->targetObj, nullptr);
}

TEST_F(TargetObjectTest, ADistanceSignIsNamedInAnyCase) {
    // The marker may stand anywhere in the resource name and needs no distance after it, as the
    // last name shows; case is ignored throughout.
    for (const char* name : {"cmsdistancesign@30", "CMSDistanceSign@50", "Board_cmsDISTANCEsign"}) {
        auto t = Over(Row(30, 1, 1, name));
        EXPECT_TRUE(t->isDistanceMark) << name;
    }
    EXPECT_FALSE(Over(Row(30, 1, 1, "Board"))->isDistanceMark);
}

TEST_F(TargetObjectTest, BehaviourQueriesAnswerByClass) {
    km::GameObject* obj = km::GameObject::Create("T");
    TargetObject t;
    EXPECT_FALSE(t.IsWoman()) << "no behaviour";
    // The queries look only at the behaviour in aniPlayer, not at the object's components. The
    // earlier ones stay on the object after each replacement, yet IsWoman turns false as soon as
    // aniPlayer points to another class.
    t.aniPlayer = obj->AddComponent<TargetExplodEffect>()->GetHandleAs<AnimationPlayer>();
    EXPECT_TRUE(t.IsWoman());
    t.aniPlayer = obj->AddComponent<destruction>()->GetHandleAs<AnimationPlayer>();
    EXPECT_FALSE(t.IsWoman());
    EXPECT_NE(t.GetHiddenDestruction(), nullptr);
    t.aniPlayer = obj->AddComponent<BeAttackController>()->GetHandleAs<AnimationPlayer>();
    EXPECT_NE(t.GetBeAttackCtrl(), nullptr);
    EXPECT_EQ(t.GetFeituDrop(), nullptr);
    EXPECT_EQ(t.GetSkillBulletController(), nullptr);
}

TEST_F(TargetObjectTest, AControllerListsTheScoreZonesAndSwitchesThemOff) {
    km::GameObject* duck = Make(kDuck);
    // The test holds the only lasting owner of the match and gives the manager a plain pointer, so
    // resetting it further down really ends the match.
    auto match = std::make_shared<ShootMediator>();
    TargetManager manager(match.get());
    TargetObject t;
    t.InitInfo(Row(9001, 2, 1, "Duck"), duck, &manager, 0, {}, {});
    // InitData works on what InitInfo has bound, so the order is fixed. It decides whether the
    // target is real, switches off the listed colliders and, when there is a match, installs
    // OnAutoDestory.
    t.InitData();
    auto* body = Child(duck, "Body")->GetComponent<km::BoxCollider>();
    auto* head = Child(duck, "Head")->GetComponent<km::BoxCollider>();
    auto* side = Child(duck, "Side")->GetComponent<km::BoxCollider>();
    EXPECT_TRUE(t.isRealTarget);
    EXPECT_FALSE(body->IsEnabled());
    EXPECT_FALSE(head->IsEnabled());
    EXPECT_TRUE(side->IsEnabled()) << "not listed";
    EXPECT_FALSE(t.IsBlockExplod);
    // The two centres have different sources: transCenter follows the reference in the shape data,
    // while ModelCenter matches the child called modelCenter.
    EXPECT_EQ(t.transCenter.Get(), Child(duck, "Body"));
    EXPECT_EQ(t.ModelCenter.Get(), Child(duck, "modelCenter"));
    EXPECT_TRUE(t.m_dicScoreColliders.empty()) << "zones live in the controller";
    EXPECT_EQ(t.mediator(), match.get());

    // The countdown's end reaches the match only while the match lives.
    auto* ctrl = duck->GetComponent<Ctrl>();
    // The handler outlives the match, so it has to check that the match still exists on each call.
    // A plain captured pointer would dangle in the second call below.
    ASSERT_TRUE(ctrl->OnAutoDestory);
    ctrl->OnAutoDestory();
    match.reset();
    ctrl->OnAutoDestory();  // the match is gone: nothing happens
}

TEST_F(TargetObjectTest, WhoIsARealTargetWithAController) {
    struct Case {
        Ctrl::ObstacleType type;
        bool listed;
        const char* resource;
        bool real;
    };
    // With a controller, a target is real if colliders are listed or its type is CSMonster or
    // CSMonsterBullet. The sign name overrides both, which is why the last case lists a collider
    // and is still not real.
    const Case cases[] = {
        {Ctrl::ObstacleType::None, true, "Duck", true},
        {Ctrl::ObstacleType::None, false, "Duck", false},
        {Ctrl::ObstacleType::CSMonster, false, "Duck", true},
        {Ctrl::ObstacleType::CSMonsterBullet, false, "Duck", true},
        {Ctrl::ObstacleType::None, true, "cmsdistancesign@30", false},  // a sign is never real
    };
    for (const Case& c : cases) {
        km::GameObject* obj = km::GameObject::Create("T");
        auto* box = obj->AddComponent<km::BoxCollider>();
        auto* ctrl = obj->AddComponent<Ctrl>();
        ctrl->TcType = c.type;
        // The list must be filled before InitData, which reads it to decide both realness and
        // which colliders to switch off.
        if (c.listed) ctrl->colliders.push_back({box->GetHandleAs<km::Collider>(), 10});
        TargetObject t;
        t.InitInfo(Row(9001, 2, 1, c.resource), obj, nullptr, 0, {}, {});
        t.InitData();
        EXPECT_EQ(t.isRealTarget, c.real) << static_cast<int>(c.type) << " " << c.resource;
        // A collider is switched off only when it is listed and the target is real, so the sign's
        // listed collider stays enabled.
        EXPECT_EQ(box->IsEnabled(), !(c.listed && c.real)) << static_cast<int>(c.type) << " " << c.resource;
        EXPECT_FALSE(ctrl->OnAutoDestory) << "no match";
    }
}

// A controller-less template: colliders named by integers are zones.
constexpr const char* kPlate = R"({"type": "template", "root": {"name": "Plate",
  "components": [{"type": "TargetData"}],
  "children": [
    {"name": "1", "components": [{"type": "BoxCollider"}]},
    {"name": "2", "components": [{"type": "BoxCollider"}]},
    {"name": "x", "components": [{"type": "BoxCollider"}]},
    {"name": "Off", "active": false, "children": [{"name": "3", "components": [{"type": "BoxCollider"}]}]},
    {"name": "score"}, {"name": "blockExplod"}]}})";

TEST_F(TargetObjectTest, WithoutAControllerCollidersNamedByIntegersAreZones) {
    km::GameObject* plate = Make(kPlate);
    TargetObject t;
    t.InitInfo(Row(9002, 2, 1, "Plate"), plate, nullptr, 0, {}, {});
    t.InitData(nullptr);
    auto collider = [&](const char* path) { return Child(plate, path)->GetComponent<km::BoxCollider>(); };
    // The index starts at 0 for the collider named 1, and -1 means "not a zone". Callers must
    // compare with -1, since 0 is a valid zone.
    EXPECT_EQ(t.getScoreIndex(collider("1")), 0);
    EXPECT_EQ(t.getScoreIndex(collider("2")), 1);
    EXPECT_EQ(t.getScoreIndex(collider("x")), -1);
    EXPECT_EQ(t.getScoreIndex(collider("Off/3")), -1) << "inactive descendants are not searched";
    EXPECT_EQ(t.getScoreIndex(nullptr), -1);
    EXPECT_FALSE(collider("1")->IsEnabled());
    EXPECT_FALSE(collider("2")->IsEnabled());
    EXPECT_TRUE(collider("x")->IsEnabled());
    EXPECT_TRUE(t.isRealTarget) << "has a child named score";
    EXPECT_TRUE(t.IsBlockExplod);
    EXPECT_EQ(t.transCenter.Get(), plate) << "no centre in the shape: the object itself";

    // A distance sign gets no zones.
    km::GameObject* sign = Make(kPlate);
    TargetObject s;
    s.InitInfo(Row(30, 1, 1, "cmsdistancesign@30"), sign, nullptr, 0, {}, {});
    s.InitData(nullptr);
    EXPECT_TRUE(s.m_dicScoreColliders.empty());
    EXPECT_TRUE(Child(sign, "1")->GetComponent<km::BoxCollider>()->IsEnabled());
}

TEST_F(TargetObjectTest, NodesAreFoundByNameWithTheCentreAsFallback) {
    km::GameObject* duck = Make(kDuck);
    TargetObject t;
    t.InitInfo(Row(9001, 2, 1, "Duck"), duck, nullptr, 0, {}, {});
    // The centre used as fallback below is set here, so FindNode can only give it after InitData.
    t.InitData();
    km::Transform* centre = &Child(duck, "Body")->GetTransform();
    EXPECT_EQ(t.FindNode("Head"), &Child(duck, "Head")->GetTransform());
    EXPECT_EQ(t.FindNode(duck->GetName()), &duck->GetTransform()) << "the object itself first";
    for (const char* name : {"", "none", "NONE", "Tail"})
        EXPECT_EQ(t.FindNode(name), centre) << '"' << name << '"';

    // The search goes below the direct children: this node sits under Head.
    t.FindArrowRoot("root");
    EXPECT_EQ(t.m_transArrowRoot.Get(), Child(duck, "Head/root"));
    // Unlike FindNode, there is no fallback to the centre. The first pass starts with the root
    // found above still set, so it also shows that a failed search clears the old result.
    for (const char* name : {"", "none", "Tail"}) {
        t.FindArrowRoot(name);
        EXPECT_FALSE(t.m_transArrowRoot) << '"' << name << '"';
    }
}

TEST_F(TargetObjectTest, PlacementWritesLocalOrWorldValues) {
    km::GameObject* parent = km::GameObject::Create("Parent");
    // The parent's offset of 100 along z makes the two modes differ: local z 3 is world 103, while
    // world z 3 needs local 3 - 100 = -97.
    parent->GetTransform().SetPosition({0, 0, 100});
    auto t = Over(Row(9001, 2));
    km::GameObject* obj = t->m_objShape.Get();
    obj->GetTransform().SetParent(&parent->GetTransform(), false);
    t->SetPos(1, 2, 3, false);
    EXPECT_EQ(obj->GetTransform().GetLocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(t->getWorldPos(), glm::vec3(1, 2, 103));
    t->SetPos(glm::vec3(1, 2, 3), true);
    EXPECT_EQ(obj->GetTransform().GetLocalPosition(), glm::vec3(1, 2, -97));
    t->SetScale(glm::vec3(2));
    EXPECT_EQ(obj->GetTransform().GetLocalScale(), glm::vec3(2));
    // Angles are in degrees: a quarter turn about y points forward along +x. The tolerance absorbs
    // the rounding of the rotation, and the unrotated parent adds nothing.
    t->SetRotation(glm::vec3(0, 90, 0));
    const glm::vec3 forward = obj->GetTransform().Forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace targettest
