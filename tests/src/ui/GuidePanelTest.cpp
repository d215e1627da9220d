// The guide edition's tutorial panel, with the guide switch forced on over a loaded level: which
// words it opens with, the typing on the fixed step, what closing records and switches, the heart's
// flight, a failure while closing, the Arabic device; and where a text box's characters stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/view/ShootView.h"
#include "data/player/Player.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/input/DragProcessor.h"
#include "frame/sound/SoundManager.h"
#include "menu/guide/GuideModelCtrl.h"
#include "shooting/player/PlayerInfo.h"
#include "src/battle/view/LoadedLevelFixture.h"
#include "src/ui/UiStateFixture.h"
#include "ui/UIGuidePanel.h"
#include "ui/UIManager.h"

namespace {

using km::GameObject;
using Qel::Util::DragProcessor;

class GuidePanelTest : public battletest::LoadedLevelTest {
protected:
    void SetUp() override {
        LoadedLevelTest::SetUp();
        UIManager::isGuideVersion = true;
        ClearTrace();
    }
    void TearDown() override {
        km::Device::Settings().systemLanguage = km::SystemLanguage::English;
        LoadedLevelTest::TearDown();
    }

    // Opens the guide as the shooting view does, on `level` (its row and the battle player's
    // level), and records the completion callbacks in `calls`.
    UIGuidePanel* Open(int level, bool openingWords = false) {
        if (std::find(UIManager::guideVersionCfg.begin(), UIManager::guideVersionCfg.end(), level) ==
            UIManager::guideVersionCfg.end())
            UIManager::guideVersionCfg.push_back(level);
        view->proChallengData = Tables().GetChallengeDataByID(level);
        view->Player()->choosenFieldID = level;
        view->CreatGuidePanel(openingWords, [this] { Done(); });
        UIGuidePanel* panel = view->guidePanel.Get();
        if (panel) {
            panel->OnCloseGuidePanel = [this] { calls.push_back("OnCloseGuidePanel"); };
            panelObj = panel->GetGameObject()->GetHandle();
            character = panel->go;
        }
        return panel;
    }
    void Done() {
        const GameObject* p = panelObj.Get();
        calls.push_back(std::string("done") + (p && p->IsActiveSelf() ? " panel shown" : " panel hidden") +
                        (character.Get() ? " character kept" : " character gone"));
    }
    static void StepFor(double seconds) {
        const double end = km::Time::GameTime() + seconds - 1e-9;
        while (km::Time::GameTime() < end)
            Step();
    }
    // Steps until the close button shows (at most `limit` seconds); the seconds it took.
    static double UntilCloseShows(UIGuidePanel* panel, double limit = 5.0) {
        const double start = km::Time::GameTime();
        while (!CloseShown(panel) && km::Time::GameTime() - start < limit)
            Step();
        return km::Time::GameTime() - start;
    }
    static bool CloseShown(UIGuidePanel* panel) {
        return panel->btnClose.Get()->GetGameObject()->IsActiveSelf();
    }
    // `sound` lines without their frame and channel.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (const std::string& l : Lines("sound"))
            out.push_back(l.substr(0, l.rfind(' ')));
        return out;
    }
    static bool Typing() {
        return Qel::Sound::SoundManager::Instance().IsPlaying("SE_TYPEWRITEING",
                                                              Qel::Sound::MuteType::SoundEff);
    }
    static std::vector<int> Guided() {
        const auto& list = corvane::Player::instance().guideLVs();
        return {list.begin(), list.end()};
    }

    std::vector<std::string> calls;
    km::Handle<GameObject> panelObj;
    km::Handle<GameObject> character;
};

