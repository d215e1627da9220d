// Movers on the test clocks (passes of each type, real time against game time, the delayed start,
// the easing, carried props), leaping bodies (the flight, its time, a new release, the rest test,
// a flight without time) and the fracture of a plain object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "battle/match/ShootMediator.h"
#include "engine/content/Template.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Renderer.h"
#include "engine/res/Resources.h"
#include "modes/physicplay/Fracture.h"
#include "modes/physicplay/PhysicPlayBreakCtrl.h"
#include "modes/physicplay/PhysicPlayEvents.h"
#include "modes/physicplay/PhysicPlayMoveCtrl.h"
#include "modes/physicplay/PhysicPlayParabolaCtrl.h"
#include "src/modes/physicplay/PhysicPlayFixture.h"
#include "targets/manager/TargetManager.h"

namespace physicplaytest {
namespace {

using Move = PhysicPlayMoveCtrl::MoveType;

class MoversTest : public PhysicPlayTest {
protected:
    void SetUp() override {
        PhysicPlayTest::SetUp();
        CaptureTrace();
    }
    void TearDown() override {
        // Targets may hold a raw pointer to the manager in registry_, so they go first, then the
        // manager, and the base fixture last.
        targets_.clear();
        registry_.reset();
        PhysicPlayTest::TearDown();
    }

    // A mover at the origin towards (10, 0, 0).
    static PhysicPlayMoveCtrl* Mover(Move type, float during, float delay = 0.0f) {
        km::GameObject* obj = km::GameObject::Create("mover");
        auto* m = obj->AddComponent<PhysicPlayMoveCtrl>();
        m->moveDestPos = {10, 0, 0};
        m->during = during;
        m->ballMoveType = type;
        m->delay = delay;
        return m;
    }
    static float X(const km::Component* c) { return c->GetGameObject()->GetTransform().GetPosition().x; }
    // Rounds because a product such as 1.1 * 50 need not be exact in floating point; truncating a
    // value just below a whole number would lose a frame.
    static void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 50.0f))); }

    void Ground() {
        km::GameObject* g = km::GameObject::Create("Ground");
        g->SetLayer(km::Layers::NameToLayer("Ground"));
        g->GetTransform().SetPosition({0, -0.5f, 0});
        g->AddComponent<km::BoxCollider>()->SetSize({200, 1, 200});
    }
    // A held prop of row 901 at `pos` whose body leaps to `end`.
    PhysicPlayParabolaCtrl* Leaper(const glm::vec3& pos, const glm::vec3& end, float speed = 10.0f) {
        // The leap component goes on the model's body, two levels below the prop's root, so code
        // that removes a leaper must climb two parents to take the whole prop.
        auto* prop = Prop<PhysicPlayBreakCtrl>(901, pos);
        auto* leap = Find(prop->GetGameObject(), "model/body")->AddComponent<PhysicPlayParabolaCtrl>();
        leap->endPos = end;
        leap->flyHeight = pos.y + 3.0f;
        leap->mFlySpeed = speed;
        leap->explosionForce = 5.0f;
        return leap;
    }
    static km::Rigidbody* BodyOf(const PhysicPlayParabolaCtrl* leap) {
        return leap->GetGameObject()->GetComponent<km::Rigidbody>();
    }
    static glm::vec3 Pos(const km::Component* c) { return c->GetGameObject()->GetTransform().GetPosition(); }
    // Frame numbers of the trace lines holding `text`.
    std::vector<int> FramesOf(std::string_view text) const {
        std::vector<int> out;
        // Relies on a trace line being one character followed by the frame number: substr(1) skips
        // the character and stoi reads up to the first non-digit. It throws if no number follows.
        for (const auto& l : trace_)
            if (l.find(text) != std::string::npos) out.push_back(std::stoi(l.substr(1)));
        return out;
    }

    // Declared before registry_ because the manager is built on a raw pointer to the match.
    // Members are destroyed in reverse order, so the match outlives the manager.
    std::shared_ptr<ShootMediator> match_;
    std::unique_ptr<TargetManager> registry_;
};

