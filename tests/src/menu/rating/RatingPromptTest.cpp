// The rating prompts: where "later" moves the stored prompt level, rating now, the entry that
// follows the answer, the texts of the device language, and the five-star variant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/startup/Global.h"
#include "menu/rating/EvaluateController.h"
#include "menu/rating/EvaluationPanel.h"
#include "menu/rating/ToEvaluate.h"
#include "src/menu/entry/EntryFixture.h"

namespace entrytest {
namespace {

using km::GameObject;
using Strings = std::vector<std::string>;

// Runs the rating prompts from opening to closing. Each test seeds the stored prompt level through
// Global, builds a prompt from a template, presses a button and reads back the stored level, the
// analytics lines, the opened store pages and the panels left in the scene. Stored values and log
// lines are there right after the press, but a closed prompt is looked for only after a further
// frame. Preferences, opened URLs and device language outlast a single prompt, so URLs are counted
// against a number taken before the press and the language is put back in TearDown.
class RatingPromptTest : public EntryTest {
protected:
    // The language is a device-wide setting. A test that changes it would otherwise leave its
    // language to later tests, which compare against English texts.
    void TearDown() override {
        km::Device::Settings().systemLanguage = km::SystemLanguage::English;
        EntryTest::TearDown();
    }
    // The level must be set between Instantiate and the first Step, so that it is in place when
    // the component starts. Level 0 stands for a prompt that no level was handed to. On a failed
    // template the helper returns null, and the ASSERT_NE in the caller ends the test.
    ToEvaluate* OpenPrompt(int level = 0) {
        GameObject* obj = UnPackTemplates::Instantiate("UnPack/EvaluationOfPromptNew");
        EXPECT_NE(obj, nullptr);
        if (!obj) return nullptr;
        ToEvaluate* prompt = obj->GetComponent<ToEvaluate>();
        prompt->level = level;
        Step();  // starts: texts and buttons
        return prompt;
    }
    static GameObject* Find(const char* path) { return GameObject::Find(path); }
    // Reads the preference directly, because Global::assessmentLevel() itself writes 7 into a
    // fresh store. The default 0 keeps "nothing stored" apart from that 7.
    static int Stored() { return km::Preferences::Instance().GetInt("Evaluation", 0); }
};

TEST_F(RatingPromptTest, LaterMovesThePromptLevelAlongItsList) {
    Global::currLevel(7);
    struct Case {
        int stored;
        int next;
    };
    // "Later" moves one step along 7, 25, 50, 100 and then to -1. The value 30 is not on the list
    // and stays as it is.
    for (Case c : {Case{7, 25}, Case{25, 50}, Case{50, 100}, Case{100, -1}, Case{30, 30}}) {
        SCOPED_TRACE(c.stored);
        Global::assessmentLevel(c.stored);
        ToEvaluate* prompt = OpenPrompt();
        ASSERT_NE(prompt, nullptr);
        EXPECT_TRUE(prompt->mAni.Get()->IsPlaying(ToEvaluate::kAni));
        // Lines written while the prompt opened are dropped, so the exact comparison below sees
        // only what the press logs.
        Clear();
        ASSERT_TRUE(prompt->btn_later.Get()->Press());
        EXPECT_EQ(Stored(), c.next);
        // LEVEL is the current level set above, so it stays 7 in all five rounds while the stored
        // value runs from 7 to 100.
        EXPECT_EQ(Lines("analytics"), Strings{"analytics EVT_REVIEW_GAME LEVEL=7 GO_AHEADID=False"});
        Step();
        EXPECT_EQ(Find("EvaluationOfPromptNew(Clone)"), nullptr);
        // A full second is longer than the delay after which the rating test finds its entry panel
        // (under 0.9 s), so a panel opening late would still be caught here.
        Seconds(1);
        EXPECT_EQ(Lines("ui open"), Strings{}) << "no level handed: no entry panel";
    }
}

TEST_F(RatingPromptTest, TheFirstReadOfAFreshStoreIsSeven) {
    // The getter has to come first: this read puts the 7 into the store, and the next line proves
    // it was written and not just returned.
    EXPECT_EQ(Global::assessmentLevel(), 7);
    EXPECT_EQ(Stored(), 7);
}

TEST_F(RatingPromptTest, RatingStoresMinusOneLogsTheStorePageAndOpensTheLevelLater) {
    // Current level 8 and prompt level 9 differ on purpose. The analytics line must show 8 and the
    // entry panel 9, so a mix-up of the two fails.
    Global::currLevel(8);
    Global::assessmentLevel(7);
    ToEvaluate* prompt = OpenPrompt(9);
    ASSERT_NE(prompt, nullptr);
    // The list of opened URLs may already hold entries, so the test checks for exactly one more
    // and not for a total.
    const size_t urls = km::Application::OpenedURLs().size();
    Clear();
    ASSERT_TRUE(prompt->btn_go.Get()->Press());
    EXPECT_EQ(Stored(), -1);
    ASSERT_EQ(km::Application::OpenedURLs().size(), urls + 1);
    EXPECT_EQ(km::Application::OpenedURLs().back(), "market://details?id=" + km::Application::Identifier());
    EXPECT_EQ(Lines("analytics"), Strings{"analytics EVT_REVIEW_GAME LEVEL=8 GO_AHEADID=True"})
        << "the current level, not the prompt's";
    // These two waits bracket the delay: after 0.7 s the prompt is gone and no entry panel exists,
    // after 0.9 s the panel is there. A changed delay outside that window fails one side.
    Seconds(0.7);
    EXPECT_EQ(Find("EvaluationOfPromptNew(Clone)"), nullptr);
    EXPECT_EQ(Find("LeveLEnterInfo(Clone)"), nullptr);
    Seconds(0.2);
    GameObject* obj = Find("LeveLEnterInfo(Clone)");
    ASSERT_NE(obj, nullptr);
    EnterViewPanel* panel = obj->GetComponent<EnterViewPanel>();
    EXPECT_EQ(panel->StageNum.Get()->GetText(), "STAGE 9");
    // Playing from this panel shows that the prompt's level reaches the battle: level 9 is loaded,
    // and the entry panel has closed within the half second.
    ASSERT_TRUE(panel->btnPlay.Get()->Press());
    Seconds(0.5);
    EXPECT_EQ(Lines("battle load"), Strings{"battle load 9 0 False"});
    EXPECT_EQ(Find("LeveLEnterInfo(Clone)"), nullptr);
}

TEST_F(RatingPromptTest, ALanguageOutsideTheTableGetsTheEnglishInvitation) {
    // Must be set before the prompt opens, since the texts are filled in when it starts.
    km::Device::Settings().systemLanguage = km::SystemLanguage::Hungarian;
    ToEvaluate* prompt = OpenPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->inviteLanguage.Get()->GetText(), "If you like this game, please rate it. Thanks!");
}

// The five-star prompt has no template of its own in the content; this one holds what it needs.
class EvaluationPanelTest : public RatingPromptTest {
protected:
    // Builds the panel's template as JSON text, registers it and opens it. The "ref" paths are
    // relative to the panel's root, so renaming a child means changing its path as well. The
    // fields give node_star_btn but not btnStarList, so the panel itself has to fill the list that
    // Star() presses.
    EvaluationPanel* OpenStars() {
        std::string stars;
        std::string images;
        for (int i = 0; i < 5; ++i) {
            // The comma goes before every entry but the first, which keeps the array valid: i = 0
            // gives {"name": "0"...}, i = 1 gives ,{"name": "1"...}.
            stars +=
                std::string(i ? "," : "") + R"({"name": ")" + std::to_string(i) +
                R"(", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]})";
            // The star images begin inactive, so one that is active after a press was lit by that
            // press.
            images += std::string(i ? "," : "") + R"({"name": "img)" + std::to_string(i) +
                      R"(", "active": false, "components": [{"type": "RectTransform"}]})";
        }
        std::string refs;
        // The order of these refs sets the order of imgStarList: entry 0 is imgs/img0, entry 4 is
        // imgs/img4.
        for (int i = 0; i < 5; ++i)
            refs += std::string(i ? "," : "") + R"({"ref": "imgs/img)" + std::to_string(i) + R"("})";
        const auto button = [](const char* name) {
            return std::string(R"({"name": ")") + name +
                   R"(", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]})";
        };
        const auto text = [](const char* name) {
            return std::string(R"({"name": ")") + name +
                   R"(", "components": [{"type": "RectTransform"}, {"type": "Text"}]})";
        };
        // feedBack begins inactive and the hint animation does not play by itself. The tests rely
        // on both to tie the open feedback and the running hint to a button press.
        AddTemplate(
            "UnPack/TestEvaluationPanel",
            R"({"name": "TestEvaluationPanel", "components": [{"type": "RectTransform"},
                        {"type": "EvaluationPanel", "fields": {"btn_rate": {"ref": "btn_rate"},
                          "btn_bg": {"ref": "btn_bg"}, "btn_RateOnStore": {"ref": "feedBack/btn_RateOnStore"},
                          "node_star_btn": {"ref": "stars"}, "imgStarList": [)" +
                refs + R"(], "feedback_text": {"ref": "feedBack/feedback_text"},
                          "btn_text": {"ref": "feedBack/btn_text"}, "inviteTxt": {"ref": "inviteTxt"},
                          "rateTxt": {"ref": "rateTxt"}, "text": {"ref": "feedBack/text"},
                          "arrow": {"ref": "feedBack/arrow"}, "feedBack": {"ref": "feedBack"},
                          "hintAni": {"ref": "hint"}}}],
                      "children": [)" +
                button("btn_rate") + "," + button("btn_bg") + "," + text("inviteTxt") + "," +
                text("rateTxt") +
                R"(, {"name": "stars", "components": [{"type": "RectTransform"}], "children": [)" + stars +
                R"(]}, {"name": "imgs", "components": [{"type": "RectTransform"}], "children": [)" + images +
                R"(]}, {"name": "hint", "components": [{"type": "RectTransform"}, {"type": "Animation",
                          "fields": {"playAutomatically": false, "clips": ["UnPack/Anim/ClickHintAni"]}}]},
                        {"name": "feedBack", "active": false, "components": [{"type": "RectTransform"}], "children": [)" +
                button("btn_RateOnStore") + "," + text("feedback_text") + "," + text("btn_text") +
                R"(, {"name": "text", "components": [{"type": "RectTransform"}]},
                             {"name": "arrow", "components": [{"type": "RectTransform"}]}]}]})");
        GameObject* obj = UnPackTemplates::Instantiate("UnPack/TestEvaluationPanel");
        EXPECT_NE(obj, nullptr);
        if (!obj) return nullptr;
        Step();
        return obj->GetComponent<EvaluationPanel>();
    }
    // The index counts from 0, so the third star is index 2. A failed ASSERT here leaves only this
    // helper, and the calling test runs on.
    static void Star(EvaluationPanel* p, int index) { ASSERT_TRUE(p->btnStarList.at(index).Get()->Press()); }
};

