// The backdrop behind the level selecter and the blur over the field, driven by "BlurOpen" and
// "Blur" on the frame clock, built as the splash scene places them: kept across loads, their
// listeners permanent.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/events/Messenger.h"
#include "engine/render/BlurHole.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "src/ui/UiStateFixture.h"
#include "ui/BGPanel_Anim.h"
#include "ui/effects/Effect_Anim.h"

namespace uitest {
namespace {

// Both components are driven purely by broadcast messages, and the tests read the result from the
// image, the camera and the blur hole. Nothing calls the components' methods directly.
class BlurBackdropTest : public UiStateTest {
protected:
    void SetUp() override {
        UiStateTest::SetUp();
        // Made inactive, so that the components wake (as from a document) with their fields set.
        km::GameObject* panel = km::GameObject::Create("BGPanel");
        panel->SetActive(false);
        panel->AddComponent<km::Canvas>();
        km::GameObject* image = km::GameObject::Create("Image");
        image->GetTransform().SetParent(&panel->GetTransform(), false);
        image_ = image->AddComponent<km::Image>();
        image_->color = glm::vec4(0.2f, 0.3f, 0.4f, 0.7f);
        backdrop_ = panel->AddComponent<BGPanel_Anim>();
        backdrop_->m_bgPanelImage = image_->GetHandleAs<km::Image>();
        panel->SetActive(true);

        km::GameObject* cam = km::GameObject::Create("BlurCamera");
        cam->SetActive(false);
        camera_ = cam->AddComponent<km::Camera>();
        blur_ = cam->AddComponent<km::BlurHole>();
        // The hole is switched off by hand; nothing in this set-up does the same for the camera,
        // which the first test expects to find off.
        blur_->SetEnabled(false);
        effect_ = cam->AddComponent<Effect_Anim>();
        effect_->m_useCamera = camera_->GetHandleAs<km::Camera>();
        effect_->m_blurHole = blur_->GetHandleAs<km::BlurHole>();
        cam->SetActive(true);
        // Both live on across scene loads, listening.
        km::SceneManager::LoadScene("Empty");
        Step(1);
    }
    // Reads the image object's own flag: the panel above it has to stay active to go on listening.
    bool Shown() const { return image_->GetGameObject()->IsActiveSelf(); }
    float Alpha() const { return image_->GetAlpha(); }
    // Steps until the image is hidden; the seconds that took (-1 when it never is).
    double SecondsUntilHidden(double limit = 3.0) {
        // The image is checked after each frame, so the smallest result is 1/60 and never 0. The
        // default limit allows 180 frames.
        for (int i = 1; i <= static_cast<int>(limit * 60); ++i) {
            Step(1);
            if (!Shown()) return i / 60.0;
        }
        return -1.0;
    }

