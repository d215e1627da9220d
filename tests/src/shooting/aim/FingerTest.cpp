// The finger over the crosshair: the hands' polygons, the cover's hysteresis, the polygon and
// ring tests through a camera, and the aiming curves.
#include <gtest/gtest.h>

#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/scene/GameObject.h"
#include "shooting/aim/AimParam.h"
#include "shooting/aim/AimPolygon.h"
#include "shooting/aim/FingerDetect.h"
#include "src/frame/FrameFixture.h"

namespace {

using P = PolygonStatus;

// Checks how a finger near the crosshair is judged, from plain polygon geometry up to touches
// projected through a camera, and the curves that turn a distance into a ratio. AimPolygon keeps a
// status between calls, so the order of points fed to one object decides the answers. FingerDetect
// builds on it in the overload that takes an aim ratio, while the overload that takes a shoot
// status sorts by distance alone. The curves are shared objects kept in a registry and stand apart
// from the rest.
TEST(AimPolygonTest, VerticesAreScaledByTheRadiusAndTheLeftHandsAreMirrored) {
    const AimPolygon p(0.1f, Hand::RightHand);
    ASSERT_EQ(p.righthandPolygonIn.Vects().size(), 8u);
    ASSERT_EQ(p.righthandPolygonOut.Vects().size(), 12u);
    // A vertex is its unit shape times the radius times a factor, 1.6 for the inner area and 2.6
    // for the outer: 1 x 0.1 x 1.6 = 0.16 here, and 2 x 0.1 x 2.6 = 0.52 for the outer one.
    EXPECT_NEAR(p.righthandPolygonIn.Vects()[0].x, 0.16f, 1e-6f);
    EXPECT_EQ(p.righthandPolygonIn.Vects()[0].y, 0.0f);
    EXPECT_NEAR(p.righthandPolygonIn.Vects()[3].x, -0.288f, 1e-6f) << "(-1.8, 1.8) x 0.1 x 1.6";
    EXPECT_NEAR(p.righthandPolygonOut.Vects()[0].x, 0.52f, 1e-6f);
    EXPECT_NEAR(p.righthandPolygonOut.Vects()[9].y, -0.546f, 1e-6f) << "(-1.3, -2.1) x 0.1 x 2.6";
    const std::pair<const Qel::Util::Polygon2D*, const Qel::Util::Polygon2D*> pairs[] = {
        {&p.righthandPolygonIn, &p.lefthandPolygonIn}, {&p.righthandPolygonOut, &p.lefthandPolygonOut}};
    // Both hands' polygons exist whichever hand was passed in. The mirror keeps the vertex order,
    // so index i pairs up on both sides, and a sign flip is exact, so plain equality will do.
    for (const auto& [right, left] : pairs) {
        ASSERT_EQ(left->Vects().size(), right->Vects().size());
        for (size_t i = 0; i < right->Vects().size(); ++i) {
            EXPECT_EQ(left->Vects()[i].x, -right->Vects()[i].x) << i;
            EXPECT_EQ(left->Vects()[i].y, right->Vects()[i].y) << i;
        }
    }
}

// Points around the crosshair (r = 0.1): up-left inside the right hand's inner area, right of it
// in the ring between inner and outer, its mirror (the left hand's inner area), and outside all.
constexpr glm::vec2 kUpLeft{-0.1f, 0.15f};
constexpr glm::vec2 kUpRight{0.1f, 0.15f};
// On the x axis 0.3 lies between the inner area's first vertex at 0.16 and the outer one's at
// 0.52; the next point, at 0.6, is beyond both.
constexpr glm::vec2 kRing{0.3f, 0.0f};
constexpr glm::vec2 kOut{0.6f, 0.0f};

TEST(AimPolygonTest, ACoverStartsInTheInnerAreaHoldsOverTheOuterAndEndsOutside) {
    struct Case {
        const char* name;
        Hand hand;
        std::vector<glm::vec2> points;
        std::vector<P> expected;
    };
    // Enter_Small marks only the point that starts a cover. From then on any point within the
    // outer area gives Enter_Big, even one in the inner area again. Leaving the outer area ends
    // the cover, and coming back to the ring doesn't revive it.
    const Case cases[] = {
        {"slides from inner to ring to outside and back to the ring",
         Hand::RightHand,
         {kUpLeft, kRing, kOut, kRing},
         {P::Enter_Small, P::Enter_Big, P::None, P::None}},
        {"a touch down in the ring starts nothing",
         Hand::RightHand,
         {kRing, kRing, kUpLeft},
         {P::None, P::None, P::Enter_Small}},
        {"the inner area stays inner", Hand::RightHand, {kUpLeft, kUpLeft}, {P::Enter_Small, P::Enter_Big}},
        {"the left hand's inner area is the mirror",
         Hand::LeftHand,
         {kUpLeft, kUpRight, kUpLeft},
         {P::None, P::Enter_Small, P::Enter_Big}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new polygon for each row, because the status left by one slide would change the
        // answers of the next.
        AimPolygon p(0.1f, c.hand);
        for (size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_EQ(p.inPolygon(c.points[i]), c.expected[i]) << i;
            EXPECT_EQ(p.status, c.expected[i]) << i;
        }
    }
}

TEST(AimPolygonTest, ResetForgetsTheCoverAndAHandChangeKeepsIt) {
    AimPolygon p(0.1f, Hand::RightHand);
    ASSERT_EQ(p.inPolygon(kUpLeft), P::Enter_Small);
    // Only the polygons are swapped, not the status. That is why the ring point below still counts
    // as covered, whereas after Reset the same point gives None.
    p.OnHandLikeChanged(Hand::LeftHand);
    EXPECT_EQ(p.status, P::Enter_Small);
    EXPECT_EQ(&p.mPolygonOut(), &p.lefthandPolygonOut);
    EXPECT_EQ(p.inPolygon(kRing), P::Enter_Big) << "the cover goes on over the left hand's outer area";
    p.Reset();
    EXPECT_EQ(p.inPolygon(kRing), P::None);
}

// A camera at the origin looking along +z and a crosshair 0.5 in front of it; touches are the
// screen points of world offsets from the crosshair.
class FingerDetectTest : public frametest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        camera = km::GameObject::Create("Eye")->AddComponent<km::Camera>();
        crosshair = km::GameObject::Create("cross_center");
        // The crosshair lies straight ahead of an unrotated camera, so an offset in x and y stays
        // in a plane parallel to the screen, and the distances found can be compared with it
        // directly.
        crosshair->GetTransform().SetPosition({0, 0, 0.5f});
    }
    glm::vec3 TouchAt(glm::vec2 offset) const {
        const glm::vec3 s =
            camera->WorldToScreenPoint(crosshair->GetTransform().GetPosition() + glm::vec3(offset, 0));
        // The depth from the projection is dropped, since a touch has none; the detector has to
        // recover the distance from the crosshair's own position.
        return {s.x, s.y, 0};
    }
    FingerDetect Detector(Hand hand = Hand::RightHand) const {
        return FingerDetect(camera->GetHandleAs<km::Camera>(), hand);
    }