TEST_F(EvaluationPanelTest, StarsDecideWhatTheStoreButtonAndTheBackgroundDo) {
    Global::currLevel(5);
    struct Case {
        const char* name;
        int stars;
        bool background;  // answered with the background, else with the store button
        // The level expected after the answer, starting from 7: 25 is the next step of the "later"
        // list, -1 is its end.
        int stored;
        bool storePage;
        const char* goAhead;
    };
    // Only five stars with the store button open the store page. Leaving through the background
    // counts as "later" with five stars (7 becomes 25), but with two stars it stores -1, the same
    // as an answered rating.
    const Case cases[] = {
        {"three stars, store", 3, false, -1, false, "False"},
        {"five stars, store", 5, false, -1, true, "True"},
        {"five stars, background", 5, true, 25, false, "False"},
        {"two stars, background", 2, true, -1, false, "False"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again in each round, because the round before left -1 or 25 behind.
        Global::assessmentLevel(7);
        EvaluationPanel* p = OpenStars();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->inviteTxt.Get()->GetText(), "If you like this game, please rate it. Thanks!");
        EXPECT_EQ(p->rateTxt.Get()->GetText(), "Rate It");
        // Button index and star count differ by one: for three stars button 2 is pressed,
        // selectIndex becomes 3, and images 0 to 2 are active while 3 and 4 stay off.
        Star(p, c.stars - 1);
        EXPECT_EQ(p->selectIndex, c.stars);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(p->imgStarList[i].Get()->IsActiveSelf(), i < c.stars);
        const size_t urls = km::Application::OpenedURLs().size();
        Clear();
        if (c.background) {
            ASSERT_TRUE(p->btn_bg.Get()->Press());
        } else {
            // This road takes two presses. The first only opens the feedback, whose wording and
            // marker depend on the stars; the second, on btn_RateOnStore, gives the answer.
            ASSERT_TRUE(p->btn_rate.Get()->Press());
            ASSERT_TRUE(p->feedBack.Get()->IsActiveSelf());
            EXPECT_EQ(p->text.Get()->IsActiveSelf(), c.stars == 5);
            EXPECT_EQ(p->arrow.Get()->IsActiveSelf(), c.stars != 5);
            EXPECT_EQ(p->feedback_text.Get()->GetText(),
                      c.stars == 5
                          ? "Thank you for rating, please rate us."
                          : "Thank you for your rating and we will keep improving the quality of the game.");
            ASSERT_TRUE(p->btn_RateOnStore.Get()->Press());
        }
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(km::Application::OpenedURLs().size(), urls + (c.storePage ? 1 : 0));
        // One line is expected for the whole answer, even on the road with two presses. It says
        // True only where the store page was opened.
        EXPECT_EQ(Lines("analytics"),
                  Strings{std::string("analytics EVT_REVIEW_GAME LEVEL=5 GO_AHEADID=") + c.goAhead});
        Step();
        EXPECT_EQ(Find("TestEvaluationPanel(Clone)"), nullptr);
    }
}