TEST_F(GuidePanelTest, TheViewOpensTheWordsOfTheLevelAndPosesTheCharacter) {
    struct Case {
        int level;
        bool openingWords;
        int wordOrder;
        const char* pose;
    };
    for (Case c : {Case{1, false, 1, "Guide_1"}, Case{1, true, 2, "Guide_2"}, Case{4, false, 3, "Guide_3"}}) {
        SCOPED_TRACE(c.wordOrder);
        DragProcessor::SetActivated(true);
        UIGuidePanel* panel = Open(c.level, c.openingWords);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetGameObject()->GetName(), "Guide(Clone)");
        EXPECT_EQ(panel->GetTransform().GetParent(), &view->GetTransform());
        EXPECT_EQ(panel->wordOrder, c.wordOrder);
        EXPECT_FALSE(DragProcessor::IsActivated());
        GameObject* model = panel->go.Get();
        ASSERT_NE(model, nullptr);
        Step(2);
        km::Animator* animator = model->GetComponent<GuideModelCtrl>()->mAni.Get();
        EXPECT_TRUE(animator->GetCurrentStateInfo().IsName(c.pose));
    }
    int guides = 0;
    for (int i = 0; i < view->GetTransform().GetChildCount(); ++i)
        if (view->GetTransform().GetChild(i)->GetGameObject()->GetName() == "Guide(Clone)") ++guides;
    EXPECT_EQ(guides, 1) << "an older guide is destroyed";

    // A level the guide does not apply to opens nothing.
    UIManager::isGuideVersion = false;
    view->guidePanel = {};
    view->CreatGuidePanel(false, nullptr);
    EXPECT_EQ(view->guidePanel.Get(), nullptr);
}

// 50 characters at 20 a second: typed over 2.5 s once the 0.5-s entry clip is over, always a
// growing start of the words, the typing sound looping from the first step; the finger and the
// close button only when the text is whole.
TEST_F(GuidePanelTest, TheWordsAreTypedAfterTheEntryClipThenTheCloseButtonShows) {
    UIGuidePanel* panel = Open(4);
    ASSERT_NE(panel, nullptr);
    const std::string words = "Drag to aim, let go to fire: the centre scores 10!";
    ASSERT_EQ(words.size(), 50u);
    panel->MWords = words;
    km::Text* text = panel->words.Get();
    EXPECT_EQ(text->GetText(), "");
    EXPECT_FALSE(CloseShown(panel));
    EXPECT_FALSE(panel->goFingerGuide.Get()->IsActiveSelf());

    const double start = km::Time::GameTime();
    double firstLetter = -1.0;
    std::size_t shown = 0;
    while (!CloseShown(panel) && km::Time::GameTime() - start < 5.0) {
        Step();
        const std::string& now = text->GetText();
        ASSERT_EQ(words.compare(0, now.size(), now), 0) << now;
        ASSERT_GE(now.size(), shown);
        shown = now.size();
        if (firstLetter < 0 && !now.empty()) firstLetter = km::Time::GameTime() - start;
        if (CloseShown(panel)) {
            EXPECT_EQ(now, words);
        }
    }
    const double elapsed = km::Time::GameTime() - start;
    EXPECT_NEAR(panel->delayTime, 0.5f, 1e-6);
    EXPECT_NEAR(firstLetter, 0.55, 0.05);  // one character after 1/20 s of typing
    EXPECT_NEAR(elapsed, 3.0, 0.06);
    EXPECT_TRUE(panel->goFingerGuide.Get()->IsActiveSelf());
    int typing = 0;
    for (const std::string& l : Lines("sound"))
        if (l.starts_with("sound SE_TYPEWRITEING")) ++typing;
    EXPECT_EQ(typing, 1) << "one looping sound";
    EXPECT_FALSE(Typing()) << "stopped once the text is whole";
}

// A panel destroyed in the middle of its words leaves no typing sound behind.
TEST_F(GuidePanelTest, APanelGoneWhileTypingStopsTheTypingSound) {
    UIGuidePanel* panel = Open(4);
    ASSERT_NE(panel, nullptr);
    panel->MWords = "Drag to aim, let go to fire: the centre scores 10!";
    StepFor(1.0);
    ASSERT_TRUE(Typing());
    GameObject::Destroy(panel->GetGameObject());
    Step(1);
    EXPECT_FALSE(Typing());
}