    km::Camera* camera = nullptr;
    km::GameObject* crosshair = nullptr;
};

TEST_F(FingerDetectTest, ThePolygonTestCoversOnlyWhileTheAimRatioIsBelowNear) {
    // One detector serves the whole case on purpose: its polygon status carries from call to call,
    // and the first touch, in the inner area, starts the cover that the later ring touches live
    // on.
    FingerDetect d = Detector();
    EXPECT_EQ(d.CrosshairRadius(), 0.1f);
    FingerCover c = d.detect(crosshair->GetTransform(), TouchAt(kUpLeft), 3.4f);
    EXPECT_EQ(c.cover, CoverCrosshair::FullyCover);
    EXPECT_NEAR(c.distance, glm::length(kUpLeft), 1e-4f);
    EXPECT_EQ(c.expect_rotate, glm::vec2(0.0f));
    // The limit is strict: 3.4 still covers and 3.5 no longer does. The ratio affects only the
    // answer, not the stored status, so the next call at ratio 0 is covered again without a new
    // touch in the inner area.
    c = d.detect(crosshair->GetTransform(), TouchAt(kRing), 3.5f);
    EXPECT_EQ(c.cover, CoverCrosshair::Far) << "inside the outer area, but no target near the aim";
    EXPECT_EQ(d.polygonDetect.status, P::Enter_Big) << "the finger's cover itself goes on";
    EXPECT_EQ(d.detect(crosshair->GetTransform(), TouchAt(kRing), 0.0f).cover, CoverCrosshair::FullyCover);
    // This touch also ends the cover. The last call below therefore checks nothing but the
    // distance.
    EXPECT_EQ(d.detect(crosshair->GetTransform(), TouchAt(kOut), 0.0f).cover, CoverCrosshair::Far);
    EXPECT_NEAR(d.detect(crosshair->GetTransform(), TouchAt({0, 0}), 0.0f).distance, 0.0f, 1e-4f);
}

