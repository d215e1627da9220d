// The arm-swing effects driven by the swing events: the trail and its arm object, the shared
// blur material's length, and the pooled after-images of the skinned meshes.
#include <gtest/gtest.h>

#include <memory>

#include "engine/events/Messenger.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "src/ui/UiStateFixture.h"
#include "ui/effects/GhostEffect.h"
#include "ui/effects/GhostEffectCtrl.h"
#include "ui/effects/MoveArmTrailCtrl.h"
#include "ui/effects/MoveBlurCtrl.h"

namespace uitest {
namespace {

// Drives the arm-swing effects through the BEGIN_MOVE_ARM and STOP_MOVE_ARM broadcasts and reads
// the results back from the scene objects. The first fixture builds an arm, a trail and one blur
// material that the test and the renderer share, so a controller's write shows up directly in the
// fixture's pointer. The second builds skinned meshes under a ghost effect and counts the
// after-images it leaves in the keep-across-loads scene. In both, a broadcast only switches state;
// the blur length changes and the images appear in the frames stepped afterwards. The closing test
// works on the image pool alone.
class ArmSwingEffectsTest : public UiStateTest {
protected:
    // A rig: the arm object with a trail child and the blur material, the three controllers.
    void MakeRig() {
        rig = km::GameObject::Create("Rig");
        arm = km::GameObject::Create("Arm");
        arm->GetTransform().SetParent(&rig->GetTransform(), false);
        blurMat = std::make_shared<km::Material>(nullptr, "Blur");
        // The length in w starts at 0.7 so that the 0 read after the rig's first frame must have
        // been written by the controller.
        blurMat->SetVector("_Direction", {0.0f, 1.0f, 0.0f, 0.7f});
        arm->AddComponent<km::MeshRenderer>()->SetSharedMaterial(blurMat);
        km::GameObject* t = km::GameObject::Create("Trail");
        t->GetTransform().SetParent(&arm->GetTransform(), false);
        trail = t->AddComponent<km::TrailRenderer>();
        trailCtrl = rig->AddComponent<MoveArmTrailCtrl>();
        // The arm is handed over after the component is added but before the first frame, which is
        // when the controllers apply their idle settings.
        trailCtrl->armTran = arm->GetHandle();
        blur = rig->AddComponent<MoveBlurCtrl>();
        blur->armTran = arm->GetHandle();
        Step();
    }
    // The blur length is the w part of the direction vector; x, y and z hold the direction itself.
    float BlurLength() const { return blurMat->GetVector("_Direction").w; }

