/*
 * Checks the camera's conversions between world, screen and viewport space against positions
 * worked out by hand, then by converting there and back. Screen points count pixels from the
 * bottom left corner and carry the depth along the view axis as z; viewport points do the same
 * with 0 to 1 across the view. The same poses serve several tests, so each conversion is tried
 * with moved and rotated cameras. The remaining tests cover which camera counts as the main one,
 * the aspect override and the record a cube map render leaves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Math.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "support/EngineTest.h"

namespace km {
namespace {

class CameraTest : public test::EngineTest {
protected:
    // Euler angles are in degrees. The object is posed before the camera is added, and the caller
    // reaches it again through GetGameObject.
    Camera* MakeCamera(const glm::vec3& pos, const glm::vec3& euler) {
        GameObject* o = GameObject::Create("Cam");
        o->GetTransform().SetPosition(pos);
        o->GetTransform().SetRotation(math::Euler(euler));
        return o->AddComponent<Camera>();
    }
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct Pose {
    glm::vec3 pos;
    glm::vec3 euler;
};
// Identity, a turn about one axis, a mix of all three and a look along the vertical, where an up
// vector would be parallel to the view.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}},
    {{3, -2, 10}, {0, 90, 0}},
    {{-5, 4, 1}, {30, -45, 10}},
    {{0, 100, 0}, {90, 0, 0}},
};

TEST_F(CameraTest, PointOnTheViewAxisMapsToTheScreenCentre) {
    Screen::SetResolution(1280, 720);
    for (const Pose& p : kPoses) {
        Camera* cam = MakeCamera(p.pos, p.euler);
        for (float d : {0.5f, 7.0f, 250.0f}) {
            // Moving d along the forward axis leaves x and y at half of 1280 by 720 and makes the
            // depth exactly d.
            glm::vec3 world = p.pos + cam->GetTransform().Forward() * d;
            ExpectNear(cam->WorldToScreenPoint(world), {640.0f, 360.0f, d}, 1e-2f);
        }
        GameObject::DestroyImmediate(cam->GetGameObject());
    }
}

TEST_F(CameraTest, VerticalFieldOfViewPutsTheEdgesAtTanOfHalfTheAngle) {
    Screen::SetResolution(1000, 500);
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam->fieldOfView = 60.0f;
    // The field of view spans the full height, so half of its 60 degrees gives the edge: at depth
    // 10 the top lies 10 * tan(30°), about 5.77, above the axis.
    const float t = std::tan(30.0f * math::kDeg2Rad);
    for (float d : {1.0f, 10.0f, 333.0f}) {
        ExpectNear(cam->WorldToScreenPoint({0, d * t, d}), {500, 500, d}, 1e-2f);       // top edge
        ExpectNear(cam->WorldToScreenPoint({0, -d * t, d}), {500, 0, d}, 1e-2f);        // bottom edge
        ExpectNear(cam->WorldToScreenPoint({2 * d * t, 0, d}), {1000, 250, d}, 1e-2f);  // right (aspect 2)
        ExpectNear(cam->WorldToViewportPoint({0, d * t, d}), {0.5f, 1.0f, d}, 1e-5f);
    }
    // Orthographic: the screen is 2 * size high at any depth.
    cam->orthographic = true;
    // Half the height is 4, and at aspect 2 half the width is 8, so (-8, -4) is the bottom left
    // corner.
    cam->orthographicSize = 4.0f;
    ExpectNear(cam->WorldToScreenPoint({0, 4, 50}), {500, 500, 50}, 1e-3f);
    ExpectNear(cam->WorldToScreenPoint({-8, -4, 3}), {0, 0, 3}, 1e-3f);
}

TEST_F(CameraTest, ConversionsRoundTrip) {
    Screen::SetResolution(1280, 720);
    const glm::vec3 points[] = {{0, 0, 5}, {3, -7, 40}, {-100, 50, 900}, {0.25f, 0.5f, 2}};
    for (bool ortho : {false, true}) {
        for (const Pose& p : kPoses) {
            Camera* cam = MakeCamera(p.pos, p.euler);
            cam->orthographic = ortho;
            cam->fieldOfView = 47.0f;
            // Given in camera space with positive z, so each point lies in front of the camera
            // whatever the pose.
            for (glm::vec3 local : points) {
                glm::vec3 world = cam->GetTransform().TransformPoint(local);
                glm::vec3 screen = cam->WorldToScreenPoint(world);
                EXPECT_NEAR(screen.z, local.z, 1e-3f);
                // The tolerance grows with depth, since a small error in pixels covers more world
                // units further away: 0.002 near the camera, 1.8 at depth 900.
                ExpectNear(cam->ScreenToWorldPoint(screen), world, 2e-3f * std::max(1.0f, local.z));
                glm::vec3 vp = cam->WorldToViewportPoint(world);
                ExpectNear(cam->ViewportToWorldPoint(vp), world, 2e-3f * std::max(1.0f, local.z));
                ExpectNear(cam->ViewportToScreenPoint(cam->ScreenToViewportPoint(screen)), screen, 1e-3f);
                // The ray through the screen point passes through the world point.
                Ray r = cam->ScreenPointToRay(screen);
                glm::vec3 toPoint = world - r.origin;
                // The dot product is a distance along the ray only for a unit direction, so this
                // also fails if the direction is not normalized.
                float along = glm::dot(toPoint, r.direction);
                ExpectNear(r.GetPoint(along), world, 2e-3f * std::max(1.0f, local.z));
            }
            GameObject::DestroyImmediate(cam->GetGameObject());
        }
    }
}

TEST_F(CameraTest, MainCameraIsTheEnabledCameraTaggedMainCamera) {
    ASSERT_TRUE(Layers::LoadFromText(R"({"layers": ["Default"], "tags": ["MainCamera"]})"));
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* untagged = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* off = MakeCamera({0, 0, 0}, {0, 0, 0});
    off->GetGameObject()->SetTag("MainCamera");
    // The tag alone is not enough: a disabled camera is passed over.
    off->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* on = MakeCamera({0, 0, 0}, {0, 0, 0});
    on->GetGameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), on);
    off->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), off);  // first in find order
    // An inactive object rules its camera out just as disabling the component does.
    off->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), on);
    (void)untagged;
}

TEST_F(CameraTest, AnOwnAspectOverridesTheScreensUntilReset) {
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    const float screen = cam->Aspect();
    cam->SetAspect(0.5f);
    EXPECT_EQ(cam->Aspect(), 0.5f);
    cam->orthographic = true;
    cam->orthographicSize = 2.0f;
    // The view is 4 high and 2 wide: x = 1 is its right edge.
    EXPECT_NEAR(cam->WorldToViewportPoint({1.0f, 0.0f, 5.0f}).x, 1.0f, 1e-5f);
    // Zero, negative and NaN are not stored. The first of them replaces the 0.5 set above with the
    // screen's aspect, as a reset would.
    for (float bad : {0.0f, -1.0f, std::nanf("")}) {
        cam->SetAspect(bad);
        EXPECT_EQ(cam->Aspect(), screen) << bad;
    }
    cam->SetAspect(3.0f);
    cam->ResetAspect();
    EXPECT_EQ(cam->Aspect(), screen);
}

TEST_F(CameraTest, ACubeMapRenderRecordsTheMaskedFacesFromTheCameraPosition) {
    GameObject* o = GameObject::Create("Cam");
    o->GetTransform().SetPosition({1, 2, 3});
    auto* cam = o->AddComponent<Camera>();
    Cubemap cube(32);
    // An empty mask selects no face, so the call fails and is not counted as a render.
    EXPECT_FALSE(cam->RenderToCubemap(cube, 0));
    EXPECT_EQ(cube.RenderCount(), 0);
    ASSERT_TRUE(cam->RenderToCubemap(cube));
    EXPECT_EQ(cube.RenderedFaces().size(), 6u);
    EXPECT_EQ(cube.RenderedFrom(), glm::vec3(1, 2, 3));
    // Bits 2 and 5 pick the faces PositiveY and NegativeZ. The list is replaced by each render,
    // not extended, while the count goes on to 2.
    ASSERT_TRUE(cam->RenderToCubemap(cube, (1 << 2) | (1 << 5)));
    EXPECT_EQ(cube.RenderedFaces(),
              (std::vector<CubemapFace>{CubemapFace::PositiveY, CubemapFace::NegativeZ}));
    EXPECT_EQ(cube.RenderCount(), 2);
}

}  // namespace
}  // namespace km
