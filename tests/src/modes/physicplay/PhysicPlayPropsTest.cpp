// Bottles, gates and enemies: a bottle scores once where it lands and asks the match whether it
// ends, blasts score only in range, a gate swings once per rest, and an enemy falls from its first
// contact only and keeps its round open until it is killed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "battle/match/ShootMediator.h"
#include "engine/anim/Animator.h"
#include "engine/physics/HingeJoint.h"
#include "engine/render/TextMesh.h"
#include "engine/res/Resources.h"
#include "modes/physicplay/PhysicPlayBottleCtrl.h"
#include "modes/physicplay/PhysicPlayEnemyCtrl.h"
#include "modes/physicplay/PhysicPlayGavelockCtrl.h"
#include "src/modes/physicplay/PhysicPlayFixture.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetController.h"
#include "ui/FloatDamageText.h"

namespace physicplaytest {
namespace {

// Drops bottles, sets off blasts, pushes gates and hits enemies, then checks the score, the
// match's end and the state of the bodies. SetUp builds the match, its goal list and the target
// registry around the base fixture, and the bottles made by Bottle() are wired to that registry.
// Bottles meet the ground through the stepped physics, while gates and enemies get their hits by
// direct calls, so each contact's moment and speed are exact. Messages such as open and boom are
// broadcast, and Frames() must run before results that come from physics or timers can be read.
class PhysicPlayPropsTest : public PhysicPlayTest {
protected:
    void SetUp() override {
        PhysicPlayTest::SetUp();
        std::filesystem::create_directories(TempDir() / "UnPack");
        // The stream is a temporary, so the template is flushed and closed at the end of this
        // statement, before the resource root is pointed at the directory. It holds just a text
        // mesh, which is what Texts() looks for.
        std::ofstream(TempDir() / "UnPack" / "DamageText.json")
            << R"({"type": "template", "root": {"name": "DamageText", "components": [{"type": "TextMesh"}]}})";
        km::Resources::SetRoot(TempDir());
        match_ = std::make_shared<ShootMediator>();
        match_->CurPlayer = std::make_shared<PlayerInfo>();
        // The bottle cases are chosen around the last goal, 50: a score of 10 stays below all
        // three, while 45 + 10 = 55 passes it.
        challenge_.Condition = {30, 40, 50};
        match_->challenge = &challenge_;
        registry_ = std::make_unique<TargetManager>(match_.get());
    }
    void TearDown() override {
        // Bottle() stores the registry's raw pointer in target records, so the targets are cleared
        // before the registry goes, and both before the base fixture takes down the scene.
        targets_.clear();
        registry_.reset();
        PhysicPlayTest::TearDown();
    }

    // A bottle standing 3 units above a ground slab, its first zone scoring `zone`.
    PhysicPlayBottleCtrl* Bottle(int row, int zone, const glm::vec3& pos = {0, 3, 0}) {
        // The controller comes from the base fixture's Prop(), and what is added below ties it to
        // this test's registry and scoring. The match and registry must therefore exist already,
        // which SetUp sees to.
        auto* b = Prop<PhysicPlayBottleCtrl>(row, pos, 2);
        TargetObject* t = b->targetObj;
        t->mTargetMgr = registry_.get();
        km::GameObject* body = Find(b->GetGameObject(), "model/body");
        auto* ctrl = b->GetGameObject()->AddComponent<corvane::TargetController>();
        // The zone score is paired with the body's own collider, so the bottle's points are found
        // through this list. A zone of 0 stands for a bottle that gives no points.
        ctrl->colliders.push_back({body->GetComponent<km::Collider>()->GetHandleAs<km::Collider>(), zone});
        t->targetCtrl = ctrl->GetHandleAs<corvane::TargetController>();
        // The handler sits on the body, the object with the collider, and passes contacts on to
        // the bottle controller further up.
        body->AddComponent<PhysicPlayBottleCollusionHandler>()->bottleCtrl =
            b->GetHandleAs<PhysicPlayBottleCtrl>();
        return b;
    }
    void Ground() {
        km::GameObject* g = km::GameObject::Create("Ground");
        g->SetLayer(km::Layers::NameToLayer("Ground"));
        // The slab is 1 unit high and centred at -0.5, so its top face lies exactly at y = 0 and a
        // bottle's height reads directly as its distance from the ground.
        g->GetTransform().SetPosition({0, -0.5f, 0});
        g->AddComponent<km::BoxCollider>()->SetSize({20, 1, 20});
    }
    // The floating texts shown so far.
    static std::vector<km::TextMesh*> Texts() {
        // A missing parent node gives an empty list rather than a failure, so this can be called
        // before a text has ever been shown.
        std::vector<km::TextMesh*> out;
        if (km::GameObject* node = km::GameObject::Find("DamageTextTrans"))
            node->GetComponentsInChildren(out, true);
        return out;
    }

