// The plane shadow laid on the ground, the projector's light camera, and the light-camera fits
// around a box and around a main camera's view volume.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/ClipPlayer.h"
#include "engine/camera/Camera.h"
#include "engine/core/Math.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Projector.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "src/ui/UiStateFixture.h"
#include "ui/effects/ShadowPlane.h"
#include "ui/effects/ShadowProjector.h"
#include "ui/effects/ShadowUtils.h"

namespace uitest {
namespace {

using Assets::Script::Utils::ShadowUtils;

// Checks how shadows are placed and how a light camera is fitted around what it has to cover.
// NewCamera makes the cameras for the fits, turned by Euler angles in degrees. The fit is first
// tested alone, around boxes and around a view volume, with expected numbers worked out by hand.
// The plane shadow is then laid on a ground collider, and the projector combines following, a
// delayed fit and its light camera. The projector's numbers rest on the same fit as the box cases.
km::Camera* NewCamera(const char* name, const glm::vec3& euler = {0, 0, 0}) {
    km::GameObject* o = km::GameObject::Create(name);
    o->GetTransform().SetRotation(km::math::Euler(euler.x, euler.y, euler.z));
    return o->AddComponent<km::Camera>();
}

class ShadowUtilsTest : public UiStateTest {};

TEST_F(ShadowUtilsTest, ABoxFitUsesTheCornersAsDirectionsInTheLightsAxes) {
    struct Case {
        glm::vec3 min, max, euler;
        float aspect, size, far;
        glm::vec3 position;  // the light after the fit
    };
    // The half height is the farthest corner along the light's y, and the aspect is the farthest
    // along x divided by it: 2 / 4 = 0.5 in the first case. Distances are not taken from the box
    // centre, which is why the first box, 2 wide, counts as 2 and not 1.
    const Case cases[] = {
        // The unrotated light: x up to 2, y up to 4, z from 0 to 6; no move back.
        {{0, -4, 0}, {2, 4, 6}, {0, 0, 0}, 0.5f, 4.0f, 6.0f, {1, 0, 3}},
        // Corners behind the light (z down to -2) move it back by 2; far = 3 + 2.
        {{-1, -1, -2}, {1, 1, 3}, {0, 0, 0}, 1.0f, 1.0f, 5.0f, {0, 0, -1.5f}},
        // Turned 90 degrees about y: world x becomes the light's -z (and z its x).
        {{0, -1, 0}, {4, 1, 2}, {0, 90, 0}, 2.0f, 1.0f, 4.0f, {2, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.y << " " << c.far);
        km::Camera* light = NewCamera("Light", c.euler);
        km::Bounds b;
        b.center = (c.min + c.max) * 0.5f;
        // Bounds hold the full size, not the half extents.
        b.size = c.max - c.min;
        ShadowUtils::SetLightCamera(b, *light);
        EXPECT_TRUE(light->orthographic);
        EXPECT_NEAR(light->Aspect(), c.aspect, 1e-4f);
        EXPECT_NEAR(light->orthographicSize, c.size, 1e-4f);
        EXPECT_EQ(light->nearClipPlane, 0.0f);
        EXPECT_NEAR(light->farClipPlane, c.far, 1e-4f);
        // The light goes to the centre of the box and then back along its view by the depth of the
        // corners behind it. In the second case the centre is at z 0.5 and the corners reach -2,
        // so it ends at -1.5.
        const glm::vec3 p = light->GetTransform().GetPosition();
        EXPECT_NEAR(glm::distance(p, c.position), 0.0f, 1e-4f) << p.x << " " << p.y << " " << p.z;
        // The corner list is shared between fits. Without clearing it would hold 16 after the
        // second case, and old corners would widen later fits.
        EXPECT_EQ(ShadowUtils::Corners().size(), 8u) << "cleared by every fit";
    }
}

TEST_F(ShadowUtilsTest, AFlatBoxKeepsAFiniteAspect) {
    km::Camera* light = NewCamera("Light");
    km::Bounds b;
    // The height is 0, so dividing width by height as it stands would give an infinite aspect.
    b.size = {2, 0, 2};
    ShadowUtils::SetLightCamera(b, *light);
    EXPECT_TRUE(std::isfinite(light->Aspect()));
    EXPECT_GT(light->Aspect(), 0.0f);
}

TEST_F(ShadowUtilsTest, AViewVolumeFitCentresTheLightBetweenTheNearAndFarRectangles) {
    km::Camera* main = NewCamera("Main");
    // The tangent of half this angle is 1, so the half height of the view equals the distance: 1
    // at the near plane and 9 at the far plane. The aspect of 2 doubles that for the widths.
    main->fieldOfView = 90.0f;
    main->SetAspect(2.0f);
    main->nearClipPlane = 1.0f;
    main->farClipPlane = 9.0f;
    // Off the origin, so the fit has to take the camera's own position into account.
    main->GetTransform().SetPosition({0, 0, 10});
    km::Camera* light = NewCamera("Light");
    ShadowUtils::SetLightCamera(*main, *light);
    // Half-heights 1 and 9, half-widths 2 and 18; the centres at z 11 and 19.
    EXPECT_NEAR(light->orthographicSize, 9.0f, 1e-4f);
    EXPECT_NEAR(light->Aspect(), 2.0f, 1e-4f);
    // Put half way (z 15), the corners run from z -4 to 4 around it: moved back by 4, far 8.
    EXPECT_NEAR(light->GetTransform().GetPosition().z, 11.0f, 1e-4f);
    EXPECT_NEAR(light->farClipPlane, 8.0f, 1e-4f);
}

class ShadowPlaneTest : public UiStateTest {
protected:
    void Ground() {
        km::GameObject* g = km::GameObject::Create("Ground");
        // The box is 1 high, so a centre at -0.5 puts its top face at y 0, where the ray is
        // expected to hit.
        g->GetTransform().SetPosition({0, -0.5f, 0});
        g->SetLayer(km::Layers::NameToLayer("Ground"));
        g->AddComponent<km::BoxCollider>()->SetSize({100, 1, 100});
    }
};

TEST_F(ShadowPlaneTest, AShadowLiesOnTheGroundAndFollowsXAndZ) {
    Ground();
    km::GameObject* figure = km::GameObject::Create("Figure");
    figure->GetTransform().SetPosition({3, 2, 1});
    km::GameObject* body = km::GameObject::Create("Body");
    // The clip player sits on a child, which lets the test tell whether the shadow is attached to
    // the animated object or to the figure.
    body->GetTransform().SetParent(&figure->GetTransform(), false);
    body->AddComponent<km::ClipPlayer>();
    auto* plane = figure->AddComponent<ShadowPlane>();
    Step();
    plane->Initialize();
    km::GameObject* shadow = plane->m_obShadow.Get();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->GetName(), "ShadowPlane");
    EXPECT_EQ(shadow->GetTransform().GetParent(), &body->GetTransform()) << "under the animation";
    const float ground = plane->m_rayhit.point.y;
    EXPECT_NEAR(ground, 0.0f, 1e-3f);
    // Initialize lays the shadow 0.01 above the hit point; the following frames hold it at 0.02,
    // as checked further down.
    EXPECT_NEAR(shadow->GetTransform().GetPosition().y, ground + 0.01f, 1e-5f);
    // Height and rotation change along with x and z, because the shadow must follow only the last
    // two.
    figure->GetTransform().SetPosition({5, 7, -2});
    figure->GetTransform().SetRotation(km::math::Euler(0, 45, 0));
    Step();
    // World position: the shadow is a child of the moving body, so its height has to be set again
    // after the figure rises to 7.
    const glm::vec3 p = shadow->GetTransform().GetPosition();
    EXPECT_NEAR(p.x, 5.0f, 1e-4f);
    EXPECT_NEAR(p.y, ground + 0.02f, 1e-5f);
    EXPECT_NEAR(p.z, -2.0f, 1e-4f);
    const glm::quat r = shadow->GetTransform().GetRotation();
    // A w of size 1 means no rotation at all, so the shadow stays unturned under a parent that
    // turned by 45 degrees.
    EXPECT_NEAR(std::fabs(r.w), 1.0f, 1e-5f);
    plane->Initialize();
    EXPECT_EQ(plane->m_obShadow.Get(), shadow) << "a second call reuses the shadow";
}

TEST_F(ShadowPlaneTest, OverEmptySpaceNothingIsMade) {
    auto* plane = km::GameObject::Create("Figure")->AddComponent<ShadowPlane>();
    Step();
    plane->Initialize();
    // A frame after the failed ray shows that the follow step copes with a missing shadow.
    Step();
    EXPECT_EQ(plane->m_obShadow.Get(), nullptr);
    EXPECT_EQ(km::GameObject::Find("ShadowPlane"), nullptr);
}

class ShadowProjectorTest : public UiStateTest {};

TEST_F(ShadowProjectorTest, ItsOwnLightCameraRendersTheCastersIntoAHalfFloatTexture) {
    km::GameObject* o = km::GameObject::Create("Shadow");
    auto* projector = o->AddComponent<km::Projector>();
    auto* sp = o->AddComponent<ShadowProjector>();
    // No light camera was assigned before this first frame, so the projector component sets one up
    // itself.
    Step();
    km::Camera* cam = sp->_lightCamera.Get();
    ASSERT_NE(cam, nullptr);
    // The same mask is used twice: the camera draws these layers only, and the projector leaves
    // them out, so casters do not receive their own shadow.
    const int caster = static_cast<int>(km::Layers::GetMask({"ShadowCaster"}));
    EXPECT_TRUE(cam->orthographic);
    EXPECT_EQ(cam->cullingMask, caster);
    EXPECT_EQ(cam->clearFlags, km::CameraClearFlags::SolidColor);
    EXPECT_EQ(cam->backgroundColor, glm::vec4(0.0f));
    ASSERT_NE(cam->targetTexture, nullptr);
    EXPECT_EQ(cam->targetTexture, sp->_shadowTex);
    EXPECT_EQ(cam->targetTexture->Width(), 512);
    EXPECT_EQ(cam->targetTexture->Height(), 512);
    EXPECT_EQ(cam->targetTexture->Depth(), 0);
    EXPECT_EQ(cam->targetTexture->Format(), km::RenderTextureFormat::ARGBHalf);
    EXPECT_EQ(cam->targetTexture->filterMode, km::FilterMode::Bilinear);
    EXPECT_EQ(cam->ReplacementTag(), "RenderType");
    ASSERT_NE(projector->material, nullptr);
    EXPECT_EQ(projector->material->GetShaderName(), "OrvexEffects/ShadowProjector");
    EXPECT_FLOAT_EQ(projector->material->GetFloat("_shadowfactor"), 0.2f);
    // The material refers to the texture by name, so the name must be that of the texture the
    // camera renders into.
    EXPECT_EQ(projector->material->GetTexture("_ShadowTex"), sp->_shadowTex->name);
    EXPECT_EQ(projector->ignoreLayers, caster);
}

TEST_F(ShadowProjectorTest, APresetLightCameraKeepsItsSettingsAndGetsNoTextureOrMaterial) {
    km::GameObject* o = km::GameObject::Create("Shadow");
    auto* projector = o->AddComponent<km::Projector>();
    km::Camera* preset = NewCamera("Light");
    // A value the component would not choose by itself, so any overwriting would be noticed.
    preset->cullingMask = 7;
    auto* sp = o->AddComponent<ShadowProjector>();
    // Must be assigned before the first frame, in which the component decides whether it needs a
    // camera of its own.
    sp->_lightCamera = preset->GetHandleAs<km::Camera>();
    Step();
    EXPECT_EQ(sp->_projector.Get(), projector);
    EXPECT_EQ(preset->cullingMask, 7);
    EXPECT_FALSE(preset->orthographic);
    EXPECT_EQ(preset->targetTexture, nullptr);
    EXPECT_EQ(sp->_shadowTex, nullptr);
    EXPECT_EQ(projector->material, nullptr);
    // With a preset camera none is added to the projector's own object.
    EXPECT_EQ(o->GetComponent<km::Camera>(), nullptr);
}

TEST_F(ShadowProjectorTest, TrackingFollowsAtOnceAndFitsHalfASecondLater) {
    km::GameObject* o = km::GameObject::Create("Shadow");
    o->GetTransform().SetPosition({0, 10, 0});
    auto* projector = o->AddComponent<km::Projector>();
    auto* sp = o->AddComponent<ShadowProjector>();
    Step();
    km::GameObject* figure = km::GameObject::Create("Figure");
    figure->GetTransform().SetPosition({1, 0, 1});
    auto* skin = figure->AddComponent<km::SkinnedMeshRenderer>();
    km::Bounds b;
    b.center = {1, 1, 1};
    b.size = {2, 2, 2};
    skin->SetBounds(b);
    sp->addShadowCaster(nullptr);
    EXPECT_EQ(sp->m_target.Get(), nullptr);
    km::GameObject* plain = km::GameObject::Create("Plain");
    sp->addShadowCaster(plain);
    // The follow target is set for any object, but only one with a skinned mesh joins the list
    // used for the fit.
    EXPECT_EQ(sp->m_target.Get(), plain) << "followed without a skinned mesh";
    EXPECT_TRUE(sp->CasterTarget.empty());
    sp->addShadowCaster(figure);
    ASSERT_EQ(sp->CasterTarget.size(), 1u);
    // Moved from 1 to 3 before tracking starts; this part of the way must not be made up later.
    figure->GetTransform().SetPosition({3, 0, 1});
    Step();
    EXPECT_NEAR(o->GetTransform().GetPosition().x, 0.0f, 1e-5f) << "no following before trackMoving";
    // Switched off to show that trackMoving turns the object on again.
    o->SetActive(false);
    sp->trackMoving();
    EXPECT_TRUE(o->IsActiveSelf());
    const float sizeBefore = projector->orthographicSize;
    figure->GetTransform().SetPosition({5, 0, 1});
    Step(1, 0.1);
    // The figure went from 3 to 5 since trackMoving, so the projector moves by 2. Measured from
    // where it was added, at 1, it would be 4.
    EXPECT_NEAR(o->GetTransform().GetPosition().x, 2.0f, 1e-4f);
    EXPECT_EQ(projector->orthographicSize, sizeBefore) << "not fitted yet";
    // Brings the time since trackMoving to 0.6 s, just past the half second after which the fit is
    // made.
    Step(5, 0.1);
    // The box from the origin to (2, 2, 2), grown by 1: (-1, -1, -1) to (3, 3, 3).
    km::Camera* cam = sp->_lightCamera.Get();
    EXPECT_NEAR(cam->orthographicSize, 3.0f, 1e-4f);
    // The projector takes its values straight from the fitted camera, so exact equality is
    // expected here.
    EXPECT_EQ(projector->orthographicSize, cam->orthographicSize);
    EXPECT_EQ(projector->aspectRatio, cam->Aspect());
    EXPECT_EQ(projector->nearClipPlane, 0.0f);
    EXPECT_EQ(projector->farClipPlane, cam->farClipPlane);
}

}  // namespace
}  // namespace uitest