    km::GameObject* rig = nullptr;
    km::GameObject* arm = nullptr;
    km::TrailRenderer* trail = nullptr;
    km::MaterialRef blurMat;
    MoveArmTrailCtrl* trailCtrl = nullptr;
    MoveBlurCtrl* blur = nullptr;
};

TEST_F(ArmSwingEffectsTest, AStopWithoutABeginAppliesTheIdleSettings) {
    MakeRig();
    EXPECT_FALSE(arm->IsActiveSelf());
    EXPECT_FALSE(trail->GetEmitting());
    EXPECT_EQ(BlurLength(), 0.0f) << "the first start writes length 0";
    // Arm, trail and length are all put out of their idle state by hand, so the stop has something
    // to undo although no begin came before it.
    arm->SetActive(true);
    trail->SetEmitting(true);
    blurMat->SetVector("_Direction", {0.0f, 1.0f, 0.0f, 0.3f});
    km::Messenger::Broadcast("STOP_MOVE_ARM");
    EXPECT_FALSE(arm->IsActiveSelf());
    EXPECT_FALSE(trail->GetEmitting());
    // A count of exactly 1 also means that the idle settings applied at the start did not clear
    // the trail.
    EXPECT_EQ(trail->ClearCount(), 1);
    // The whole vector is compared because the stop may change w only and must leave the direction
    // as it was.
    EXPECT_EQ(blurMat->GetVector("_Direction"), glm::vec4(0.0f, 1.0f, 0.0f, 0.0f));
}

TEST_F(ArmSwingEffectsTest, ASwingShrinksTheSharedBlurAndKeepsItsLastPositiveLength) {
    MakeRig();
    // Another renderer on the same material blurs with the arm.
    km::GameObject* other = km::GameObject::Create("Other");
    km::MeshRenderer* otherRenderer = other->AddComponent<km::MeshRenderer>();
    otherRenderer->SetSharedMaterial(blurMat);
    km::Messenger::Broadcast("BEGIN_MOVE_ARM");
    EXPECT_TRUE(arm->IsActiveSelf());
    EXPECT_TRUE(trail->GetEmitting());
    EXPECT_EQ(BlurLength(), 0.0f) << "the begin does not write the material";
    // The first 0.1 s frame after the begin is the one that writes the material, giving 0.3.
    Step(1, 0.1);
    EXPECT_NEAR(BlurLength(), 0.3f, 1e-5f);
    // Read through the second renderer to show that the controller changes the shared material
    // itself and not a copy made for the arm.
    EXPECT_NEAR(otherRenderer->GetSharedMaterial()->GetVector("_Direction").w, 0.3f, 1e-5f);
    // If the length drops by 0.1 a frame, 0.3 goes to 0.2, 0.1 and then 0. The zero is not
    // written, so about 0.1 stays, and the bound of 0.11 leaves room for rounding.
    Step(3, 0.1);
    EXPECT_GT(BlurLength(), 0.0f) << "the last positive length stays until the stop";
    EXPECT_LT(BlurLength(), 0.11f);
    // Five more frames run well past the end of the shrinking, to show that time alone does not
    // bring the length to 0.
    Step(5, 0.1);
    EXPECT_GT(BlurLength(), 0.0f);
    km::Messenger::Broadcast("STOP_MOVE_ARM");
    EXPECT_EQ(BlurLength(), 0.0f);
    EXPECT_FALSE(arm->IsActiveSelf());
}

TEST_F(ArmSwingEffectsTest, TheListenersSurviveASceneLoadAndGoWithTheirObject) {
    MakeRig();
    // Only the rig is marked; the arm and the trail are its children and have to come through the
    // load with it for the checks below.
    km::SceneManager::KeepAcrossLoads(rig);
    km::SceneManager::LoadScene("Empty");
    Step();
    km::Messenger::Broadcast("BEGIN_MOVE_ARM");
    EXPECT_TRUE(arm->IsActiveSelf());
    km::GameObject::Destroy(rig);
    // A frame passes between the destruction and the broadcast, so the controllers are gone when
    // the message is sent.
    Step();
    km::Messenger::Broadcast("STOP_MOVE_ARM");  // no listener left to crash
}

class GhostEffectTest : public UiStateTest {
protected:
    // An effect over `meshes` skinned meshes, each on its own child with a material and a mesh.
    GhostEffect* MakeEffect(int meshes) {
        km::GameObject* root = km::GameObject::Create("Ghost");
        // Layer 5 is set on the root only, and an image is later expected on that same layer.
        root->SetLayer(5);
        for (int i = 0; i < meshes; ++i) {
            km::GameObject* child = km::GameObject::Create("Skin");
            child->GetTransform().SetParent(&root->GetTransform(), false);
            child->GetTransform().SetLocalPosition({static_cast<float>(i), 2.0f, 0.0f});
            auto* skin = child->AddComponent<km::SkinnedMeshRenderer>();
            // Each skin gets its own material with a grey that is easy to recognise, so an image
            // can be shown to carry the arm's colour over to its own shader.
            auto mat = std::make_shared<km::Material>(km::Shader::Find("Arm"), "ArmMat");
            mat->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
            skin->SetSharedMaterial(mat);
            skin->sharedMesh = std::make_shared<km::Mesh>("Arm");
            skin->sharedMesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
            skin->sharedMesh->SetTriangles({0, 1, 2});
        }
        auto* ghost = root->AddComponent<GhostEffect>();
        auto* ctrl = root->AddComponent<GhostEffectCtrl>();
        // The controller turns the two broadcasts into calls on this effect; tests that call
        // BeginEffect themselves go round it.
        ctrl->ghostEffect = ghost->GetHandleAs<GhostEffect>();
        // After this frame the effect has gathered the skinned meshes below it, so children and
        // components must be in place before it.
        Step();
        return ghost;
    }
    // The after-image objects (kept across loads).
    static std::vector<km::GameObject*> Images() {
        // Images are recognised by their AlphaAnim component. Hidden ones waiting in the pool are
        // listed too, which lets the pool's count be compared with this list.
        std::vector<km::GameObject*> out;
        for (km::GameObject* o : km::SceneManager::GetKeepScene()->GetRootObjects())
            if (o->GetComponent<GhostEffect::AlphaAnim>()) out.push_back(o);
        return out;
    }
    static int Alive() {
        int n = 0;
        // Counts only images now showing; a finished one stays in the list but is inactive.
        for (km::GameObject* o : Images())
            n += o->IsActiveSelf() ? 1 : 0;
        return n;
    }
    // Bakes so far: each writes its mesh's four parts.
    static int Bakes() {
        int n = 0;
        // The revision grows over the life of a mesh, so reused objects keep adding to the sum: an
        // image baked three times has revision 12 and counts as 3.
        for (km::GameObject* o : Images())
            n += o->GetComponent<km::MeshFilter>()->GetMesh()->Revision() / 4;
        return n;
    }
};

TEST_F(GhostEffectTest, TenthOfASecondFramesMakeOneSetPerFrameFromAtMostFivePooledObjectsEach) {
    GhostEffect* ghost = MakeEffect(2);
    ASSERT_EQ(ghost->skinMesh.size(), 2u);
    Step(3, 0.1);
    EXPECT_TRUE(Images().empty()) << "nothing before the begin";
    km::Messenger::Broadcast("BEGIN_MOVE_ARM");
    // Two meshes over 30 frames make 60 bakes, far more than the ten objects allowed below, so the
    // count can only be met by reusing objects.
    for (int frame = 1; frame <= 30; ++frame) {
        Step(1, 0.1);
        EXPECT_EQ(Bakes(), 2 * frame) << "one set in frame " << frame;
    }
    // Taken before the stop and the scene load, so its size can be compared with what is left at
    // the end.
    const std::vector<km::GameObject*> images = Images();
    EXPECT_LE(images.size(), 10u) << "five objects per skinned mesh at most";
    ASSERT_FALSE(images.empty());
    km::GameObject* first = images.front();
    EXPECT_EQ(first->GetLayer(), 5);
    const km::Material* m = first->GetComponent<km::MeshRenderer>()->GetSharedMaterial().get();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetShaderName(), GhostEffect::kShader);
    EXPECT_EQ(m->GetFloat("_IsPlay"), 1.0f);
    EXPECT_FLOAT_EQ(m->GetFloat("_MainTexMultiply"), 3.21f);
    EXPECT_EQ(m->GetTexture("_MainTex"), "Mask");
    EXPECT_EQ(m->GetColor(), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f)) << "a copy of the arm's material";
    EXPECT_EQ(first->GetComponent<km::MeshFilter>()->GetMesh()->GetTriangles().size(), 3u);
    km::Messenger::Broadcast("STOP_MOVE_ARM");
    // One second without new images is long enough for those still showing to run out.
    Step(10, 0.1);
    EXPECT_EQ(Alive(), 0);
    EXPECT_EQ(GhostEffect::ObjPool::Instance().Count(GhostEffect::kPoolName), Images().size())
        << "every image went back to the pool";
    // A scene load keeps them.
    km::SceneManager::LoadScene("Empty");
    Step();
    EXPECT_EQ(Images().size(), images.size());
}

