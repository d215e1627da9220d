// The shooter's aim-assist report and its hand: the inset picture's strength from the finger's
// cover, the report's binding to the aim controller, HandLike and switchHand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "shooting/aim/AimController.h"
#include "shooting/aim/FingerDetect.h"
#include "src/shooting/ShootingFixture.h"

namespace shootingtest {
namespace {

using km::math::Euler;

// Drives a shooter's aiming with computed finger positions and reads back what it reports through
// its two callbacks. SetUp builds a small rig with an eye camera, an aim controller and a scope
// point, and both callbacks append to the one `events` list, so a test sees values and their
// order. Touch turns an offset from the scope point into the screen point the aiming code takes,
// and Aiming puts the shooter in the state in which it reports. The last two tests leave the
// reports aside and follow a change of hand through the rig's transform, the player and the finger
// detector.
class ShooterAssistTest : public ShootingTest {
protected:
    void SetUp() override {
        ShootingTest::SetUp();
        // The fixture's rig with an aim controller, referenced before the shooter's creation
        // step as the rig template does.
        km::GameObject* root = km::GameObject::Create("Rig");
        root->GetTransform().SetPosition({0, 1.5f, 0});
        km::GameObject* eye = km::GameObject::Create("Eye");
        eye->GetTransform().SetParent(&root->GetTransform(), false);
        auto* camera = eye->AddComponent<km::Camera>();
        km::GameObject* scope = km::GameObject::Create("cross_center");
        scope->GetTransform().SetParent(&eye->GetTransform(), false);
        scope->GetTransform().SetLocalPosition({0, 0, 0.5f});
        aim = eye->AddComponent<AimController>();
        // Adding the shooter to an inactive object holds back its creation step until
        // SetActive(true) below, when both handles are already filled in. Set later, they would be
        // missing from that step.
        root->SetActive(false);
        s = root->AddComponent<Shooter>();
        s->eyeCamera = camera->GetHandleAs<km::Camera>();
        s->aimCtrl = aim->GetHandleAs<AimController>();
        root->SetActive(true);
        s->m_transScopePos = scope->GetHandle();
        s->mCurPlayer(Player(WeaponType::Riflt));
        s->loadStatus = Shoot_Res_Status::All_Done;
        s->Status(Shoot_Status::Idle);
        s->fDetector = std::make_shared<FingerDetect>(s->eyeCamera, Hand::RightHand);
        // Strengths are stored as text so that they share one ordered list with the position
        // events.
        s->OnAssistant = [this](float v) { events.push_back(std::to_string(v)); };
        s->OnAssistantPos = [this](km::Handle<km::GameObject> at) {
            events.push_back(at == s->m_transScopePos ? "pos scope" : "pos other");
        };
    }
    // The screen point of a world offset from the scope point.
    glm::vec3 Touch(glm::vec2 offset) const {
        // The offset is applied in world space at the scope's own depth, 0.5 in front of the eye,
        // so one offset gives the same screen distance from the crosshair in each test.
        const glm::vec3 at = s->m_transScopePos.Get()->GetTransform().GetPosition() + glm::vec3(offset, 0);
        const glm::vec3 p = s->eyeCamera.Get()->WorldToScreenPoint(at);
        return {p.x, p.y, 0};
    }
    // The order matters: writing the Aiming status puts the aim state back to Aim_Start, so
    // Aim_End has to be written second.
    void Aiming() {
        s->Status(Shoot_Status::Aiming);
        s->aimStatus(Aiming_Status::Aim_End);
    }
    // Formats as the OnAssistant callback does, so whole strings can be compared exactly, for
    // example "1.000000" for a full strength.
    static std::string Strength(float v) { return std::to_string(v); }

