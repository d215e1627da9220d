// The aim controller: its input paths, gains and recoil, the range check with the body turn, the
// match binding, and the nearest-target search with its report.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/events/Messenger.h"
#include "services/ads/ContrastTest.h"
#include "shooting/aim/AimController.h"
#include "shooting/tuning/GamePredata.h"
#include "src/shooting/ShootingFixture.h"

namespace shootingtest {
namespace {

using km::math::Euler;
using km::math::EulerAngles;

// Drives the aim controller through real frames and checks the rotations it keeps, writes to its
// transforms and reports. A finger on the emulated touch screen feeds the input, and each frame
// step lets the controller turn a chain of body, pivot and eye and report through its OnDetect
// callback. Most cases bind a player first, since the bounds and the weapon's input path come from
// it, then begin a touch and pull before any move. Others set lastRotation or the transforms by
// hand and call one step directly. Rows of a table often share one controller, so their order and
// the resets between them matter.
constexpr glm::vec2 kFinger{540, 960};
// The same step as the fixture's Frames, so decay worked out here matches what one frame does in
// the controller.
constexpr float kDt = 1.0f / 60.0f;

// Maps an angle read as 0 to 360 onto the signed range, so that a small negative turn can be
// compared: 350 gives -10, while 180 itself stays 180.
float Half(float a) {
    return a > 180.0f ? a - 360.0f : a;
}

class AimControllerTest : public ShootingTest {
protected:
    void SetUp() override {
        // The base comes first: it creates mgr, which is handed to the controller below, and
        // registers the touch feed that Frames relies on.
        ShootingTest::SetUp();
        GamePredata& t = GamePredata::Instance();
        // The expected numbers in the cases below rest on this tuning. It is set before the
        // controller starts and before Init reads the free ranges.
        t.HumanRotRatio = {0.12f, 0.1f};
        t.HumanVerticalFreeArea = {-12, 12};
        t.HumanHorizontalFreeArea = {-30, 30};
        t.ShotgunSensitivity = 1;
        t.CsGunSensitivity = 2;
        // The body carries the overflow turn and the pivot the aim itself, so both can be read
        // apart. All sit at height 1.5, which makes the undisturbed aim line run along +z through
        // (0, 1.5, z).
        body = km::GameObject::Create("Body");
        body->GetTransform().SetPosition({0, 1.5f, 0});
        pivot = Child(body, "Aim");
        eye = Child(pivot, "Eye");
        camera = eye->AddComponent<km::Camera>();
        scope = Child(eye, "cross_center");
        scope->GetTransform().SetLocalPosition({0, 0, 0.5f});
        aim = pivot->AddComponent<AimController>();
        aim->m_aimTrans = pivot->GetHandle();
        aim->m_parentTrans = body->GetHandle();
        aim->m_3dCamera = camera->GetHandleAs<km::Camera>();
        aim->eye = eye->GetHandle();
        aim->scope = scope->GetHandle();
        aim->targetMgr = mgr;
        // Reads the member at call time, so a case can change hands by assigning hand without
        // wiring the controller again.
        aim->curHandLike = [this] { return hand; };
        aim->OnDetect = [this](float ratio, glm::vec3 touch) { reports.push_back({ratio, touch}); };
        Frames(1);  // the controller starts
    }
    static km::GameObject* Child(km::GameObject* parent, const char* name) {
        km::GameObject* c = km::GameObject::Create(name);
        c->GetTransform().SetParent(&parent->GetTransform(), false);
        return c;
    }
    // Binds a player with the tuning's free ranges: pitch +-30, yaw +-15.
    void Bind(WeaponType type, GameType game = GameType::TargetPractice) {
        // Each call makes a new player, so weapon and game type never carry over from an earlier
        // row. The aim bounds are passed as pitch and then yaw; the body's ranges come from the
        // tuning and the game type.
        player = Player(type);
        player->gameType = game;
        aim->Init(-30, 30, -15, 15, player);
    }
    // The game's one A/B group, which has noSistance on (it starts off).
    static void DirectPaths() {
        // The switch stays on once set, as nothing here turns it off, so cases that need it off
        // must run before the first call. A failed assertion leaves only this helper, which is why
        // the weapon table checks the state again itself.
        if (!ContrastTest::noSistance()) ContrastTest::Init(ContrastTest::Groups().front().id);
        ASSERT_TRUE(ContrastTest::noSistance());
    }
    // A draw with the finger down (its first, still frame run).
    void Draw() {
        // BeginTouch alone leaves the gains as they were; OnPull sets them to 0.45 and 0.4, which
        // the inertia numbers assume. The press gets a frame of its own so that the next move is
        // measured from a known point.
        aim->BeginTouch();
        aim->OnPull();
        surface.Down(0, kFinger);
        Frames(1);
    }
    void MoveBy(glm::vec2 d) {
        // The surface takes absolute positions, so the moves add up in finger. After a lift it
        // must go back to kFinger, where Draw presses, or the next move would include the leftover
        // offset.
        finger += d;
        surface.Move(0, finger);
        Frames(1);
    }
    glm::vec3 PivotEuler() const {
        const glm::vec3 e = EulerAngles(pivot->GetTransform().GetLocalRotation());
        return {Half(e.x), Half(e.y), Half(e.z)};
    }
    glm::vec3 BodyEuler() const {
        const glm::vec3 e = EulerAngles(body->GetTransform().GetLocalRotation());
        return {Half(e.x), Half(e.y), Half(e.z)};
    }
    TargetObject* TargetAt(const char* name, glm::vec3 pos) {
        TargetObject* t = Target(Box(name, pos, {0.5f, 0.5f, 0.2f}), TargetAttribs::ExistByRound);
        // The projection measures to transCenter, so it is pointed at the box itself and the
        // position given here is the centre being aimed at.
        t->transCenter = t->m_objShape;
        return t;
    }