TEST_F(MoversTest, PassesOfEachTypeOnRealTime) {
    struct Case {
        Move type;
        float at1, at2_5, at4_5;  // x after 1, 2.5 and 4.5 seconds
    };
    // A pass covers 10 in 2 s, or 5 per second. At 2.5 s PingPang is half a second into its way
    // back, 10 - 2.5 = 7.5, and Loop half a second into a new pass, 2.5. At 4.5 s both are half a
    // second into a forward pass, while One has stayed at 10.
    const Case cases[] = {
        {Move::PingPang, 5.0f, 7.5f, 2.5f},
        {Move::Loop, 5.0f, 2.5f, 2.5f},
        {Move::One, 5.0f, 10.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        PhysicPlayMoveCtrl* m = Mover(c.type, 2.0f);
        Frames(1);
        Seconds(1.0f);
        // One frame moves the object by 0.1, so the tolerance of 0.3 allows about three frames of
        // difference in when the pass began.
        EXPECT_NEAR(X(m), c.at1, 0.3f);
        Seconds(1.5f);
        EXPECT_NEAR(X(m), c.at2_5, 0.4f);
        Seconds(2.0f);
        EXPECT_NEAR(X(m), c.at4_5, 0.5f);
        EXPECT_EQ(m->mIsUpdate, c.type != Move::One);
        km::GameObject::DestroyImmediate(m->GetGameObject());
    }
}

TEST_F(MoversTest, APassGoesOnWhileGameTimeStandsStill) {
    PhysicPlayMoveCtrl* m = Mover(Move::One, 2.0f);
    Frames(1);
    // Frames still advance real time at scale 0. A pass on game time would stay at 0 instead of
    // reaching 5 halfway through its 2 s.
    km::Time::SetTimeScale(0.0);
    Seconds(1.0f);
    EXPECT_NEAR(X(m), 5.0f, 0.3f);
    // The scale is global, not the mover's, so it is put back before the test ends.
    km::Time::SetTimeScale(1.0);
}

TEST_F(MoversTest, ADelayedStartWaitsTheDelayInGameTimeThenInRealTime) {
    PhysicPlayMoveCtrl* m = Mover(Move::One, 2.0f, 1.0f);
    Frames(1);
    km::Time::SetTimeScale(0.0);
    Seconds(3.0f);  // real time only: the game-time wait has not begun to run down
    EXPECT_FALSE(m->mIsUpdate);
    km::Time::SetTimeScale(1.0);
    // Counted from here, the checks fall at 1.1, 1.9 and 3.0 s. The game-time wait ends at 1 s and
    // sets mIsUpdate, the real-time wait ends at 2 s, and at 3 s the pass is halfway, at x 5.
    Seconds(1.1f);
    EXPECT_TRUE(m->mIsUpdate) << "one second of game time";
    EXPECT_NEAR(X(m), 0.0f, 1e-4f) << "then one of real time";
    Seconds(0.8f);
    EXPECT_NEAR(X(m), 0.0f, 1e-4f);
    Seconds(1.1f);
    EXPECT_NEAR(X(m), 5.0f, 0.4f) << "the pass began at 2 s";
}

TEST_F(MoversTest, PlayStartsAPassAtOnceAndAStoppedOneRunsAgain) {
    PhysicPlayMoveCtrl* m = Mover(Move::One, 1.0f, 5.0f);
    Frames(1);
    // Play skips the wait in game time, but the pass still holds back for the mover's delay of 5 s
    // in real time, so nothing has moved after half a second.
    m->Play();
    Seconds(0.5f);
    EXPECT_NEAR(X(m), 0.0f, 1e-4f) << "a pending delay still waits in real time";
    // With no delay the next Play moves at once: half of a 1 s pass gives x 5. One more second
    // takes it past the end, where mIsUpdate goes false.
    m->delay = 0.0f;
    m->Play();
    Seconds(0.5f);
    EXPECT_NEAR(X(m), 5.0f, 0.3f);
    Seconds(1.0f);
    EXPECT_FALSE(m->mIsUpdate);
    m->Play();
    Frames(1);
    EXPECT_NEAR(X(m), 0.0f, 0.3f) << "a new pass from the start";
    km::GameObject::DestroyImmediate(m->GetGameObject());
    // About 2 s of the original 5 s delay have gone by here, so its start would fall due within
    // these 6 s, on a mover that no longer exists.
    Seconds(6.0f);  // the pending start was cancelled with it
}

TEST_F(MoversTest, TheCurveEasesEachPassAndItsValueIsClampedToTheEnds) {
    PhysicPlayMoveCtrl* m = Mover(Move::One, 2.0f);
    m->animationCurve =
        km::Curve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.5f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    Frames(1);
    Seconds(0.5f);
    // Half a second of a 2 s pass is a quarter of the way in time, and the curve is read at that
    // fraction. The straight line would give 2.5, so the next check asks for clearly more.
    const float eased = m->animationCurve.Evaluate(0.25f) * 10.0f;
    EXPECT_NEAR(X(m), eased, 0.3f);
    EXPECT_GT(eased, 2.5f + 1.0f) << "not the straight line";
    // Now the fraction is 0.5, where the curve gives 1.5. Unclamped, the mover would be at x 15,
    // beyond its destination.
    Seconds(0.5f);
    EXPECT_NEAR(X(m), 10.0f, 0.05f) << "1.5 of the way is clamped to the end";
}

TEST_F(MoversTest, CarriedPropsKeepTheirOffsetsAndAreHeld) {
    match_ = std::make_shared<ShootMediator>();
    match_->CurPlayer = std::make_shared<PlayerInfo>();
    match_->CurPlayer->curRound = 1;
    registry_ = std::make_unique<TargetManager>(match_.get());
    auto* platform = Prop<PhysicPlayBreakCtrl>(950, {0, 1, 0});
    auto* riding = Prop<PhysicPlayBreakCtrl>(951, {0.5f, 2, 1});
    auto* dead = Prop<PhysicPlayBreakCtrl>(952, {-1, 2, 0});
    auto* otherRound = Prop<PhysicPlayBreakCtrl>(953, {-2, 2, 0});
    dead->targetObj->IsDead = true;
    for (auto* p : {platform, riding, dead})
        registry_->roundTargets[1].push_back(p->targetObj);
    registry_->roundTargets[0].push_back(otherRound->targetObj);
    // Gives each target the raw manager pointer that TearDown has to respect when it drops the
    // targets first.
    for (auto& t : targets_)
        t->mTargetMgr = registry_.get();
    // One id for each way of being left out: 951 is carried, 952 is dead, 953 stands in round 0
    // while the current round is 1, and 999 belongs to no prop.
    platform->targetObj->m_shape->moveRigiBody = {951, 952, 953, 999};
    auto* m = platform->GetGameObject()->AddComponent<PhysicPlayMoveCtrl>();
    m->breakCtrl = platform->GetHandleAs<PhysicPlayBreakCtrl>();
    m->moveDestPos = {10, 1, 0};
    m->during = 2.0f;
    Frames(1);
    ASSERT_EQ(m->mSubList.size(), 1u) << "only the living one of the current round";
    EXPECT_EQ(m->mSubList[0].Get(), riding->GetGameObject());
    // Frees the body behind the mover's back; the check after the ride shows that the mover holds
    // it again, since a loose body would fall away from its offset.
    ModelBody(riding)->SetKinematic(false);  // a release while carried
    Seconds(1.0f);
    const glm::vec3 at = riding->GetGameObject()->GetTransform().GetPosition();
    // Compared with the platform's actual x and not with a time, so the tolerance can be much
    // tighter than in the pass tests. The starting offset is 0.5 in x, and y and z stay as they
    // were because the platform moves along x alone.
    EXPECT_NEAR(at.x - X(platform), 0.5f, 1e-3f);
    EXPECT_NEAR(at.y, 2.0f, 1e-3f);
    EXPECT_NEAR(at.z, 1.0f, 1e-3f);
    EXPECT_TRUE(ModelBody(riding)->IsKinematic()) << "held while carried";
    EXPECT_NEAR(dead->GetGameObject()->GetTransform().GetPosition().x, -1.0f, 1e-4f);
    EXPECT_NEAR(otherRound->GetGameObject()->GetTransform().GetPosition().x, -2.0f, 1e-4f);
}

TEST_F(MoversTest, AReleasedBodyLeapsToItsLandingPointInDistanceOverSpeedThenFalls) {
    Ground();
    // The body first drops from 4 to about 3.5, so the flight covers 6 across and 2.5 down, a
    // distance of 6.5. At speed 10 that takes 0.65 s.
    PhysicPlayParabolaCtrl* leap = Leaper({0, 4, 0}, {6, 1, 0});
    Frames(1);
    physicplay::BroadcastOpen({});
    Seconds(2.0f);
    const std::vector<int> fly = FramesOf("physics fly 901"), land = FramesOf("physics land 901");
    ASSERT_EQ(fly.size(), 1u);
    ASSERT_EQ(land.size(), 1u);
    // Measured from mStartPos, where the flight began, and not from the release position; the drop
    // before the flight would otherwise make the expected time wrong.
    const float flight = glm::distance(leap->endPos, leap->mStartPos) / 10.0f;
    EXPECT_NEAR(leap->mSetpTime, flight, 1e-5f);
    EXPECT_NEAR(leap->mStartPos.y, 3.5f, 0.05f) << "it dropped 0.5 first";
    // Frame numbers turn into seconds at 0.02 each. This checks the flight as it ran, whereas
    // mSetpTime above is only the planned time.
    EXPECT_NEAR((land[0] - fly[0]) * 0.02f, flight, 0.1f);
    EXPECT_FALSE(BodyOf(leap)->IsKinematic());
    EXPECT_TRUE(BodyOf(leap)->GetUseGravity());
    const glm::vec3 rest = Pos(leap);
    EXPECT_NEAR(rest.y, 0.5f, 0.05f) << "fell to the ground as a body";
    EXPECT_NEAR(rest.x, 6.0f, 1.0f);

    // A new release flies again at once, from where it lies.
    physicplay::BroadcastOpen({});
    Frames(1);
    // The trace isn't cleared between the two releases, so two lines mean exactly one new flight.
    ASSERT_EQ(FramesOf("physics fly 901").size(), 2u);
    EXPECT_NEAR(glm::distance(leap->mStartPos, rest), 0.0f, 0.05f);
}

TEST_F(MoversTest, ABodyThatNeverLeavesItsRestNeverFlies) {
    Ground();
    // With its centre at 0.5 the box already rests on the ground. The release frees it, but it
    // can't drop, and without that movement the flight doesn't begin.
    PhysicPlayParabolaCtrl* leap = Leaper({0, 0.5f, 0}, {6, 1, 0});
    Frames(1);
    physicplay::BroadcastOpen({});
    Seconds(2.0f);
    // IsRiseUp shows that the release was received and is still waiting for the body to move;
    // IsUpdate would be true during a flight.
    EXPECT_TRUE(leap->IsRiseUp);
    EXPECT_FALSE(leap->IsUpdate);
    EXPECT_TRUE(FramesOf("physics fly").empty());
}

// A flight without time (no speed, or a landing point where it starts) would divide by zero.
TEST_F(MoversTest, AFlightWithoutTimeLandsAtOnceAtItsLandingPoint) {
    struct Case {
        const char* name;
        float speed;
        bool endAtStart;
    };
    const Case cases[] = {{"speed 0", 0.0f, false}, {"landing point at the start", 10.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use row 901, so an old landing line would satisfy the count below.
        trace_.clear();
        PhysicPlayParabolaCtrl* leap = Leaper({0, 4, 20}, {6, 1, 20}, c.speed);
        Frames(1);
        leap->mOriginPos = {0, 40, 20};  // counts as moved off its rest at once
        if (c.endAtStart) leap->endPos = Pos(leap);
        // Called directly instead of through a broadcast, after mOriginPos has been changed, so
        // the next frame can start the flight without a real drop.
        leap->OnOpenBezier();
        Frames(1);
        ASSERT_EQ(FramesOf("physics land 901").size(), 1u);
        const glm::vec3 p = Pos(leap);
        // A division by zero would leave infinity or NaN in the position, and this check names
        // that failure before the distance is compared.
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_NEAR(glm::distance(p, leap->endPos), 0.0f, 0.1f);
        EXPECT_FALSE(leap->IsUpdate);
        EXPECT_FALSE(BodyOf(leap)->IsKinematic());
        // The leap sits on the body, whose grandparent is the prop's root. Removing the root
        // clears the whole prop before the next case builds another at the same place.
        km::GameObject::DestroyImmediate(
            leap->GetGameObject()->GetTransform().GetParent()->GetParent()->GetGameObject());
    }
}

// Writes a small template with its mesh and material to the temporary directory and drops a pot
// onto a peg to break it into that template's pieces. The pieces differ in having a body of their
// own and in their number of materials, so one burst covers each path. SetUp must write the files
// before the resource root points at them.
class FractureTest : public MoversTest {
protected:
    void SetUp() override {
        MoversTest::SetUp();
        const auto& dir = TempDir();
        std::filesystem::create_directories(dir / "Meshes");
        std::filesystem::create_directories(dir / "Mat");
        // Six points and eight triangles make a closed solid, so a convex hull can be built from
        // it. The stream is a temporary, closed at the end of the statement, so the file is
        // complete before it is loaded.
        std::ofstream(dir / "Meshes" / "chip.json")
            << R"({"type": "mesh", "vertices": [[0.1,0,0],[-0.1,0,0],[0,0.1,0],[0,-0.1,0],[0,0,0.1],[0,0,-0.1]],
                  "triangles": [0,2,4, 2,1,4, 1,3,4, 3,0,4, 2,0,5, 1,2,5, 3,1,5, 0,3,5]})";
        std::ofstream(dir / "Mat" / "shard.json")
            << R"({"type": "material", "colors": {"_Color": [0, 0, 1, 1]}})";
        // Two pieces with two materials, one with its own body, one with a single material.
        std::ofstream(dir / "Shards.json") << R"({"type": "template", "root": {"name": "Shards", "children": [
            {"name": "a", "transform": {"position": [0.2, 0, 0]}, "components": [
                {"type": "MeshRenderer", "fields": {"materials": ["Mat/shard", "Mat/shard"], "mesh": "Meshes/chip"}}]},
            {"name": "b", "transform": {"position": [-0.2, 0, 0]}, "components": [
                {"type": "Rigidbody", "fields": {"mass": 0.1}},
                {"type": "MeshRenderer", "fields": {"materials": ["Mat/shard", "Mat/shard"], "mesh": "Meshes/chip"}}]},
            {"name": "c", "transform": {"position": [0, 0.2, 0]}, "components": [
                {"type": "MeshRenderer", "fields": {"materials": ["Mat/shard"], "mesh": "Meshes/chip"}}]}]}})";
        km::Resources::SetRoot(dir);
        // A thin peg under the pot: the pieces beside it fall on past it.
        km::GameObject* peg = km::GameObject::Create("peg");
        // The peg's top is at -0.55. The pot's scaled radius is 0.3 * 1.5 = 0.45, which leaves a
        // gap of 0.1, so the pot strikes after a few steps.
        peg->GetTransform().SetPosition({0, -0.6f, 0});
        peg->AddComponent<km::BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
    }
    // A pot just above the peg, moving down onto it at `speed`.
    static Fracture* Pot(float speed) {
        km::GameObject* pot = km::GameObject::Create("pot");
        pot->GetTransform().SetPosition({0, 0, 0});
        pot->GetTransform().SetLocalScale(glm::vec3(1.5f));
        pot->AddComponent<km::SphereCollider>()->SetRadius(0.3f);
        auto* look = pot->AddComponent<km::MeshRenderer>();
        look->SetSharedMaterial(std::make_shared<km::Material>());
        look->GetMaterial()->SetColor({1, 0, 0, 1});
        auto* body = pot->AddComponent<km::Rigidbody>();
        // Gravity would add to the speed on the way down and blur the limit between 1.9 and 2.0.
        body->SetUseGravity(false);
        body->SetVelocity({0, -speed, 0});
        auto* f = pot->AddComponent<Fracture>();
        f->parts = km::Resources::Load<km::Template>("Shards");
        return f;
    }
};