    Shooter* s = nullptr;
    AimController* aim = nullptr;
    std::vector<std::string> events;
};

TEST_F(ShooterAssistTest, AFullCoverReportsItsStrengthAtTheScopePointAndAnyOtherReportsMinusOne) {
    Aiming();
    // Up and to the left, inside the right hand's outer area.
    const glm::vec2 diagonal = glm::normalize(glm::vec2(-1, 1));
    struct Case {
        float d;
        float strength;
    };
    // The expected strengths lie on a straight line that loses 0.5 between distances 0.3 and 0.6.
    // At 0.45, halfway, that gives 1 - 0.5 * 0.15 / 0.3 = 0.75.
    const Case cases[] = {{0.3f, 1.0f}, {0.45f, 0.75f}, {0.6f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        // The detector remembers how far a cover has got, so each case gets a new one and starts
        // from no cover.
        s->fDetector = std::make_shared<FingerDetect>(s->eyeCamera, Hand::RightHand);
        events.clear();
        s->OnAiming(0.0f, Touch({0, 0}));  // the cover starts on the crosshair
        s->OnAiming(0.0f, Touch(diagonal * c.d));
        // Two calls with two events each: the position comes first, then the strength.
        ASSERT_EQ(events.size(), 4u);
        EXPECT_EQ(events[0], "pos scope");
        EXPECT_EQ(events[1], Strength(1.0f));
        EXPECT_EQ(events[2], "pos scope");
        EXPECT_NEAR(std::stof(events[3]), c.strength, 1e-3f);
    }

    events.clear();
    // The finger is on the crosshair, where the cases above got full strength, so here the first
    // argument alone turns the report into -1. The second call has the same 0.6 distance as the
    // last case but points right instead of up and left, so direction counts as well as distance.
    // Neither call sends a position.
    s->OnAiming(3.5f, Touch({0, 0}));
    s->OnAiming(0.0f, Touch({0.6f, 0}));
    EXPECT_EQ(events, std::vector<std::string>({Strength(-1), Strength(-1)}))
        << "no target near the aim; a finger outside the outer area";
}

TEST_F(ShooterAssistTest, TheReportWaitsForTheEndOfTheZoomAndTheReleaseHidesAndResetsIt) {
    s->Status(Shoot_Status::Aiming);
    ASSERT_EQ(s->aimStatus(), Aiming_Status::Aim_Start);
    s->OnAiming(0.0f, Touch({0, 0}));
    s->aimStatus(Aiming_Status::Aim_ZoomIn);
    s->OnAiming(0.0f, Touch({0, 0}));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(s->fDetector->polygonDetect.status, PolygonStatus::None) << "the finger was not tested";

    s->aimStatus(Aiming_Status::Aim_End);
    ASSERT_TRUE(aim->OnDetect) << "the shooter listens to its aim controller";
    // Goes through the aim controller's callback instead of calling OnAiming, which also proves
    // the binding made when the rig was activated.
    aim->OnDetect(0.0f, Touch({0, 0}));
    EXPECT_EQ(events, std::vector<std::string>({"pos scope", Strength(1)}));
    EXPECT_EQ(s->fDetector->polygonDetect.status, PolygonStatus::Enter_Small);
    s->isStopShoot = true;  // no shot, only the release's steps
    EXPECT_EQ(s->CancelDrawBowAnim(), Qel::Util::MoveEndStatus::Loosing);
    EXPECT_EQ(events.back(), Strength(-1));
    EXPECT_EQ(s->fDetector->polygonDetect.status, PolygonStatus::None);
}

TEST_F(ShooterAssistTest, TheLeftHandMirrorsTheRigAndNegatesItsAngle) {
    struct Case {
        GameType game;
        Hand hand;
        glm::vec3 scale;
        glm::vec3 angle;
    };
    const Case cases[] = {
        {GameType::TargetPractice, Hand::RightHand, {1, 1, 1}, {0, 10, 0}},
        {GameType::TargetPractice, Hand::LeftHand, {-1, 1, 1}, {0, -10, 0}},
        {GameType::ActualCombat, Hand::RightHand, {1, 1, 1}, {6, 0, 0}},
        {GameType::ActualCombat, Hand::LeftHand, {-1, 1, 1}, {-6, 0, 0}},
    };
    // Only the target-practice cases expect this angle. The combat cases expect 6 degrees about x
    // while it is still set, so they don't take it from the aim controller.
    aim->shooterInitAngle = {0, 10, 0};
    // One shooter runs all the cases in turn. The third, a right hand after a left one, shows that
    // the scale returns to 1 and doesn't stay mirrored.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.game) << " " << static_cast<int>(c.hand));
        s->mCurPlayer()->gameType = c.game;
        s->HandLike(c.hand);
        const km::Transform& t = s->GetTransform();
        EXPECT_EQ(t.GetLocalScale(), c.scale);
        // Compares rotations by the angle between them, because converting Euler angles to a
        // quaternion and back need not return the same three numbers.
        EXPECT_LT(km::math::Angle(t.GetLocalRotation(), Euler(c.angle)), 1e-3f);
        EXPECT_EQ(s->fDetector->polygonDetect.hand(), c.hand);
    }
}

TEST_F(ShooterAssistTest, SwitchHandActsOnlyWhileIdle) {
    const Shoot_Status others[] = {Shoot_Status::Disable, Shoot_Status::Drawing, Shoot_Status::Aiming,
                                   Shoot_Status::Loosing};
    s->mCurPlayer()->curHand = Hand::RightHand;
    for (Shoot_Status st : others) {
        SCOPED_TRACE(static_cast<int>(st));
        s->Status(st);
        s->switchHand(Hand::LeftHand);
        // A refused switch must leave the player's hand, the rig's mirroring and the detector's
        // hand alone together. If one of them changed, the picture and the finger test would
        // disagree.
        EXPECT_EQ(s->mCurPlayer()->curHand, Hand::RightHand);
        EXPECT_EQ(s->GetTransform().GetLocalScale(), glm::vec3(1));
        EXPECT_EQ(s->fDetector->polygonDetect.hand(), Hand::RightHand);
    }
    s->Status(Shoot_Status::Idle);
    s->switchHand(Hand::LeftHand);
    EXPECT_EQ(s->mCurPlayer()->curHand, Hand::LeftHand);
    EXPECT_EQ(s->GetTransform().GetLocalScale(), glm::vec3(-1, 1, 1));
    EXPECT_EQ(s->fDetector->polygonDetect.hand(), Hand::LeftHand);
}

}  // namespace
}  // namespace shootingtest