    struct Report {
        float ratio;
        glm::vec3 touch;
    };
    km::GameObject* body = nullptr;
    km::GameObject* pivot = nullptr;
    km::GameObject* eye = nullptr;
    km::GameObject* scope = nullptr;
    km::Camera* camera = nullptr;
    AimController* aim = nullptr;
    std::shared_ptr<PlayerInfo> player;
    Hand hand = Hand::RightHand;
    glm::vec2 finger = kFinger;
    std::vector<Report> reports;
};

TEST_F(AimControllerTest, GainsMoveFromStartToPullToAimAndStayUntilTheNextPull) {
    EXPECT_EQ(aim->m_state, AimController::State::END_TOUCH);
    EXPECT_EQ(aim->m_touchTimeMul, 0.15f);
    EXPECT_EQ(aim->xRotValue, 0.12f);
    EXPECT_EQ(aim->yRotValue, 0.1f);
    struct Step {
        void (*op)(AimController&);
        glm::vec2 gains;
    };
    // The steps run in order on one controller, each starting from the gains the last one left.
    // The null first step looks at the starting gains, and the repeated OnPull at the end shows
    // that a new pull, not a new touch, lowers them again.
    const Step steps[] = {{nullptr, {0.5f, 0}},
                          {[](AimController& a) { a.OnPull(); }, {0.45f, 0.4f}},
                          {[](AimController& a) { a.OnAim(); }, {1, 1}},
                          {[](AimController& a) { a.EndTouch(); }, {1, 1}},
                          {[](AimController& a) { a.BeginTouch(); }, {1, 1}},
                          {[](AimController& a) { a.OnPull(); }, {0.45f, 0.4f}}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        if (steps[i].op) steps[i].op(*aim);
        EXPECT_EQ(glm::vec2(aim->axisRevVelocity), steps[i].gains) << i;
    }
}

TEST_F(AimControllerTest, EachWeaponTakesItsPathForAMoveOfTenPixels) {
    struct Case {
        const char* name;
        WeaponType type;
        Hand hand;
        bool noSistance;
        glm::vec2 move;
        glm::vec2 turn;  // pitch, yaw after the move's frame
    };
    // Inertia after OnPull: (-(0.12 dy 0.4), 0.1 dx 0.45) x 0.15 x 2 in the move's frame.
    const Case cases[] = {
        {"shotgun on the inertia path",
         WeaponType::Shotgun,
         Hand::RightHand,
         false,
         {10, 10},
         {-0.144f, 0.135f}},
        {"machine gun on the inertia path, left hand",
         WeaponType::Machinegun,
         Hand::LeftHand,
         false,
         {10, 0},
         {0, -0.135f}},
        {"rifle", WeaponType::Riflt, Hand::RightHand, false, {10, 0}, {0, 0.135f}},
        {"shotgun right", WeaponType::Shotgun, Hand::RightHand, true, {10, 0}, {0, 0.5f}},
        {"shotgun up", WeaponType::Shotgun, Hand::RightHand, true, {0, 10}, {-0.5f, 0}},
        {"shotgun, left hand the same", WeaponType::Shotgun, Hand::LeftHand, true, {10, 0}, {0, 0.5f}},
        {"machine gun at sensitivity 2", WeaponType::Machinegun, Hand::LeftHand, true, {0, -10}, {1, 0}},
        {"rifle with noSistance on", WeaponType::Riflt, Hand::RightHand, true, {10, 0}, {0, 0.135f}},
        {"a sniper rifle has no path", WeaponType::Sniper, Hand::RightHand, true, {10, 10}, {0, 0}},
    };
    // The inertia path mirrors yaw for the left hand while the direct path ignores the hand. On
    // the direct path ten pixels turn 0.5 degrees at sensitivity 1 and 1 degree at 2. The rifle
    // stays on inertia whatever the switch says.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.noSistance) DirectPaths();  // the rows with it off come first
        ASSERT_EQ(ContrastTest::noSistance(), c.noSistance);
        Bind(c.type);
        hand = c.hand;
        // Clears the turn left by the row before; the expected angles are absolute, not
        // differences.
        aim->OnReset();
        Draw();
        EXPECT_EQ(glm::vec2(aim->lastRotation), glm::vec2(0)) << "the still first frame";
        MoveBy(c.move);
        EXPECT_NEAR(aim->lastRotation.x, c.turn.x, 1e-4f);
        EXPECT_NEAR(aim->lastRotation.y, c.turn.y, 1e-4f);
        EXPECT_NEAR(PivotEuler().x, c.turn.x, 1e-3f);
        EXPECT_NEAR(PivotEuler().y, c.turn.y, 1e-3f);
        // The lift needs a frame of its own so that the engine sees finger 0 leave before the next
        // row presses it again, and finger returns to the point Draw uses.
        aim->EndTouch();
        surface.Up(0);
        Frames(1);
        finger = kFinger;
    }
}

TEST_F(AimControllerTest, AFlickKeepsTurningWithDecayUntilTheSpeedIsBelowTheFloor) {
    Bind(WeaponType::Riflt);
    Draw();
    MoveBy({10, 0});
    // The finger stays down but still, so what turns the aim now is the leftover velocity alone.
    // Each frame scales it by this factor first and then adds it to the yaw, which is why v is
    // updated before yaw in the loop.
    const float k = 1.0f - kDt / AimController::Resistance_Time;
    float v = aim->velocity.y;
    ASSERT_NEAR(v, 0.135f, 1e-5f);
    float yaw = aim->lastRotation.y;
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        v *= k;
        yaw += v;
        EXPECT_NEAR(aim->velocity.y, v, 1e-6f) << i;
        EXPECT_NEAR(aim->lastRotation.y, yaw, 1e-4f) << i;
    }
    // Chosen so that a single decay step takes the speed under Approximate. The first frame must
    // still decay it, and the two after that must leave it alone.
    aim->velocity.y = 0.000502f;
    Frames(1);
    const float below = 0.000502f * k;
    ASSERT_LT(below, AimController::Approximate);
    EXPECT_NEAR(aim->velocity.y, below, 1e-9f);
    Frames(2);
    EXPECT_NEAR(aim->velocity.y, below, 1e-9f) << "below the floor it stays";