TEST_F(FractureTest, BelowTwoItStaysWholeAtTwoItBurstsIntoLoosePiecesThatGo) {
    Fracture* slow = Pot(1.9f);
    // Without this check a template that failed to load could also leave the pot whole, and the
    // test would pass for the wrong reason.
    EXPECT_NE(slow->parts, nullptr);
    Frames(20);
    EXPECT_NE(km::GameObject::Find("pot"), nullptr);
    EXPECT_EQ(km::GameObject::Find("Shards(Clone)"), nullptr);
    // Removed so that the later search for "pot" can find only the faster one.
    km::GameObject::DestroyImmediate(slow->GetGameObject());

    Pot(2.0f);
    Frames(20);
    EXPECT_EQ(km::GameObject::Find("pot"), nullptr) << "gone at once";
    km::GameObject* copy = km::GameObject::Find("Shards(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(FramesOf("physics fracture pot").size(), 1u);
    EXPECT_NEAR(copy->GetTransform().GetLocalScale().x, 1.5f, 1e-5f);
    for (const char* name : {"a", "b", "c"}) {
        SCOPED_TRACE(name);
        km::GameObject* piece = Find(copy, name);
        ASSERT_NE(piece, nullptr);
        auto* body = piece->GetComponent<km::Rigidbody>();
        ASSERT_NE(body, nullptr);
        auto* hull = piece->GetComponent<km::MeshCollider>();
        ASSERT_NE(hull, nullptr);
        EXPECT_TRUE(hull->IsConvex());
        EXPECT_NE(hull->GetMesh(), nullptr);
        auto* r = piece->GetComponent<km::Renderer>();
        // The pot's red goes into the second slot, leaving the piece's own blue in the first. A
        // piece with a single slot has no place for it, keeps its blue and accounts for the one
        // warning checked below.
        if (r->GetMaterialCount() >= 2) {
            EXPECT_EQ(r->GetMaterials()[1]->GetColor(), glm::vec4(1, 0, 0, 1)) << "the pot's look";
            EXPECT_EQ(r->GetMaterials()[0]->GetColor(), glm::vec4(0, 0, 1, 1));
        } else {
            EXPECT_EQ(r->GetMaterials()[0]->GetColor(), glm::vec4(0, 0, 1, 1)) << "a single material is kept";
        }
    }
    // The template gives "b" a body of mass 0.1, which must be kept. A piece without one gets a
    // new body, recognised by its much larger mass.
    EXPECT_GT(Find(copy, "a")->GetComponent<km::Rigidbody>()->GetMass(), 0.9f) << "a new body";
    EXPECT_FLOAT_EQ(Find(copy, "b")->GetComponent<km::Rigidbody>()->GetMass(), 0.1f) << "its own body";
    EXPECT_EQ(CountLog("no second material", km::LogLevel::Warning), 1);
    Seconds(31.0f);
    EXPECT_EQ(km::GameObject::Find("Shards(Clone)"), nullptr);
}

TEST_F(FractureTest, NewPiecesTakeTheVelocityThePotStruckWith) {
    Pot(3.0f);
    Frames(10);
    km::GameObject* copy = km::GameObject::Find("Shards(Clone)");
    ASSERT_NE(copy, nullptr);
    // Piece "a" starts 0.3 to the side, clear of the peg, and has no body in the template, so its
    // velocity was handed over from the pot. The peg stops the pot in the collision, so a velocity
    // read after the contact would be well short of 3.
    const glm::vec3 v = Find(copy, "a")->GetComponent<km::Rigidbody>()->GetVelocity();
    EXPECT_LT(v.y, -2.9f) << "the strike's 3 down, and gravity since";
    EXPECT_NEAR(v.x, 0.0f, 0.05f);
}

}  // namespace
}  // namespace physicplaytest
