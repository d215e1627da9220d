// Drop-down targets on a physics fixture (a floor on "Ground", a plank on "Default"): a standing
// kill releases the others of its round, a landing on the floor kills and scores the first zone
// and asks for the match end a second later (a level left within that second asks nothing), and
// the small physics components: the breaking shell, the body opened at the first hit and the
// camera switched off at the match end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "battle/match/ShootMediator.h"
#include "battle/view/ShootView.h"
#include "engine/camera/Camera.h"
#include "engine/events/Messenger.h"
#include "engine/loop/FrameLoop.h"
#include "engine/mvc/Notification.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/res/Resources.h"
#include "engine/scene/Layers.h"
#include "engine/time/Time.h"
#include "src/targets/TargetsFixture.h"
#include "targets/behaviours/drop/DropDownController.h"
#include "targets/behaviours/drop/DropDownTarget.h"
#include "targets/behaviours/drop/OpenRigidBodyOnShoot.h"
#include "targets/behaviours/small/CameraDisableOnMatchEnd.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetObject.h"

namespace targettest {
namespace {

class DropDownTest : public TargetsTest {
protected:
    void SetUp() override {
        TargetsTest::SetUp();
        km::Time::SetFixedDeltaTime(0.02);
        std::filesystem::create_directories(TempDir() / "UnPack");
        std::ofstream(TempDir() / "UnPack" / "DamageText.json")
            << R"({"type": "template", "root": {"name": "DamageText", "components": [{"type": "TextMesh"}]}})";
        km::Resources::SetRoot(TempDir());
        match_ = std::make_shared<ShootMediator>();
        match_->CurPlayer = std::make_shared<PlayerInfo>();
        challenge_.Condition = {30, 40, 50};
        match_->challenge = &challenge_;
        km::GameObject* view = km::GameObject::Create("LevelView");
        auto* shootView = view->AddComponent<ShootView>();
        match_->view = shootView->GetHandleAs<ShootView>();
        match_->baseView = shootView->GetHandleAs<BaseShootView>();
        registry_ = TargetManager::Instance(match_.get());
        scores_ = km::Subscription(km::Messenger::AddListener<std::shared_ptr<PlayerInfo>, bool>(
            "UPDATE_PLAYER_SCORE", [this](const std::shared_ptr<PlayerInfo>&, bool) { ++scoreShown_; }));
        deaths_ = km::Subscription(km::Messenger::AddListener<TargetObject*, const ShootResult*>(
            "TARGET_DEAD", [this](TargetObject* t, const ShootResult*) { dead_.push_back(t); }));
    }
    void TearDown() override {
        scores_.Cancel();
        deaths_.Cancel();
        registry_->roundTargets.clear();
        targets_.clear();
        registry_.reset();
        match_.reset();
        TargetsTest::TearDown();
    }

    static km::GameObject* Slab(const char* name, const char* layer, const glm::vec3& pos) {
        km::GameObject* g = km::GameObject::Create(name);
        g->SetLayer(km::Layers::NameToLayer(layer));
        g->GetTransform().SetPosition(pos);
        g->AddComponent<km::BoxCollider>()->SetSize({6, 1, 6});
        return g;
    }
    // The floor's top at y 0.
    static km::GameObject* Floor() { return Slab("Floor", "Ground", {0, -0.5f, 0}); }
    static km::Rigidbody* Held(km::GameObject* go) {
        auto* body = go->AddComponent<km::Rigidbody>();
        body->SetKinematic(true);
        body->SetUseGravity(false);
        return body;
    }