TEST_F(FingerDetectTest, TheRingTestScalesItsRingsWhileDrawing) {
    struct Case {
        float up;
        Shoot_Status phase;
        CoverCrosshair cover;
        float rotate;  // expect_rotate.x
    };
    // Drawing stretches the rings by half, as the divisors 0.2 and 0.3 show, so 0.5 is Near while
    // drawing but Far while aiming. The expected turn is offset x -6 / ring - 6, for instance 0.05
    // x -6 / 0.2 - 6 = -7.5, and it is zero once the finger no longer covers anything.
    const Case cases[] = {
        {0.05f, Shoot_Status::Aiming, CoverCrosshair::FullyCover, 0.05f * -6 / 0.2f - 6},
        {0.12f, Shoot_Status::Drawing, CoverCrosshair::FullyCover, 0.12f * -6 / 0.3f - 6},
        {0.15f, Shoot_Status::Aiming, CoverCrosshair::PartlyCover, 0.15f * -6 / 0.2f - 6},
        {0.25f, Shoot_Status::Drawing, CoverCrosshair::PartlyCover, 0.25f * -6 / 0.3f - 6},
        {0.3f, Shoot_Status::Aiming, CoverCrosshair::Near, 0},
        {0.5f, Shoot_Status::Drawing, CoverCrosshair::Near, 0},
        {0.5f, Shoot_Status::Aiming, CoverCrosshair::Far, 0},
    };
    // Const, as this overload changes no state in the detector, so the rows can share it in any
    // order.
    const FingerDetect d = Detector();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.up << " " << static_cast<int>(c.phase));
        const FingerCover f = d.detect(crosshair->GetTransform(), TouchAt({0, c.up}), c.phase);
        EXPECT_EQ(f.cover, c.cover);
        EXPECT_NEAR(f.distance, c.up, 1e-4f);
        EXPECT_NEAR(f.expect_rotate.x, c.rotate, 1e-3f);
        EXPECT_EQ(f.expect_rotate.y, 0.0f);
    }
}

TEST(AimParamTest, TheCurvesRunFromMinToMaxOverTheirRange) {
    struct Case {
        AimParamType type;
        float args[5];  // minradio, maxradio, clamp, radius, distance
        float expected;
    };
    // Linear runs over distance / radius from 1 to the clamp: a distance of 2 gives (2 - 1) / (3 -
    // 1) = 0.5, hence 0.2 + 0.8 x 0.5 = 0.6. A clamp of 1 leaves no range, and the result is 1
    // even though maxradio is 0.8. The cubic curve starts from 0 instead: 0.5 of 2 is t = 0.25,
    // and 4 x 0.25 cubed = 0.0625.
    const Case cases[] = {
        {AimParamType::Linear, {0.2f, 1, 3, 1, 2}, 0.6f},
        {AimParamType::Linear, {0.2f, 1, 3, 1, 0.5f}, 0.2f},
        {AimParamType::Linear, {0.2f, 1, 3, 1, 4}, 1.0f},
        {AimParamType::Linear, {0.2f, 0.8f, 1, 2, 2}, 1.0f},
        {AimParamType::Linear, {0.2f, 1, 3, 2, 4}, 0.6f},
        {AimParamType::InOutCubic, {0, 1, 2, 1, 1}, 0.5f},
        {AimParamType::InOutCubic, {0, 1, 2, 1, 0.5f}, 0.0625f},
        {AimParamType::InOutCubic, {0, 1, 2, 1, 1.5f}, 0.9375f},
        {AimParamType::InOutCubic, {0.5f, 1, 2, 1, 3}, 1.0f},
        {AimParamType::InOutCubic, {0.5f, 1, 2, 1, 0}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " distance " << c.args[4]);
        const IAiming* curve = AimParamMgr::getParam(c.type);
        ASSERT_NE(curve, nullptr);
        EXPECT_NEAR(curve->getRadio(c.args[0], c.args[1], c.args[2], c.args[3], c.args[4]), c.expected,
                    1e-5f);
    }
}

TEST(AimParamTest, EachCurveIsMadeOnceAndTheRegistryResets) {
    // Other cases in the same process may already have made curves, so the registry is emptied
    // before they are counted.
    km::ServiceRegistry::ResetAll();
    EXPECT_TRUE(AimParamMgr::instance().empty());
    IAiming* linear = AimParamMgr::getParam(AimParamType::Linear);
    IAiming* cubic = AimParamMgr::getParam(AimParamType::InOutCubic);
    EXPECT_NE(dynamic_cast<LinearAiming*>(linear), nullptr);
    EXPECT_NE(dynamic_cast<InOutCubicAiming*>(cubic), nullptr);
    // Asking again has to return the same object and leave the count at two. Callers get a plain
    // pointer, and it isn't used here after the reset that empties the registry.
    EXPECT_EQ(AimParamMgr::getParam(AimParamType::Linear), linear);
    EXPECT_EQ(AimParamMgr::instance().size(), 2u);
    km::ServiceRegistry::ResetAll();
    EXPECT_TRUE(AimParamMgr::instance().empty());
}

}  // namespace