TEST_F(GhostEffectTest, ANewObjectsFirstImageUsesTheDefaultAlphaAndLaterOnesTheEffects) {
    GhostEffect* ghost = MakeEffect(1);
    ghost->alphaValue = 200;
    // A life of 0.15 s outlasts the first 0.1 s frame but not the two frames stepped after the
    // stop, so the one image is back in the pool before the second begin.
    ghost->continueTime = 0.15f;
    ghost->BeginEffect();
    Step(1, 0.1);
    ASSERT_EQ(Images().size(), 1u);
    km::GameObject* image = Images().front();
    // Looks the material up on each call, so it also gives the right value if reuse puts another
    // material on the image.
    const auto alpha = [&] {
        return image->GetComponent<km::MeshRenderer>()->GetSharedMaterial()->GetColor("_MainTexColor").w;
    };
    // alphaValue is already 200 here, yet a newly made object shows 50 of 255; the effect's own
    // value is seen once the object comes back from the pool.
    EXPECT_FLOAT_EQ(alpha(), 50.0f / 255.0f);
    ghost->StopEffect();
    Step(2, 0.1);
    EXPECT_FALSE(image->IsActiveSelf());
    ghost->BeginEffect();
    Step(1, 0.1);
    ASSERT_EQ(Images().size(), 1u) << "the pooled object is reused";
    EXPECT_TRUE(image->IsActiveSelf());
    EXPECT_FLOAT_EQ(alpha(), 200.0f / 255.0f);
}

TEST_F(GhostEffectTest, ARigWithoutSkinnedMeshesMakesNoImages) {
    MakeEffect(0)->BeginEffect();
    Step(5, 0.1);
    EXPECT_TRUE(Images().empty());
}

TEST_F(GhostEffectTest, ThePoolGivesNullForANewOrEmptyNameAndTakesTheFirstObject) {
    // The pool is one shared instance, so this test uses a name of its own, apart from the
    // effect's kPoolName.
    GhostEffect::ObjPool& pool = GhostEffect::ObjPool::Instance();
    EXPECT_EQ(pool.TackOut("x"), nullptr);
    km::GameObject* a = km::GameObject::Create("a");
    km::GameObject* b = km::GameObject::Create("b");
    pool.Add("x", a);
    pool.Add("x", b);
    // Objects come out in the order they went in. After both are taken the name is known but has
    // nothing left, and that gives null just as an unknown name does.
    EXPECT_EQ(pool.TackOut("x"), a);
    EXPECT_EQ(pool.TackOut("x"), b);
    EXPECT_EQ(pool.TackOut("x"), nullptr);
}

}  // namespace
}  // namespace uitest