    // A hanging drop-down target at `pos` in round 0: its body on the root, the glass "bottle" (zone
    // 0 scoring `zone`, zone 1 scoring 99), two hidden chunks and the text anchor "text" above it.
    DropDownTarget* Hanging(int row, const glm::vec3& pos, int zone = 10) {
        km::GameObject* root = km::GameObject::Create("Drop" + std::to_string(row));
        root->GetTransform().SetPosition(pos);
        Held(root);
        km::GameObject* glass = Node("bottle", root);
        glass->SetLayer(km::Layers::NameToLayer("Target"));
        glass->AddComponent<km::BoxCollider>()->SetSize({0.4f, 0.8f, 0.4f});
        km::GameObject* cap = Node("cap", glass);
        cap->GetTransform().SetLocalPosition({0, 0.5f, 0});
        cap->AddComponent<km::BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
        Node("text", root)->GetTransform().SetLocalPosition({0, 1, 0});
        auto* drop = root->AddComponent<DropDownTarget>();
        for (int i = 0; i < 2; ++i) {
            km::GameObject* chunk = Node(("chunk" + std::to_string(i)).c_str(), root);
            chunk->SetLayer(km::Layers::NameToLayer("Fragment"));
            chunk->GetTransform().SetLocalPosition({0.15f * static_cast<float>(i), 0, 0});
            chunk->AddComponent<km::BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
            Held(chunk)->SetMass(0.3f);
            chunk->SetActive(false);
            drop->Chunks.push_back(chunk->GetHandle());
        }
        drop->HidingObjs = {glass->GetHandle()};
        drop->damageTextTrans = Child(root, "text")->GetHandle();
        auto* ctrl = root->AddComponent<corvane::TargetController>();
        ctrl->colliders.push_back({glass->GetComponent<km::Collider>()->GetHandleAs<km::Collider>(), zone});
        ctrl->colliders.push_back({cap->GetComponent<km::Collider>()->GetHandleAs<km::Collider>(), 99});
        TargetObject* t = Register(row, root, drop, 1);
        t->targetCtrl = ctrl->GetHandleAs<corvane::TargetController>();
        return drop;
    }
    // A record for `behaviour` on `root`, living with `life`, in round 0.
    TargetObject* Register(int row, km::GameObject* root, AnimationPlayer* behaviour, int life) {
        auto t = std::make_unique<TargetObject>();
        t->m_targetData.ID = row;
        t->m_targetData.Attrib = 2;
        t->m_life = t->MaxLife = life;
        t->isRealTarget = true;
        t->m_objShape = root->GetHandle();
        t->mTargetMgr = registry_.get();
        if (behaviour) {
            t->aniPlayer = behaviour->GetHandleAs<AnimationPlayer>();
            behaviour->targetObj = t.get();
        }
        registry_->roundTargets[0].push_back(t.get());
        targets_.push_back(std::move(t));
        return targets_.back().get();
    }
    static km::Rigidbody* Body(const km::Component* c) {
        return c->GetGameObject()->GetComponent<km::Rigidbody>();
    }
    static bool Falling(const km::Rigidbody* b) { return b->GetUseGravity() && !b->IsKinematic(); }
    static std::vector<km::TextMesh*> Texts() {
        std::vector<km::TextMesh*> out;
        if (km::GameObject* node = km::GameObject::Find("DamageTextTrans"))
            node->GetComponentsInChildren(out, true);
        return out;
    }
    static km::GameObject* Node(const char* name, km::GameObject* parent) {
        km::GameObject* go = km::GameObject::Create(name);
        go->GetTransform().SetParent(&parent->GetTransform(), false);
        return go;
    }
    static void Seconds(double s) { km::FrameLoop::Step(static_cast<int>(s * 50.0 + 0.5), 0.02); }
    bool EndAsked() const { return match_->HasPendingEnd() || match_->isMatchEnd; }