    surface.Up(0);
    // The frame that sees the lift can still turn the aim, so the held rotation is sampled only
    // after a second frame.
    Frames(2);
    const glm::vec3 held = aim->lastRotation;
    const size_t reported = reports.size();
    aim->velocity.y = 0.1f;
    Frames(3);
    EXPECT_EQ(aim->lastRotation, held) << "no finger down: nothing turns";
    EXPECT_EQ(aim->velocity.y, 0.1f) << "and nothing decays";
    EXPECT_EQ(reports.size(), reported) << "nor is anything reported";
    // Lifting the finger merely stops the use of the velocity; EndTouch is what clears it.
    aim->EndTouch();
    EXPECT_EQ(aim->velocity, glm::vec3(0));
}

TEST_F(AimControllerTest, TheRangeCheckTurnsTheBodyByTheOverflowAndHoldsTheAimAtItsBound) {
    struct Case {
        const char* name;
        Hand hand;
        WeaponType type;
        glm::vec2 body;  // pitch, yaw before
        glm::vec2 aim;   // lastRotation before
        glm::vec2 bodyAfter;
        glm::vec2 aimAfter;
    };
    // With a yaw bound of 15, an aim at 20 overflows by 5, which goes to the body, with its sign
    // flipped for the left hand. From 28 the body would reach 33: a rifle stops it at 30, a
    // shotgun allows it since its limit is 30 x 1.2 = 36. What the body can't take is dropped, as
    // with pitch -50: 20 over, but the body stops at -12 and the aim at -30.
    const Case cases[] = {
        {"yaw past the right bound", Hand::RightHand, WeaponType::Riflt, {0, 0}, {0, 20}, {0, 5}, {0, 15}},
        {"the left hand turns the body the other way",
         Hand::LeftHand,
         WeaponType::Riflt,
         {0, 0},
         {0, 20},
         {0, -5},
         {0, 15}},
        {"yaw past the left bound", Hand::RightHand, WeaponType::Riflt, {0, 0}, {0, -20}, {0, -5}, {0, -15}},
        {"the body stops at its range",
         Hand::RightHand,
         WeaponType::Riflt,
         {0, 28},
         {0, 20},
         {0, 30},
         {0, 15}},
        {"a shotgun's body range is 1.2 times wider",
         Hand::RightHand,
         WeaponType::Shotgun,
         {0, 28},
         {0, 20},
         {0, 33},
         {0, 15}},
        {"pitch the same way for either hand",
         Hand::LeftHand,
         WeaponType::Riflt,
         {0, 0},
         {40, 0},
         {10, 0},
         {30, 0}},
        {"pitch stops at the body range",
         Hand::RightHand,
         WeaponType::Riflt,
         {0, 0},
         {-50, 0},
         {-12, 0},
         {-30, 0}},
        {"an angle read past 180 is negative",
         Hand::RightHand,
         WeaponType::Riflt,
         {0, 0},
         {355, 350},
         {0, 0},
         {-5, -10}},
        {"inside the range nothing turns",
         Hand::RightHand,
         WeaponType::Riflt,
         {3, -7},
         {10, 10},
         {3, -7},
         {10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bind(c.type);
        // Body and aim are both set after Bind, so the turn left by the previous row can't leak
        // into this one. No frame is run: the check has to write both transforms itself.
        body->GetTransform().SetLocalRotation(Euler(c.body.x, c.body.y, 0));
        aim->lastRotation = {c.aim.x, c.aim.y, 0};
        aim->CheckRotRange(c.hand);
        EXPECT_NEAR(BodyEuler().x, c.bodyAfter.x, 1e-3f);
        EXPECT_NEAR(BodyEuler().y, c.bodyAfter.y, 1e-3f);
        EXPECT_NEAR(aim->lastRotation.x, c.aimAfter.x, 1e-4f);
        EXPECT_NEAR(aim->lastRotation.y, c.aimAfter.y, 1e-4f);
        EXPECT_NEAR(PivotEuler().y, c.aimAfter.y, 1e-3f);
    }
}

TEST_F(AimControllerTest, AMainCameraOutsideTheBodyTurnsWithItAndKeepsItsParent) {
    km::GameObject* holder = km::GameObject::Create("CameraHolder");
    km::GameObject* main = Child(holder, "Main");
    main->GetTransform().SetPosition({0, 1.5f, -2});
    auto* mainCam = main->AddComponent<km::Camera>();
    // This camera hangs under its own holder, so a body turn doesn't reach it through the
    // hierarchy; the controller has to carry it along.
    aim->m_3dCamera = mainCam->GetHandleAs<km::Camera>();
    Bind(WeaponType::Riflt);
    // 25 is 10 past the yaw bound, so the body turns by 10 degrees. The camera starts 2 behind the
    // body and must swing on that circle, to about x = -0.347 and z = -1.970, with its own yaw
    // turned by the same 10.
    aim->lastRotation = {0, 25, 0};
    aim->CheckRotRange(Hand::RightHand);
    EXPECT_EQ(main->GetTransform().GetParent(), &holder->GetTransform());
    EXPECT_NEAR(Half(EulerAngles(main->GetTransform().GetRotation()).y), 10, 1e-3f);
    const glm::vec3 p = main->GetTransform().GetPosition();
    EXPECT_NEAR(p.x, -2 * std::sin(10 * km::math::kDeg2Rad), 1e-4f) << "turned about the body";
    EXPECT_NEAR(p.z, -2 * std::cos(10 * km::math::kDeg2Rad), 1e-4f);
}

TEST_F(AimControllerTest, InitTakesTheBodyRangesFromTheGameTypeAndTheAngleOnlyFromARowWithEntries) {
    struct Ranges {
        WeaponType type;
        GameType game;
        glm::vec2 pitch, yaw;
    };
    // The shotgun's factor of 1.2 widens yaw only, 30 to 36, and only in target practice. In
    // ActualCombat both weapons get the same wider ranges, which don't come from the tuning set in
    // SetUp.
    const Ranges ranges[] = {
        {WeaponType::Riflt, GameType::TargetPractice, {-12, 12}, {-30, 30}},
        {WeaponType::Shotgun, GameType::TargetPractice, {-12, 12}, {-36, 36}},
        {WeaponType::Riflt, GameType::ActualCombat, {-20, 20}, {-40, 40}},
        {WeaponType::Shotgun, GameType::ActualCombat, {-20, 20}, {-40, 40}},
    };
    for (const Ranges& r : ranges) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(r.type) << " " << static_cast<int>(r.game));
        Bind(r.type, r.game);
        EXPECT_EQ(aim->m_ClampAngleX, r.pitch);
        EXPECT_EQ(aim->m_ClampAngleY, r.yaw);
        EXPECT_EQ(aim->m_min_x_rot_value, -30);
        EXPECT_EQ(aim->m_max_y_rot_value, 15);
    }

    // Row 5 has an angle, row 6 has none, and row 0 has one that must still be ignored. All rows
    // go in before Publish, which moves the pending set into the data manager.
    AddLevel(5).initAngleRot = {1, 2, 3};
    AddLevel(6);
    AddLevel(0).initAngleRot = {7, 7, 7};
    Publish();
    struct Angle {
        int field;
        glm::vec3 expected;
    };
    // The order matters. Field 6 comes first to show that zero stays, and again after 5 to show
    // that a row without entries keeps the previous angle instead of clearing it. Field 9 has no
    // row at all.
    const Angle angles[] = {{6, {0, 0, 0}}, {0, {0, 0, 0}}, {9, {0, 0, 0}}, {5, {1, 2, 3}}, {6, {1, 2, 3}}};
    for (const Angle& a : angles) {
        SCOPED_TRACE(a.field);
        player = Player(WeaponType::Riflt);
        player->choosenFieldID = a.field;
        aim->Init(-30, 30, -15, 15, player);
        EXPECT_EQ(aim->shooterInitAngle, a.expected);
    }
    EXPECT_EQ(CountLog("", km::LogLevel::Error), 0);
    aim->OnReset();
    EXPECT_NEAR(BodyEuler().y, 2, 1e-3f) << "the reset puts the body at the level's angle";
    EXPECT_EQ(PivotEuler(), glm::vec3(0));
}