    km::Image* image_ = nullptr;
    BGPanel_Anim* backdrop_ = nullptr;
    km::Camera* camera_ = nullptr;
    km::BlurHole* blur_ = nullptr;
    Effect_Anim* effect_ = nullptr;
};

TEST_F(BlurBackdropTest, TheBackdropShowsOpaqueAndFadesOutInASecond) {
    EXPECT_FALSE(Shown()) << "hidden when made";
    EXPECT_FALSE(camera_->IsEnabled()) << "the blur's camera starts off";

    km::Messenger::Broadcast(BGPanel_Anim::kBlurOpen);
    EXPECT_TRUE(Shown());
    // The image was made with alpha 0.7, so opening overwrites the alpha and leaves the other
    // channels alone.
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(image_->color.x, 0.2f) << "the colour is kept";

    km::Messenger::Broadcast(BGPanel_Anim::kBlur);
    // 30 frames are half of the one-second fade. The tolerance of 0.03 allows for just under two
    // frames, each worth about 0.017.
    Step(30);
    EXPECT_NEAR(Alpha(), 0.5f, 0.03f);
    EXPECT_TRUE(Shown());
    // A second "Blur" starts again from the start value.
    km::Messenger::Broadcast(BGPanel_Anim::kBlur);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    // A full second again, and not the half that was left of the first fade.
    EXPECT_NEAR(SecondsUntilHidden(), 1.0, 0.05);
}

TEST_F(BlurBackdropTest, AnEndAboveTheStartHidesTheBackdropAtOnce) {
    // The fade runs downwards from 1, so an end of 1.5 counts as already passed. The image is
    // hidden within the broadcast itself, with no frame stepped.
    backdrop_->m_endValue = 1.5f;
    km::Messenger::Broadcast(BGPanel_Anim::kBlurOpen);
    ASSERT_TRUE(Shown());
    km::Messenger::Broadcast(BGPanel_Anim::kBlur);
    EXPECT_FALSE(Shown());
    // A fade of no length ends on its first frame.
    backdrop_->m_endValue = 0.0f;
    backdrop_->m_useTime = 0.0f;
    km::Messenger::Broadcast(BGPanel_Anim::kBlurOpen);
    km::Messenger::Broadcast(BGPanel_Anim::kBlur);
    // Unlike the case above, a zero-length fade is not finished inside the broadcast but on the
    // next frame.
    EXPECT_NEAR(SecondsUntilHidden(), 1.0 / 60.0, 1e-9);
}

TEST_F(BlurBackdropTest, TheBlurHoleClosesWithinASecondAndSwitchesItselfOff) {
    // The order matters: the first pass ends with camera and hole switched off, and the second
    // starts from that state without opening them.
    for (bool opened : {true, false}) {
        SCOPED_TRACE(opened ? "after BlurOpen" : "without BlurOpen");
        if (opened) {
            km::Messenger::Broadcast(Effect_Anim::kBlurOpen);
            EXPECT_TRUE(camera_->IsEnabled());
            EXPECT_TRUE(blur_->IsEnabled());
            EXPECT_FLOAT_EQ(blur_->GetSize(), 4.51f);
        }
        km::Messenger::Broadcast(Effect_Anim::kBlur);
        EXPECT_FLOAT_EQ(blur_->GetSize(), 4.51f);
        Step(30);
        EXPECT_NEAR(blur_->GetSize(), 2.255f, 0.1f);
        // Without "BlurOpen" the size still shrinks on schedule, but "Blur" alone does not switch
        // the camera on.
        EXPECT_EQ(camera_->IsEnabled(), opened);
        Step(30);
        // One frame closes the hole by about 4.51 / 60 = 0.075, so the bound of 0.1 leaves room
        // for little more than one frame.
        EXPECT_LT(blur_->GetSize(), 0.1f);
        EXPECT_FALSE(camera_->IsEnabled());
        EXPECT_FALSE(blur_->IsEnabled());
    }
}

TEST_F(BlurBackdropTest, ASecondBlurRestartsTheClosingAndAnEndNearTheStartEndsIt) {
    km::Messenger::Broadcast(Effect_Anim::kBlurOpen);
    km::Messenger::Broadcast(Effect_Anim::kBlur);
    Step(30);
    km::Messenger::Broadcast(Effect_Anim::kBlur);
    EXPECT_FLOAT_EQ(blur_->GetSize(), 4.51f);
    // 75 frames after the first "Blur" and 45 after the second. Had the first closing gone on, it
    // would have switched the camera off at 60.
    Step(45);
    EXPECT_TRUE(camera_->IsEnabled()) << "0.75 s into the second closing";
    Step(15);
    EXPECT_FALSE(camera_->IsEnabled());

    // Only 0.06 below the start of 4.51, which counts as already reached, so both switch off
    // within the broadcast.
    effect_->m_endSize = 4.45f;
    km::Messenger::Broadcast(Effect_Anim::kBlurOpen);
    km::Messenger::Broadcast(Effect_Anim::kBlur);
    EXPECT_FALSE(camera_->IsEnabled());
    EXPECT_FALSE(blur_->IsEnabled());
}

}  // namespace
}  // namespace uitest
