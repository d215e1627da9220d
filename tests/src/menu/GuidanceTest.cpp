// The guidance widgets: the guide character's poses, the pointing finger, the closable guide
// card, and the placeholder mediator of a plug left at its default.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frame/mvc/MediatorPlug.h"
#include "frame/mvc/OrvexFacade.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/startup/GameEntry.h"
#include "menu/guide/AnonymousMediator.h"
#include "menu/guide/FingerGuide.h"
#include "menu/guide/GuideModelCtrl.h"
#include "menu/guide/NewGuidance.h"
#include "src/ui/UiStateFixture.h"

namespace {

using km::GameObject;

class GuidanceTest : public uitest::UiStateTest {};

// The character's template: 1 to 3 pose it, any other order leaves its animator as it was.
TEST_F(GuidanceTest, TheGuideCharacterTakesOnlyTheThreePoses) {
    struct Case {
        int order;
        const char* state;
    };
    for (Case c : {Case{0, "Guide_Idle"}, Case{1, "Guide_1"}, Case{2, "Guide_2"}, Case{3, "Guide_3"},
                   Case{4, "Guide_Idle"}, Case{-1, "Guide_Idle"}}) {
        SCOPED_TRACE(c.order);
        GameObject* character = UnPackTemplates::Instantiate(std::string(ResourcePaths::GuideCharacter));
        ASSERT_NE(character, nullptr);
        auto* model = character->GetComponent<GuideModelCtrl>();
        ASSERT_NE(model, nullptr);
        Step(1);
        model->SetModelState(c.order);
        Step(2);
        km::Animator* animator = model->mAni.Get();
        ASSERT_NE(animator, nullptr);
        EXPECT_TRUE(animator->GetCurrentStateInfo().IsName(c.state)) << animator->GetCurrentStateInfo().name;
        GameObject::Destroy(character);
        Step(1);
    }
}

// The finger is made under the carrier, at the carrier's origin, whatever the template's place.
TEST_F(GuidanceTest, TheFingerStandsAtItsCarriersOrigin) {
    GameObject* parent = GameObject::Create("Board");
    parent->GetTransform().SetPosition({40.0f, -25.0f, 3.0f});
    GameObject* carrier = GameObject::Create("Target");
    carrier->GetTransform().SetParent(&parent->GetTransform(), false);
    carrier->GetTransform().SetLocalPosition({5.0f, 6.0f, 0.0f});
    carrier->AddComponent<FingerGuide>();
    ASSERT_EQ(carrier->GetTransform().GetChildCount(), 1);
    km::Transform* finger = carrier->GetTransform().GetChild(0);
    EXPECT_EQ(finger->GetGameObject()->GetName(), "FingerGuide(Clone)");
    const glm::vec3 at = finger->GetPosition();
    EXPECT_FLOAT_EQ(at.x, 45.0f);
    EXPECT_FLOAT_EQ(at.y, -19.0f);
    EXPECT_FLOAT_EQ(at.z, 3.0f);
}

class GuideCardTest : public GuidanceTest {
protected:
    // A card on a canvas: a clip player with "GuideStart" (0.5 s) and "GuideAnimation", and a
    // close button at the screen's centre, scaled to nothing.
    NewGuidance* Card() {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<km::Canvas>();
        GameObject* card = GameObject::Create("Card");
        card->GetTransform().SetParent(&canvas->GetTransform(), false);
        card->AddComponent<km::RectTransform>()->SetSizeDelta({400.0f, 300.0f});
        auto* clips = card->AddComponent<km::ClipPlayer>();
        clips->SetPlayAutomatically(false);
        clips->AddClip(std::make_shared<km::AnimationClip>(NewGuidance::kStart, 0.5f));
        clips->AddClip(std::make_shared<km::AnimationClip>(NewGuidance::kLoop, 1.0f, km::WrapMode::Loop));
        GameObject* button = GameObject::Create("btnClose");
        button->GetTransform().SetParent(&card->GetTransform(), false);
        button->AddComponent<km::RectTransform>()->SetSizeDelta({100.0f, 50.0f});
        button->AddComponent<km::Image>();
        auto* close = button->AddComponent<km::Button>();
        button->GetTransform().SetLocalScale(glm::vec3(0.0f));
        auto* guidance = card->AddComponent<NewGuidance>();
        guidance->btnClose = close->GetHandleAs<km::Button>();
        canvas->GetComponent<km::Canvas>()->Refresh();
        cardObj = card->GetHandle();
        buttonObj = button->GetHandle();
        Step(1);  // started: the close button is wired
        return guidance;
    }
    static void StepFor(double seconds) {
        km::FrameLoop::Step(static_cast<int>(seconds * 60.0 + 0.5), 1.0 / 60.0);
    }
    km::Handle<GameObject> cardObj;
    km::Handle<GameObject> buttonObj;
};

TEST_F(GuideCardTest, TheEntryClipThenTheButtonGrowsAndTheLoopPlays) {
    NewGuidance* card = Card();
    card->PlayAni();
    km::ClipPlayer* clips = card->ani.Get();
    ASSERT_NE(clips, nullptr);
    EXPECT_TRUE(clips->IsPlaying(NewGuidance::kStart));
    StepFor(0.45);
    EXPECT_FLOAT_EQ(buttonObj.Get()->GetTransform().GetLocalScale().x, 0.0f) << "not before the clip's end";
    StepFor(0.15);
    EXPECT_TRUE(clips->IsPlaying(NewGuidance::kLoop));
    EXPECT_GT(buttonObj.Get()->GetTransform().GetLocalScale().x, 0.0f);
    EXPECT_LT(buttonObj.Get()->GetTransform().GetLocalScale().x, 1.0f) << "over 0.2 s";
    StepFor(0.2);
    EXPECT_EQ(buttonObj.Get()->GetTransform().GetLocalScale(), glm::vec3(1.0f));
}

// Touched while "GuideStart" still plays: the card is gone at once, and its delayed step, due
// later, touches nothing (the button it would have grown stays as it was).
TEST_F(GuideCardTest, ACardClosedDuringItsEntryIsGoneAndItsLaterStepDoesNothing) {
    NewGuidance* card = Card();
    card->btnClose.Get()->GetTransform().SetLocalScale(glm::vec3(1.0f));  // tappable
    card->PlayAni();
    StepFor(0.1);
    km::EventSystem::Process(1, km::PointerPhase::Began, {400.0f, 300.0f});
    km::EventSystem::Process(1, km::PointerPhase::Ended, {400.0f, 300.0f});
    EXPECT_EQ(cardObj.Get(), nullptr) << "destroyed at once";
    StepFor(1.0);
    EXPECT_EQ(cardObj.Get(), nullptr);
}

// A plug left at its default makes the placeholder mediator, which hears nothing and leaves
// with the plug.
TEST_F(GuidanceTest, APlugAtTheDefaultMakesTheAnonymousMediator) {
    kestrel::RegisterGame();
    GameObject* view = GameObject::Create("AnyView");
    auto* plug = view->AddComponent<MediatorPlug>();
    EXPECT_EQ(plug->mediatorEnum, MediatorEnum::Anonymous);
    const auto made = std::dynamic_pointer_cast<AnonymousMediator>(plug->Created());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetMediatorName(), "AnonymousMediator");
    EXPECT_EQ(OrvexFacade::Instance().RetrieveMediator("AnonymousMediator"), made);
    EXPECT_TRUE(made->ListNotificationInterests().empty());
    ClearTrace();
    OrvexFacade::Instance().SendNotification("ready");
    EXPECT_EQ(Events("notify"), (std::vector<std::string>{"notify ready"}));

    GameObject::Destroy(view);
    Step(1);
    EXPECT_EQ(OrvexFacade::Instance().RetrieveMediator("AnonymousMediator"), nullptr);
}

}  // namespace