TEST_F(AimControllerTest, TheNearestTargetIsTheStrictlyNearestUnhiddenOne) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> targets;
        // Extra target-tagged colliders (not targets of the round).
        std::vector<glm::vec3> blockers;
        int winner;
        float distance;
    };
    // Only the offset from the aim line counts, not depth: 0.5 off at depth 30 beats 1 off at
    // depth 20. For hiding, depth counts: a target at 20 is hidden by a collider at 35, 15 behind
    // it, but not by one at 45, since 25 is more than the 20 between eye and target.
    const Case cases[] = {
        {"the nearer line wins", {{1, 1.5f, 20}, {0.5f, 1.5f, 30}}, {}, 1, 0.5f},
        {"a tie keeps the earlier", {{1, 1.5f, 20}, {-1, 1.5f, 30}}, {}, 0, 1},
        {"a target-tagged collider behind hides it", {{0, 1.5f, 20}, {2, 1.5f, 25}}, {{0, 1.5f, 35}}, 1, 2},
        {"one farther behind than the eye is in front does not",
         {{0, 1.5f, 20}, {2, 1.5f, 25}},
         {{0, 1.5f, 45}},
         0,
         0},
        {"one in front does not", {{0, 1.5f, 20}, {2, 1.5f, 25}}, {{0, 1.5f, 10}}, 0, 0},
    };
    Bind(WeaponType::Riflt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mgr = TargetManager::Instance(nullptr);
        // Targets register in the fixture's mgr, so the controller must be given the same manager
        // before the search.
        aim->targetMgr = mgr;
        std::vector<km::GameObject*> made;
        std::vector<TargetObject*> targets;
        for (const glm::vec3& p : c.targets) {
            targets.push_back(TargetAt("t", p));
            made.push_back(targets.back()->m_objShape.Get());
        }
        // The blockers lie on the Default layer and carry just the tag, so hiding can't depend on
        // the Target layer.
        for (const glm::vec3& p : c.blockers)
            made.push_back(Box("blocker", p, {0.5f, 0.5f, 0.2f}, "Default", "Target"));
        const AimController::TargetPlan_Projection& r = aim->findMiniProjection(true);
        EXPECT_EQ(r.nearTarObj, targets[static_cast<size_t>(c.winner)]->m_objShape);
        EXPECT_NEAR(r.min_distance, c.distance, 1e-4f);
        // Removed at once, not at the end of a frame, so that no collider of this row can hide or
        // win in the next one.
        for (km::GameObject* o : made)
            km::GameObject::DestroyImmediate(o);
    }
}