    // Members are destroyed from last to first: the registry goes before the match it was built
    // on, and the match before the goal list it points at. Keep this order.
    corvane::ChallengeDataDefine challenge_;
    std::shared_ptr<ShootMediator> match_;
    std::unique_ptr<TargetManager> registry_;
};

// Each case drops a fresh bottle in the same match, so score, texts and end state have to be set
// or measured anew on every pass.
TEST_F(PhysicPlayPropsTest, ABottleScoresItsZoneOnceWhereItLandsAndAsksForTheEnd) {
    struct Case {
        int zone;
        int scoreBefore;
        int scoreAfter;
        bool text;
        bool end;
    };
    const Case cases[] = {
        {10, 0, 10, true, false},   // short of the goal: no end
        {10, 45, 55, true, true},   // reaches the crown score: the match ends
        {0, 45, 45, false, false},  // no zone score: nothing added or shown, nothing asked
    };
    Ground();
    // A target still standing in the round: only the goal ends the match.
    TargetObject standing;
    standing.isRealTarget = true;
    // The registry keeps the address of a local here, so the list must be emptied before this test
    // returns.
    TargetManager::Instance()->roundTargets[0] = {&standing};
    for (const Case& c : cases) {
        // The trace number tells the cases apart: 1000, 1045 and 45.
        SCOPED_TRACE(c.zone * 100 + c.scoreBefore);
        match_->CurPlayer->curScore = c.scoreBefore;
        // Texts from earlier cases may still be in the scene, so the check below looks for one
        // more than before rather than for a total.
        const size_t textsBefore = Texts().size();
        auto* bottle = Bottle(1902, c.zone);
        Frames(1);
        physicplay::BroadcastOpen({});
        // 60 frames of 0.02 s are 1.2 s. Under ordinary gravity a 3-unit fall takes about 0.8 s,
        // which leaves time for the landing to be handled.
        Frames(60);
        EXPECT_TRUE(bottle->mIsOnGround);
        EXPECT_TRUE(bottle->targetObj->IsDead);
        EXPECT_EQ(match_->CurPlayer->curScore, c.scoreAfter);
        const auto texts = Texts();
        // This has to stop the test on a mismatch, because the last text is read next and the list
        // could be empty.
        ASSERT_EQ(texts.size(), textsBefore + (c.text ? 1 : 0));
        if (c.text) {
            const km::TextMesh* t = texts.back();
            EXPECT_EQ(t->GetText(), "+10");
            EXPECT_EQ(t->GetColor(), FloatDamageText::yellowCol);
            // 3 units over where the body landed, and rising 3 more once its clip has run.
            EXPECT_LT(t->GetGameObject()->GetTransform().GetPosition().y - 2 * FloatDamageText::kRise, 1.0f);
        }
        // An end that was asked for may still be waiting or may already have happened within the
        // 60 frames, so either one counts.
        EXPECT_EQ(match_->HasPendingEnd() || match_->isMatchEnd, c.end) << "the match's end begun or pending";
        // A second ground contact does nothing more.
        bottle->KilledByDropDown();
        EXPECT_EQ(match_->CurPlayer->curScore, c.scoreAfter);
        // The match is shared by the cases. An end left over from the second one would make the
        // third, which expects none, fail.
        match_->CancelPendingEnds();
        match_->mIsBottleMatch = match_->isMatchEnd = false;
        match_->delayTime = 0;
        // Removed at once, so the next open broadcast and the next drop at the same spot meet only
        // the new bottle.
        km::GameObject::DestroyImmediate(bottle->GetGameObject());
    }
    // With the round cleared, a landing bottle ends a practice match whatever the score.
    standing.IsDead = true;
    // With a score of 0 and a bottle worth 0, the goals can't end the match, so an end here can
    // come only from the cleared round.
    match_->CurPlayer->curScore = 0;
    Bottle(1903, 0);
    Frames(1);
    physicplay::BroadcastOpen({});
    Frames(60);
    EXPECT_TRUE(match_->HasPendingEnd() || match_->isMatchEnd);
    TargetManager::Instance()->roundTargets.clear();
}

// The blast has a radius of 4 around (0, 3, 0). One bottle stands 1 unit away and the other 8, so
// only the first is hit.
TEST_F(PhysicPlayPropsTest, ABlastScoresABottleInRangeAndOnlyReleasesOneOutside) {
    auto* near = Bottle(11, 10, {1, 3, 0});
    auto* far = Bottle(12, 10, {8, 3, 0});
    Frames(1);
    physicplay::BroadcastBoom(glm::vec3(0, 3, 0), 4.0f, 999.0f);
    EXPECT_TRUE(near->targetObj->IsDead);
    // The whole model is hidden when the bottle breaks, and the pieces are what moves from then
    // on.
    EXPECT_FALSE(Find(near->GetGameObject(), "model")->IsActiveSelf());
    EXPECT_FALSE(far->targetObj->IsDead);
    EXPECT_FALSE(ModelBody(far)->IsKinematic()) << "released";
    // Both bottles are worth 10, so a total of 20 would mean the distant one had scored too.
    EXPECT_EQ(match_->CurPlayer->curScore, 10);
    Frames(1);
    // The broadcast carries a power of 999, so a piece below 60 units per second shows that it
    // wasn't passed on as the push.
    EXPECT_LT(glm::length(Piece(near, 0)->GetVelocity()), 60.0f) << "the blast's power is not used";
}

TEST_F(PhysicPlayPropsTest, AGateSwingsOncePerRestAndTurnsBack) {
    km::GameObject* gate = km::GameObject::Create("Gate");
    km::GameObject* part = km::GameObject::Create("gate");
    part->GetTransform().SetParent(&gate->GetTransform(), false);
    part->AddComponent<km::BoxCollider>();
    auto* body = part->AddComponent<km::Rigidbody>();
    // Without gravity the push is the only source of speed, which the checks on the velocity's
    // length depend on.
    body->SetUseGravity(false);
    auto* ctrl = gate->AddComponent<PhysicPlayGavelockCtrl>();
    ctrl->modelRigi = body->GetHandleAs<km::Rigidbody>();
    ctrl->turnForce = 100;  // 100 N over one 0.02 s step on 1 kg: 2 units per second
    Frames(1);
    ctrl->hit(nullptr, nullptr, 0);
    Frames(1);
    EXPECT_TRUE(ctrl->isRotate);
    EXPECT_NEAR(glm::length(body->GetVelocity()), 2.0f, 0.05f);
    // The gate is still turning. A second push in the same direction would bring it to about 4
    // units per second instead of 2.
    ctrl->hit(nullptr, nullptr, 0);
    Frames(1);
    EXPECT_NEAR(glm::length(body->GetVelocity()), 2.0f, 0.05f) << "a hit while swinging does nothing";

    // Turned by 1.2 radians by hand, so that the way back to rest has a real angle to undo.
    part->GetTransform().SetLocalRotation(glm::quat(glm::vec3(0, 1.2f, 0)));
    // Down from 2 to 0.5 units per second, which is slow enough for the next frame to treat the
    // swing as over and stop the body dead.
    body->SetVelocity({0, 0, 0.5f});
    Frames(1);
    EXPECT_FALSE(ctrl->isRotate);
    EXPECT_EQ(body->GetVelocity(), glm::vec3(0.0f));
    Frames(101);  // 2 s and a frame
    EXPECT_NEAR(glm::angle(part->GetTransform().GetLocalRotation()), 0.0f, 1e-3f);
    ctrl->hit(nullptr, nullptr, 0);
    Frames(1);
    EXPECT_TRUE(ctrl->isRotate) << "at rest it reacts again";
}

TEST_F(PhysicPlayPropsTest, AHingedGateSwingsAboutItsHingeToItsStopAndTurnsBackOnIt) {
    // The template's set-up: the swinging part's body in the middle of the leaf, hinged to the
    // world on its left edge, stopping at 80 degrees either way.
    km::GameObject* gate = km::GameObject::Create("Gate");
    km::GameObject* part = km::GameObject::Create("gate");
    part->GetTransform().SetParent(&gate->GetTransform(), false);
    // The leaf is 1 unit wide, so its left edge is at x = -0.5, the same point as the joint's
    // anchor below.
    part->AddComponent<km::BoxCollider>()->SetSize({1, 2, 0.1f});
    auto* body = part->AddComponent<km::Rigidbody>();
    body->SetUseGravity(false);
    auto* hinge = part->AddComponent<km::HingeJoint>();
    hinge->anchor = {-0.5f, 0, 0};
    hinge->axis = {0, 1, 0};
    hinge->useLimits = true;
    hinge->minAngle = -80;
    hinge->maxAngle = 80;
    auto* ctrl = gate->AddComponent<PhysicPlayGavelockCtrl>();
    ctrl->modelRigi = body->GetHandleAs<km::Rigidbody>();
    ctrl->hinge = hinge->GetHandleAs<km::HingeJoint>();
    // Three times the push of the free gate, so that the leaf really reaches its stop instead of
    // slowing down on the way.
    ctrl->turnForce = 300;
    Frames(1);
    // Gives the world position of the hinged edge. The gate stands at the origin, so it should
    // stay near (-0.5, 0, 0) at every angle.
    const auto edge = [&] {
        return part->GetTransform().GetPosition() +
               part->GetTransform().GetRotation() * glm::vec3(-0.5f, 0, 0);
    };

    ctrl->hit(nullptr, nullptr, 0);
    Frames(1);
    EXPECT_TRUE(ctrl->isRotate);
    float widest = 0;
    int frames = 0;
    // The limit of 200 frames, or 4 s, keeps a swing that never ends from hanging the test; the
    // check after the loop then reports it.
    while (ctrl->isRotate && frames++ < 200) {
        Frames(1);
        // The absolute value is taken because the push may turn the leaf either way, and the stops
        // are symmetric.
        widest = std::max(widest, std::fabs(hinge->GetAngle()));
    }
    EXPECT_FALSE(ctrl->isRotate) << "the stop ends the swing";
    EXPECT_GT(widest, 60.0f);
    EXPECT_LT(widest, 90.0f) << "the stop gives a little under a hard push";
    // Shows that the joint holds. Turning 80 degrees about its centre instead would move the edge
    // by 2 * 0.5 * sin(40°), about 0.64 units.
    EXPECT_LT(glm::length(edge() - glm::vec3(-0.5f, 0, 0)), 0.03f);

    Frames(101);  // the 2 s turn back and a frame
    EXPECT_LT(std::fabs(hinge->GetAngle()), 6.0f);
    EXPECT_LT(glm::length(edge() - glm::vec3(-0.5f, 0, 0)), 0.05f) << "it turned back about the hinge";
}

TEST_F(PhysicPlayPropsTest, AnEnemyFallsOnlyFromAFastFirstContactAndStaysAliveUntilKilled) {
    struct Case {
        float firstSpeed;
        bool fallen;
    };
    // The second contact is at speed 5 in both cases. After a slow first one it must change
    // nothing, which shows that the first contact alone decides.
    const Case cases[] = {{0.2f, false}, {5.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstSpeed);
        km::GameObject* enemyObj = km::GameObject::Create("Enemy");
        km::GameObject* model = km::GameObject::Create("model");
        model->GetTransform().SetParent(&enemyObj->GetTransform(), false);
        auto* animator = model->AddComponent<km::Animator>();
        km::GameObject* bodyObj = km::GameObject::Create("body");
        bodyObj->GetTransform().SetParent(&enemyObj->GetTransform(), false);
        auto* col = bodyObj->AddComponent<km::BoxCollider>();
        auto* body = bodyObj->AddComponent<km::Rigidbody>();
        auto* enemy = enemyObj->AddComponent<PhysicPlayEnemyCtrl>();
        enemy->model = model->GetHandle();
        enemy->mainRigi = body->GetHandleAs<km::Rigidbody>();
        enemy->mainCol = col->GetHandleAs<km::Collider>();
        auto* data = enemyObj->AddComponent<TargetData>();
        // The target record reaches the enemy through its shape's animation player, so the enemy
        // controller is registered in that role.
        data->shape.aniPlayer = enemy->GetHandleAs<AnimationPlayer>();
        auto record = std::make_unique<TargetObject>();
        record->isRealTarget = true;
        record->m_life = 1;
        record->m_shape = data->GetHandleAs<TargetData>();
        enemy->targetObj = record.get();
        // The list holds a plain pointer while this loop owns the record, so the entry has to be
        // cleared before the record is freed.
        registry_->roundTargets[0] = {record.get()};
        auto* handler = bodyObj->AddComponent<PhysicPlayEnemyCollusionHandler>();
        handler->enemy = enemy->GetHandleAs<PhysicPlayEnemyCtrl>();
        // The first frame sets the enemy up: its body becomes kinematic, its collider is switched
        // off and its animator is found on the model.
        Frames(1);
        EXPECT_TRUE(body->IsKinematic());
        EXPECT_FALSE(col->IsEnabled());
        EXPECT_EQ(enemy->anim.Get(), animator);

        // The enemy's body is switched off until it falls, so contacts come from a box on it.
        for (const float speed : {c.firstSpeed, 5.0f}) {
            km::GameObject* hitter = km::GameObject::Create("Hitter");
            auto* hb = hitter->AddComponent<km::Rigidbody>();
            hitter->AddComponent<km::BoxCollider>();
            hb->SetUseGravity(false);
            // The contact info filled in below names only the other object and its collider, so
            // the speed is given to that object's body.
            hb->SetVelocity({speed, 0, 0});
            km::ContactInfo info;
            info.otherObject = hitter->GetHandle();
            info.otherCollider = hitter->GetComponent<km::BoxCollider>()->GetHandle();
            handler->OnContactEnter(info);
        }
        EXPECT_EQ(enemy->IsFallen(), c.fallen);
        EXPECT_EQ(!body->IsKinematic(), c.fallen);
        EXPECT_FALSE(registry_->CheckRoundEnemy(0)) << "fallen or not, it holds its round open";
        record->DestroyTargetDelay(0.0f);
        EXPECT_TRUE(registry_->CheckRoundEnemy(0)) << "until it is killed";
        // Emptied before the record is released, so the registry is never left pointing at a freed
        // target.
        registry_->roundTargets.clear();
        record.reset();
        km::GameObject::DestroyImmediate(enemyObj);
    }
}

}  // namespace
}  // namespace physicplaytest