// Closing, by level and word set: what is recorded as guided, that drag input is on again, and
// the completion order (the close callback, the panel hidden, the character gone, then done).
TEST_F(GuidePanelTest, ClosingRecordsTheGuidedLevelAndSwitchesDragInputOn) {
    struct Case {
        const char* name;
        int level;
        bool openingWords;
        std::vector<int> guided;
    };
    for (const Case& c : {Case{"level 1, opening words", 1, true, {1}},
                          Case{"level 1, word set 1 (drag on all the same)", 1, false, {}},
                          Case{"level 4 without a heart marker", 4, false, {4}}}) {
        SCOPED_TRACE(c.name);
        corvane::Player::instance().guideLVs().Clear();
        calls.clear();
        UIGuidePanel* panel = Open(c.level, c.openingWords);
        ASSERT_NE(panel, nullptr);
        panel->MWords = "Ready?";
        EXPECT_LT(UntilCloseShows(panel), 2.0);
        DragProcessor::SetActivated(false);
        ClearTrace();
        panel->OnClose();
        EXPECT_EQ(Guided(), c.guided);
        EXPECT_TRUE(DragProcessor::IsActivated());
        EXPECT_EQ(calls, (std::vector<std::string>{"OnCloseGuidePanel", "done panel hidden character gone"}));
        EXPECT_FALSE(CloseShown(panel));
        Step(1);
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"sound UI_BUTTON"}));
    }
}

// Word set 3: the heart stands beside the last character once the words are typed (at the text
// box itself for empty words); with the view's heart marker set, closing flies it there before
// the panel completes.
TEST_F(GuidePanelTest, TheHeartFliesToTheMarkerBeforeThePanelCompletes) {
    GameObject* marker = GameObject::Create("HeartMarker");
    marker->GetTransform().SetParent(&view->GetTransform(), false);
    marker->GetTransform().SetPosition({1.5f, 2.0f, 0.0f});
    view->heartPos = marker->GetHandle();

    UIGuidePanel* panel = Open(4);
    ASSERT_NE(panel, nullptr);
    panel->MWords = "Hit the\ncrown";
    UntilCloseShows(panel);
    GameObject* heart = panel->heart.Get();
    ASSERT_NE(heart, nullptr);
    EXPECT_TRUE(heart->IsActiveSelf());
    EXPECT_EQ(heart->GetTransform().GetParent(), &view->GetTransform());
    km::Text* text = panel->words.Get();
    const km::UiRect last = text->GetCharBoxes().back();
    const glm::vec3 expected = text->GetTransform().TransformPoint({last.Center().x, last.Center().y, 0.0f}) +
                               glm::vec3(0.04f, 0.0f, 0.0f);
    EXPECT_NEAR(heart->GetTransform().GetPosition().x, expected.x, 1e-4f);
    EXPECT_NEAR(heart->GetTransform().GetPosition().y, expected.y, 1e-4f);

    ClearTrace();
    const double start = km::Time::GameTime();
    panel->OnClose();
    EXPECT_EQ(Guided(), (std::vector<int>{4}));
    EXPECT_TRUE(calls.empty()) << "completes only after the flight";
    EXPECT_EQ(heart->GetTransform().GetLocalScale(), glm::vec3(0.0f));
    StepFor(0.32);
    EXPECT_NEAR(heart->GetTransform().GetLocalScale().x, 1.3f, 1e-5f);
    StepFor(0.15);
    EXPECT_NEAR(heart->GetTransform().GetPosition().x, expected.x, 1e-4f) << "waits 0.2 s before flying";
    StepFor(0.6);
    EXPECT_NEAR(heart->GetTransform().GetPosition().x, 1.5f, 1e-4f) << "flown over 0.5 s";
    EXPECT_NEAR(heart->GetTransform().GetPosition().y, 2.0f, 1e-4f);
    EXPECT_TRUE(calls.empty()) << "shrinks back to 1 over 0.2 s first";
    while (calls.empty() && km::Time::GameTime() - start < 3.0)
        Step();
    EXPECT_NEAR(km::Time::GameTime() - start, 1.25, 0.06);
    EXPECT_EQ(panel->heart.Get(), nullptr) << "destroyed at the end";
    EXPECT_EQ(calls, (std::vector<std::string>{"OnCloseGuidePanel", "done panel hidden character gone"}));
    EXPECT_EQ(Sounds(),
              (std::vector<std::string>{"sound UI_BUTTON", "sound SE_RESULT_TROPHY", "sound SE_BINGOBOARD"}));

    // Empty words: the heart stands at the text box's own position.
    corvane::Player::instance().guideLVs().Clear();
    UIGuidePanel* empty = Open(4);
    ASSERT_NE(empty, nullptr);
    empty->MWords = "";
    UntilCloseShows(empty);
    const glm::vec3 box = empty->words.Get()->GetTransform().GetPosition();
    EXPECT_NEAR(empty->heart.Get()->GetTransform().GetPosition().x, box.x + 0.04f, 1e-4f);
    EXPECT_NEAR(empty->heart.Get()->GetTransform().GetPosition().y, box.y, 1e-4f);
}