TEST_F(AimControllerTest, TheReportRepeatsTheLastRatioWhenNoTargetWinsEvenOnceItsTargetIsGone) {
    Bind(WeaponType::Riflt);
    Draw();
    // Each frame with the finger down adds one report, so the indexes below follow the number of
    // frames run. Without any earlier target there is no ratio to repeat, and the largest float
    // stands for infinitely far.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].ratio, std::numeric_limits<float>::max()) << "no target yet";
    EXPECT_EQ(reports[0].touch, glm::vec3(kFinger, 0));

    TargetObject* t = TargetAt("t", {0.9f, 1.5f, 20});
    Frames(1);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NEAR(reports[1].ratio, 0.5f, 1e-4f) << "0.9 over the radius 1.8";
    t->IsDead = true;
    Frames(1);
    EXPECT_NEAR(reports[2].ratio, 0.5f, 1e-4f) << "no live target: the last one's ratio";
    km::GameObject::Destroy(t->m_objShape.Get());
    Frames(1);
    EXPECT_NEAR(reports.back().ratio, 0.5f, 1e-4f) << "its object destroyed";

    // An aim line parallel to every target's plane finds none either.
    t->IsDead = false;
    // The second target is 3.6 off the straight aim line, a ratio of 3.6 / 1.8 = 2, so a fresh
    // result can't be mistaken for the repeated 0.5.
    TargetAt("u", {3.6f, 1.5f, 30});
    pivot->GetTransform().SetLocalRotation(Euler(0, 90, 0));
    // The pivot is turned from outside, and a new touch makes the controller start from that
    // rotation. The yaw bounds are widened because 90 degrees would otherwise be cut back to 15
    // and the aim line would no longer be parallel to the plane.
    aim->BeginTouch();
    aim->m_min_y_rot_value = -180;
    aim->m_max_y_rot_value = 180;
    Frames(1);
    EXPECT_NEAR(reports.back().ratio, 0.5f, 1e-4f);
    pivot->GetTransform().SetLocalRotation(Euler(0, 0, 0));
    aim->BeginTouch();
    Frames(1);
    EXPECT_NEAR(reports.back().ratio, 2.0f, 1e-4f) << "a live target wins again";
}