TEST_F(EvaluationPanelTest, RatingWithoutAStarOnlyPlaysTheHint) {
    Global::assessmentLevel(7);
    EvaluationPanel* p = OpenStars();
    ASSERT_NE(p, nullptr);
    Clear();
    ASSERT_TRUE(p->btn_rate.Get()->Press());
    EXPECT_TRUE(p->hintAni.Get()->IsPlaying("ClickHintAni"));
    EXPECT_FALSE(p->feedBack.Get()->IsActiveSelf());
    // A closing prompt disappears only after a frame, so without this Step the Find below would
    // succeed even if the press had closed it.
    Step();
    EXPECT_NE(Find("TestEvaluationPanel(Clone)"), nullptr);
    EXPECT_EQ(Stored(), 7);
    EXPECT_EQ(Lines("analytics"), Strings{});
}

TEST_F(RatingPromptTest, TheDungeonPromptRunsItsCallbacksAndCloses) {
    for (bool rate : {true, false}) {
        SCOPED_TRACE(rate ? "rate" : "later");
        // Fresh counters in each round show that one press runs exactly one of the two callbacks.
        // The lambdas hold references to them, so the prompt must be answered within the same
        // round.
        int yes = 0;
        int no = 0;
        ASSERT_TRUE(EvaluateController::DoEvaluate([&] { ++yes; }, [&] { ++no; }));
        GameObject* obj = Find("EvaluationOfPrompt(Clone)");
        ASSERT_NE(obj, nullptr);
        EvaluateController* prompt = obj->GetComponent<EvaluateController>();
        EXPECT_TRUE(prompt->mAni.Get()->IsPlaying("EvaluationOfpromptAniNewVertical"));
        const size_t urls = km::Application::OpenedURLs().size();
        ASSERT_TRUE((rate ? prompt->btn_go : prompt->btn_later).Get()->Press());
        EXPECT_EQ(yes, rate ? 1 : 0);
        EXPECT_EQ(no, rate ? 0 : 1);
        EXPECT_EQ(km::Application::OpenedURLs().size(), urls + (rate ? 1 : 0));
        // The answered prompt has to be gone before the next round, or Find could return the old
        // object instead of the new one.
        Step();
        EXPECT_EQ(Find("EvaluationOfPrompt(Clone)"), nullptr);
    }
}

}  // namespace
}  // namespace entrytest