    corvane::ChallengeDataDefine challenge_;
    std::shared_ptr<ShootMediator> match_;
    std::shared_ptr<TargetManager> registry_;
    std::vector<std::unique_ptr<TargetObject>> targets_;
    km::Subscription scores_, deaths_;
    int scoreShown_ = 0;
    std::vector<TargetObject*> dead_;
};

TEST_F(DropDownTest, AStandingKillReleasesTheOthersWhichScoreTheirFirstZoneWhereTheyLand) {
    Floor();
    DropDownTarget* shot = Hanging(1701, {-2, 2, 0});
    DropDownTarget* a = Hanging(1702, {0, 2, 0});
    DropDownTarget* b = Hanging(1703, {2, 2, 0});
    DropDownTarget* gone = Hanging(1704, {4, 2, 0});
    gone->targetObj->IsDead = true;
    // Another behaviour with a held body stays where it is.
    km::GameObject* crateObj = km::GameObject::Create("Crate");
    crateObj->GetTransform().SetPosition({-4, 2, 0});
    Held(crateObj);
    Register(1706, crateObj, crateObj->AddComponent<DropDownController>(), 1);
    km::FrameLoop::Step(1, 0.02);
    match_->CurPlayer->curScore = 30;

    shot->targetObj->Killed(0, 0, 1);
    ASSERT_TRUE(shot->targetObj->IsDead);
    EXPECT_EQ(match_->CurPlayer->curScore, 30) << "the standing kill is scored by its shot";
    EXPECT_FALSE(Child(shot->GetGameObject(), "bottle")->IsActiveSelf()) << "shattered";
    EXPECT_TRUE(Body(shot)->IsKinematic());
    EXPECT_TRUE(Falling(Body(a)));
    EXPECT_TRUE(Falling(Body(b)));
    EXPECT_FALSE(Falling(Body(gone))) << "a dead target stays";
    EXPECT_FALSE(Falling(crateObj->GetComponent<km::Rigidbody>())) << "other behaviours are left alone";

    Seconds(0.9);
    for (DropDownTarget* d : {a, b}) {
        SCOPED_TRACE(d->targetObj->m_targetData.ID);
        EXPECT_TRUE(d->mIsOnGround);
        EXPECT_TRUE(d->targetObj->IsDead);
        EXPECT_FLOAT_EQ(d->ExplosionForce, d->dropForce);
        for (const auto& h : d->Chunks) {
            EXPECT_TRUE(h->IsActiveSelf());
            EXPECT_FLOAT_EQ(h->GetComponent<km::Rigidbody>()->GetMass(), d->dropMass);
            EXPECT_TRUE(Falling(h->GetComponent<km::Rigidbody>()));
        }
    }
    EXPECT_EQ(match_->CurPlayer->curScore, 50) << "each landing adds its first zone";
    EXPECT_EQ(scoreShown_, 2);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->GetText(), "+10");
    EXPECT_EQ(dead_.size(), 3u);
    EXPECT_FALSE(EndAsked()) << "the check waits a second";
    Seconds(1.0);
    EXPECT_TRUE(EndAsked()) << "the goal is reached: the match ends";
}

// Where and when it lands decides what the landing does.
TEST_F(DropDownTest, OnlyALivingTargetOnTheGroundIsKilledAndOnlyOutsideTimeLevelsItScores) {
    struct Case {
        const char* name;
        const char* surface;
        bool dead;
        int rule;
        bool landed, killed, text, scored;
    };
    const Case cases[] = {
        {"floor", "Ground", false, 2, true, true, true, true},
        {"plank", "Default", false, 2, false, false, false, false},
        {"already dead", "Ground", true, 2, true, false, false, false},
        {"time level", "Ground", false, 1, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        challenge_.ConstraintType = c.rule;
        match_->CurPlayer->curScore = 45;
        scoreShown_ = 0;
        dead_.clear();
        km::GameObject* under = Slab("Under", c.surface, {0, -0.5f, 0});
        DropDownTarget* d = Hanging(1702, {0, 1, 0});
        d->targetObj->IsDead = c.dead;
        const size_t texts = Texts().size();
        km::FrameLoop::Step(1, 0.02);
        d->OpenRigiAndDropDown();
        Seconds(2.5);
        EXPECT_EQ(d->mIsOnGround, c.landed);
        EXPECT_EQ(dead_.size(), c.killed ? 1u : 0u);
        EXPECT_EQ(Texts().size(), texts + (c.text ? 1 : 0));
        EXPECT_EQ(match_->CurPlayer->curScore, c.scored ? 55 : 45);
        EXPECT_EQ(scoreShown_, c.scored ? 1 : 0);
        EXPECT_EQ(EndAsked(), c.scored) << "only a scored landing asks for the end";
        match_->CancelPendingEnds();
        match_->mIsBottleMatch = match_->isMatchEnd = false;
        match_->delayTime = 0;
        registry_->roundTargets.clear();
        km::GameObject::DestroyImmediate(d->GetGameObject());
        km::GameObject::DestroyImmediate(under);
    }
}

// The level is left within the second after a landing: "free" drops the check, as does the HUD going.
TEST_F(DropDownTest, ALevelLeftWithinTheSecondAfterALandingChecksNothing) {
    Floor();
    match_->CurPlayer->curScore = 45;
    DropDownTarget* d = Hanging(1702, {0, 1, 0});
    km::FrameLoop::Step(1, 0.02);
    d->OpenRigiAndDropDown();
    Seconds(0.6);
    ASSERT_TRUE(d->targetObj->IsDead);
    ASSERT_EQ(match_->CurPlayer->curScore, 55);
    match_->HandleNotification(km::Notification("free"));
    Seconds(2.0);
    EXPECT_FALSE(EndAsked());
}

TEST_F(DropDownTest, AReleaseNeedsABodyAndLeavesAFallingOneAlone) {
    km::GameObject* bare = km::GameObject::Create("Bare");
    auto* drop = bare->AddComponent<DropDownTarget>();
    drop->OpenRigiAndDropDown();
    EXPECT_EQ(CountLog("OpenRigiAndDropDown target has no rigibody"), 1);

    km::GameObject* falling = km::GameObject::Create("Falling");
    auto* body = falling->AddComponent<km::Rigidbody>();
    body->SetVelocity({0, -3, 0});
    falling->AddComponent<DropDownTarget>()->OpenRigiAndDropDown();
    EXPECT_TRUE(Falling(body));
    EXPECT_EQ(CountLog("OpenRigiAndDropDown target has no rigibody"), 1);

    // A target of another behaviour is not released.
    km::GameObject* other = km::GameObject::Create("Other");
    km::Rigidbody* held = Held(other);
    TargetObject* t = Register(9, other, other->AddComponent<DropDownController>(), 1);
    t->DropDownRigibody();
    EXPECT_FALSE(Falling(held));
}

// A shell of pieces: hidden whole or switched off part by part; it breaks once where it lands and
// again on every hit (each break draws two values per piece).
TEST_F(DropDownTest, TheShellBreaksOnceOnLandingAndAgainOnEveryHit) {
    for (bool hideWhole : {true, false}) {
        SCOPED_TRACE(hideWhole ? "hidden whole" : "part by part");
        km::GameObject* under = Floor();
        km::GameObject* root = km::GameObject::Create("Crate");
        root->GetTransform().SetPosition({0, 1, 0});
        km::Rigidbody* body = Held(root);
        km::GameObject* outer = Node("outer", root);
        outer->AddComponent<km::BoxCollider>()->SetSize({1, 1, 1});
        outer->AddComponent<km::MeshRenderer>();
        km::GameObject* inner = Node("inner", root);
        for (int i = 0; i < 3; ++i) {
            km::GameObject* piece = Node(("piece" + std::to_string(i)).c_str(), inner);
            piece->SetLayer(km::Layers::NameToLayer("Fragment"));
            piece->GetTransform().SetLocalPosition({0.3f * static_cast<float>(i) - 0.3f, 0, 0});
            piece->AddComponent<km::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
            piece->GetComponent<km::BoxCollider>()->SetEnabled(false);
            Held(piece);
        }
        inner->SetActive(false);
        auto* shell = root->AddComponent<DropDownController>();
        shell->partsOuterRoot = outer->GetHandle();
        shell->partsInnerRoot = inner->GetHandle();
        shell->hidePartOuterAndChild = hideWhole;
        int draws = 0;
        shell->draw = [&draws](float lo, float) {
            ++draws;
            return lo;
        };
        km::FrameLoop::Step(1, 0.02);
        EXPECT_EQ(shell->mOrigPositions.size(), 3u);
        body->SetKinematic(false);
        body->SetUseGravity(true);
        Seconds(1.5);
        EXPECT_TRUE(shell->mIsOnGround);
        EXPECT_EQ(draws, 6) << "one break on landing, none on the bounces after";
        EXPECT_TRUE(inner->IsActiveSelf());
        EXPECT_EQ(outer->IsActiveSelf(), !hideWhole);
        if (!hideWhole) {
            EXPECT_FALSE(outer->GetComponent<km::MeshRenderer>()->IsEnabled());
            EXPECT_FALSE(outer->GetComponent<km::BoxCollider>()->IsEnabled());
        }
        for (km::Transform* p : corvane::DirectChildren(&inner->GetTransform())) {
            EXPECT_TRUE(p->GetGameObject()->GetComponent<km::BoxCollider>()->IsEnabled());
            EXPECT_TRUE(Falling(p->GetGameObject()->GetComponent<km::Rigidbody>()));
        }
        EXPECT_FLOAT_EQ(shell->hit(nullptr, nullptr, 1), 2.0f);
        EXPECT_FLOAT_EQ(shell->death(nullptr, nullptr), 2.0f);
        EXPECT_EQ(draws, 18) << "every hit breaks it again";
        km::GameObject::DestroyImmediate(root);
        km::GameObject::DestroyImmediate(under);
    }
}

TEST_F(DropDownTest, TheBodyOpensAtTheFirstHitOfAnyTargetOnly) {
    km::GameObject* crate = km::GameObject::Create("Crate");
    km::Rigidbody* body = Held(crate);
    auto* opener = crate->AddComponent<corvane::OpenRigidBodyOnShoot>();
    opener->_rigidbody = body->GetHandleAs<km::Rigidbody>();
    km::GameObject* lone = km::GameObject::Create("Lone");
    auto* unset = lone->AddComponent<corvane::OpenRigidBodyOnShoot>();
    km::FrameLoop::Step(1, 0.02);
    TargetObject someone;
    const ShootResult hit;
    km::Messenger::Broadcast<TargetObject*, const ShootResult*>("TARGET_BE_HIT", &someone, &hit);
    EXPECT_TRUE(Falling(body));
    EXPECT_TRUE(opener->isOpen);
    EXPECT_TRUE(unset->isOpen) << "without a body it only marks itself open";
    body->SetKinematic(true);
    km::Messenger::Broadcast<TargetObject*, const ShootResult*>("TARGET_BE_HIT", &someone, &hit);
    EXPECT_TRUE(body->IsKinematic()) << "later hits change nothing";
}

TEST_F(DropDownTest, TheCameraTurnsOffAtTheMatchEnd) {
    km::GameObject* cam = km::GameObject::Create("SmallCamera");
    auto* camera = cam->AddComponent<km::Camera>();
    cam->AddComponent<corvane::CameraDisableOnMatchEnd>();
    km::FrameLoop::Step(1, 0.02);
    EXPECT_TRUE(camera->IsEnabled());
    km::Messenger::Broadcast<>("MATCH_END");
    EXPECT_FALSE(camera->IsEnabled());
}

}  // namespace
}  // namespace targettest