TEST_F(AimControllerTest, ARecoilClimbsAndComesBackOnlyOnceItsTimeIsSet) {
    DirectPaths();
    Bind(WeaponType::Machinegun);
    Draw();
    aim->ShootWithRecoil();
    Frames(1);
    EXPECT_FALSE(aim->mIsRecoilUpdate) << "no recoil time: it ends in its first update";
    EXPECT_EQ(aim->lastRotation, glm::vec3(0));

    aim->InitOffsetData({0, 60}, 0.21f);  // climbs 1 degree a frame more each frame for 0.105 s
    EXPECT_EQ(aim->mRecoilOffsetTime, 0.105f);
    aim->ShootWithRecoil();
    // At 60 a second the velocity grows by 1 each frame and is added to the pitch, so three frames
    // give -(1 + 2 + 3) = -6. Negative pitch is up.
    Frames(3);
    EXPECT_NEAR(aim->mRecoilVelocity.x, -3, 1e-3f);
    EXPECT_NEAR(aim->lastRotation.x, -6, 1e-3f);
    surface.Up(0);
    // The fourth frame adds 4 more for -10, and then the aim holds. The climb lasts 0.105 s, or
    // six frames, so the velocity reaches -6 and the seventh frame brings it back to -5.
    Frames(4);
    EXPECT_NEAR(aim->lastRotation.x, -10, 1e-3f) << "the lift's frame still turns, then the aim holds";
    EXPECT_NEAR(aim->mRecoilVelocity.x, -5, 1e-2f) << "while the recoil goes on: 3 more up, 1 back";
    EXPECT_TRUE(aim->mIsRecoilUpdate);
    Frames(6);
    EXPECT_FALSE(aim->mIsRecoilUpdate) << "over after 0.21 s (13 frames)";
    EXPECT_EQ(aim->mRecoilVelocity, glm::vec3(0));

    // The first component limits the sideways part, so only its bound is checked, not a value.
    // EndTouch then cuts the recoil off midway, unlike the finger's lift above, which let it run
    // out.
    aim->InitOffsetData({0.2f, 60}, 0.2f);
    aim->ShootWithRecoil();
    Frames(1);
    EXPECT_LE(std::fabs(aim->mRecoilVelocity.y), 0.2f);
    aim->EndTouch();
    EXPECT_FALSE(aim->mIsRecoilUpdate);
    EXPECT_EQ(aim->mRecoilVelocity, glm::vec3(0));
}