// A panel destroyed during the flight runs none of its later steps.
TEST_F(GuidePanelTest, APanelGoneDuringTheFlightCompletesNothing) {
    GameObject* marker = GameObject::Create("HeartMarker");
    view->heartPos = marker->GetHandle();
    UIGuidePanel* panel = Open(4);
    panel->MWords = "Go";
    UntilCloseShows(panel);
    panel->OnClose();
    StepFor(0.1);
    GameObject::Destroy(panel->GetGameObject());
    StepFor(1.5);
    EXPECT_TRUE(calls.empty());
}

TEST_F(GuidePanelTest, AnErrorWhileClosingStillCompletesWithDragInputOn) {
    UIGuidePanel* panel = Open(4);
    ASSERT_NE(panel, nullptr);
    panel->MWords = "Go";
    UntilCloseShows(panel);
    panel->OnCloseGuidePanel = [] { throw std::runtime_error("close handler failed"); };
    DragProcessor::SetActivated(false);
    ClearTrace();
    panel->OnClose();
    EXPECT_TRUE(DragProcessor::IsActivated());
    EXPECT_EQ(calls, (std::vector<std::string>{"done panel hidden character gone"}));
    EXPECT_EQ(
        Lines("error"),
        (std::vector<std::string>{"error guide exist error=UIGuidePanel:OnClose close handler failed"}));
}

// On an Arabic device nothing is typed: the whole words show once the entry clip is over, with
// the finger and the close button, so the panel can be closed.
TEST_F(GuidePanelTest, OnAnArabicDeviceTheWholeWordsShowAtOnce) {
    km::Device::Settings().systemLanguage = km::SystemLanguage::Arabic;
    UIGuidePanel* panel = Open(4);
    ASSERT_NE(panel, nullptr);
    panel->MWords = "Drag to aim, let go to fire: the centre scores 10!";
    StepFor(0.45);
    EXPECT_EQ(panel->words.Get()->GetText(), "");
    EXPECT_NEAR(UntilCloseShows(panel), 0.05, 0.05);
    EXPECT_EQ(panel->words.Get()->GetText(), panel->MWords);
    EXPECT_TRUE(panel->goFingerGuide.Get()->IsActiveSelf());
    for (const std::string& l : Lines("sound"))
        EXPECT_FALSE(l.starts_with("sound SE_TYPEWRITEING")) << l;
    DragProcessor::SetActivated(false);
    panel->OnClose();
    EXPECT_TRUE(DragProcessor::IsActivated());
    EXPECT_EQ(calls.size(), 2u);
}

// Where a character of a two-line text box stands in the world: the centre of its box for a
// character inside the text, the box's own position for index 0 and past the last character.
class TextPositionTest : public uitest::UiStateTest {};

TEST_F(TextPositionTest, TheCharacterPositionOfATextBox) {
    GameObject* holder = GameObject::Create("Holder");
    holder->GetTransform().SetPosition({10.0f, 20.0f, 0.0f});
    holder->GetTransform().SetLocalScale(glm::vec3(2.0f));
    GameObject* box = GameObject::Create("Words");
    box->GetTransform().SetParent(&holder->GetTransform(), false);
    box->AddComponent<km::RectTransform>()->SetSizeDelta({100.0f, 40.0f});
    auto* text = box->AddComponent<km::Text>();
    text->fontSize = 10;  // narrow characters 5 wide; the rectangle runs from (-50, -20) to (50, 20)
    text->SetText("ab\ncd");
    struct Case {
        int index;
        glm::vec2 world;
    };
    for (Case c : {Case{0, {10, 20}}, Case{1, {10 - 85, 20 + 30}}, Case{4, {10 - 85, 20 + 10}},
                   Case{5, {10, 20}}, Case{6, {10, 20}}, Case{-1, {10, 20}}}) {
        SCOPED_TRACE(c.index);
        const glm::vec3 at = UIGuidePanel::GetPosAtText(nullptr, text, c.index);
        EXPECT_FLOAT_EQ(at.x, c.world.x);
        EXPECT_FLOAT_EQ(at.y, c.world.y);
    }
    EXPECT_EQ(UIGuidePanel::GetPosAtText(nullptr, nullptr, 1), glm::vec3(0.0f));
}

}  // namespace