TEST_F(AimControllerTest, AutoAimingTurnsTheAimLineOntoTheTargetsCentre) {
    struct Case {
        glm::vec3 centre;
        glm::vec3 euler;
    };
    // The eye at (0, 1.5, 0) looking along +z; a positive pitch looks down.
    const Case cases[] = {{{10, 1.5f, 10}, {0, 45, 0}},
                          {{-10, 1.5f, 10}, {0, -45, 0}},
                          {{0, -8.5f, 10}, {45, 0, 0}},
                          {{0, 1.5f, 10}, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.centre.x << " " << c.centre.y);
        km::GameObject* centre = km::GameObject::Create("centre");
        centre->GetTransform().SetPosition(c.centre);
        // Only the centre is filled in; the angles have to come from it and the controller's own
        // transforms.
        AimController::TargetPlan_Projection proj;
        proj.nearTarCentre = centre->GetHandle();
        const glm::vec3 e = aim->autoAiming(proj);
        EXPECT_NEAR(e.x, c.euler.x, 1e-3f);
        EXPECT_NEAR(e.y, c.euler.y, 1e-3f);
        EXPECT_EQ(e.z, 0.0f);
    }
}

TEST_F(AimControllerTest, TheBreathEventsArePermanentAndItsListenersGoWithIt) {
    EXPECT_TRUE(km::Messenger::IsPermanent("BEGIN_BREATH_NOISE"));
    EXPECT_TRUE(km::Messenger::IsPermanent("STOP_BREATH_NOISE"));
    EXPECT_EQ(km::Messenger::ListenerCount("STOP_BREATH_NOISE"), 1u);
    // Sent while the controller is idle, with no breath begun: the listener has to cope with a
    // stop that has no start.
    km::Messenger::Broadcast("STOP_BREATH_NOISE");
    km::GameObject::Destroy(pivot);
    // Destroy takes effect with the frame, so the listener counts are read only after one has run.
    Frames(1);
    EXPECT_EQ(km::Messenger::ListenerCount("BEGIN_BREATH_NOISE"), 0u);
    EXPECT_EQ(km::Messenger::ListenerCount("STOP_BREATH_NOISE"), 0u);
}

}  // namespace
}  // namespace shootingtest
