// The relive offer, the older revive panel, the player's life bar, the award flights and the room
// icon, on standalone widgets (the awards over a loaded level 3 and its shooting view).
#include <gtest/gtest.h>

#include <vector>

#include "battle/practice/AwardInfo.h"
#include "battle/practice/PlayerHpBarCtrl.h"
#include "battle/practice/ReliveAdController.h"
#include "battle/practice/ResurrectionPanel.h"
#include "battle/practice/UIRoom.h"
#include "engine/events/Messenger.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "frame/startup/Global.h"
#include "services/ads/AdManager.h"
#include "shooting/crosshair/CrosshairObject.h"
#include "shooting/player/PlayerInfo.h"
#include "src/battle/BattleFixture.h"
#include "src/battle/view/LoadedLevelFixture.h"

namespace battletest {
namespace {

// Checks small battle widgets by wiring their child objects by hand, stepping frames at 60 per
// second and reading back texts, sliders, active flags and sounds. The adverts are played by a
// provider that each test installs, so a test decides whether and when an answer comes. The award
// tests run over a loaded level instead, because a bonus changes the player, the crosshair and the
// global store of pending awards. Time scale, advert counters and that store are global, so tests
// reset them or compare against a value read beforehand.
km::GameObject* Child(const char* name, km::GameObject* parent) {
    km::GameObject* o = km::GameObject::Create(name);
    o->GetTransform().SetParent(&parent->GetTransform(), false);
    return o;
}

class PracticeWidgetTest : public BattleTest {
protected:
    // The time scale is global and two tests leave it at 0, so it goes back to 1 before the base
    // fixture tears down.
    void TearDown() override {
        km::Time::SetTimeScale(1.0);
        BattleTest::TearDown();
    }
    // Rounds to the nearest whole frame: 0.95 s is 57 frames and 0.1 s is 6. Adding 0.5 before the
    // cast keeps a product that falls just under a whole number from losing a frame.
    static void StepSeconds(double s) { Step(static_cast<int>(s * 60.0 + 0.5)); }
    // The offer's panel as its template is laid out.
    ReliveAdController* MakeOffer() {
        km::GameObject* root = km::GameObject::Create("RelivePanel");
        km::GameObject* relive = Child("mBtnRelive", root);
        auto* c = root->AddComponent<ReliveAdController>();
        c->mBtnRelive = relive->AddComponent<km::Button>()->GetHandleAs<km::Button>();
        c->btnClose = Child("btnClose", root)->AddComponent<km::Button>()->GetHandleAs<km::Button>();
        c->countDown = Child("countDown", root)->AddComponent<km::Text>()->GetHandleAs<km::Text>();
        c->goLoading = Child("goLoading", relive)->GetHandle();
        c->goPlay = Child("goPlay", relive)->GetHandle();
        // Awake is called by hand once every handle is set. The loading mark is already expected
        // to be hidden when this returns, before Show.
        c->Awake();
        return c;
    }
};

// The countdown and the advert's time-out both run on real time while the game stands at time
// scale 0; a second tap while the advert loads asks for nothing more.
TEST_F(PracticeWidgetTest, TheReliveOfferCountsAndTimesOutOnRealTimeAtTimeScaleZero) {
    AdManager::SetRewardedProvider([](AdManager::Answer) {});  // an advert that never answers
    ReliveAdController* offer = MakeOffer();
    EXPECT_FALSE(offer->goLoading.Get()->IsActiveSelf());
    km::Time::SetTimeScale(0.0);
    offer->Show(nullptr);
    EXPECT_EQ(offer->countDown.Get()->GetText(), "10");
    // 57 frames leave the count at 10. The next 6 make 63 frames, or 1.05 s, just past the first
    // whole second.
    StepSeconds(0.95);
    EXPECT_EQ(offer->countDown.Get()->GetText(), "10");
    StepSeconds(0.1);
    EXPECT_EQ(offer->countDown.Get()->GetText(), "9") << "after 1 s of real time";

    // AdManager keeps the request and cancel counts, not the offer, so the test compares them with
    // a starting value.
    const int requests = AdManager::RewardedRequests();
    offer->PlayMotivationalAds();
    EXPECT_TRUE(offer->goLoading.Get()->IsActiveSelf());
    EXPECT_FALSE(offer->goPlay.Get()->IsActiveSelf());
    EXPECT_FALSE(offer->mBtnRelive.Get()->interactable);
    offer->PlayMotivationalAds();
    EXPECT_EQ(AdManager::RewardedRequests(), requests + 1) << "the second tap is ignored";
    const int cancels = AdManager::RewardedCancels();
    // 294 frames are 4.9 s and 12 more make 5.1 s, which brackets the 5 s limit. The provider
    // never answers, so only the time-out can bring the play mark and the button back, and it
    // cancels the request once.
    StepSeconds(4.9);
    EXPECT_TRUE(offer->goLoading.Get()->IsActiveSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(offer->goLoading.Get()->IsActiveSelf()) << "5 s of real time";
    EXPECT_TRUE(offer->goPlay.Get()->IsActiveSelf());
    EXPECT_TRUE(offer->mBtnRelive.Get()->interactable);
    EXPECT_EQ(AdManager::RewardedCancels(), cancels + 1);

    // The offer has now been open for 1.05 + 5.1 + 10 s. Even without the loading time that is
    // over 11 s, so the count of 10 has run out and must rest at 0.
    StepSeconds(10.0);
    EXPECT_EQ(offer->countDown.Get()->GetText(), "0");
    EXPECT_FALSE(offer->isUpdate);
    EXPECT_EQ(km::Time::TimeScale(), 0.0) << "reaching 0 neither closes nor ends";
    EXPECT_NE(km::SceneManager::FindFirst<ReliveAdController>(), nullptr);
}

TEST_F(PracticeWidgetTest, TheTrailingBarSlidesOnRealTimeAlsoAtTimeScaleZero) {
    km::GameObject* obj = km::GameObject::Create("PlayerHp");
    auto* bar = obj->AddComponent<PlayerHpBarCtrl>();
    auto* front = Child("Front", obj)->AddComponent<km::Slider>();
    auto* trail = Child("Trail", obj)->AddComponent<km::Slider>();
    bar->playerHpSlider = front->GetHandleAs<km::Slider>();
    bar->interiorSlider = trail->GetHandleAs<km::Slider>();
    // Health is out of 100, so 40 becomes a slider value of 0.4. The full second that follows is
    // longer than the slide and leaves the trailing bar settled there as the next start value.
    bar->SetPlayerHp(40.0f);
    StepSeconds(1.0);
    EXPECT_NEAR(trail->GetValue(), 0.4f, 1e-5f);
    km::Time::SetTimeScale(0.0);
    bar->SetPlayerHp(0.0f);
    EXPECT_EQ(front->GetValue(), 0.0f) << "at once";
    StepSeconds(0.25);
    // Fits an even slide from 0.4 to 0 in 0.5 s, or 30 frames. One frame is then worth about
    // 0.013, so a tolerance of 0.01 would notice the bar being a single frame late.
    EXPECT_NEAR(trail->GetValue(), 0.2f, 0.01f);
    StepSeconds(0.25);
    EXPECT_EQ(trail->GetValue(), 0.0f);
    EXPECT_FALSE(bar->_isLerping);
}

TEST_F(PracticeWidgetTest, TheOlderRevivePanelCountsDownGivesBulletsAndQuits) {
    AdManager::Answer answer;
    // Keeps the answer instead of giving it, so the test can look at the loading state first and
    // then finish the advert itself.
    AdManager::SetRewardedProvider([&](AdManager::Answer a) { answer = std::move(a); });
    km::GameObject* viewObj = km::GameObject::Create("View");
    auto* view = viewObj->AddComponent<ShootView>();
    view->bulletCount = Child("bulletCount", viewObj)->AddComponent<km::Text>()->GetHandleAs<km::Text>();
    km::GameObject* root = km::GameObject::Create("ResurrectionPanel");
    auto* panel = root->AddComponent<ResurrectionPanel>();
    panel->view = view->GetHandleAs<ShootView>();
    panel->playAD = Child("playAD", root)->AddComponent<km::Button>()->GetHandleAs<km::Button>();
    panel->close = Child("close", root)->AddComponent<km::Button>()->GetHandleAs<km::Button>();
    panel->countDown = Child("countDown", root)->AddComponent<km::Text>()->GetHandleAs<km::Text>();
    panel->countDown_Txt = Child("countDown_Txt", root)->AddComponent<km::Text>()->GetHandleAs<km::Text>();
    panel->btnFlagPlay = Child("btnFlagPlay", root)->GetHandle();
    panel->btnFlagLoading = Child("btnFlagLoading", root)->GetHandle();
    int played = 0, quit = 0;
    // The first action belongs to a watched advert and the second to closing the panel. Separate
    // counters show that neither path runs the other's action.
    panel->OnFail([&] { ++played; }, [&] { ++quit; });
    panel->OnShow();
    EXPECT_EQ(panel->countDown.Get()->GetText(), "10");
    EXPECT_FALSE(panel->btnFlagLoading.Get()->IsActiveSelf());
    StepSeconds(3.05);
    EXPECT_EQ(panel->countDown.Get()->GetText(), "7");
    EXPECT_EQ(panel->countDown_Txt.Get()->GetText(), "7");
    // 11.05 s in all, so the count has passed its end and stays at 0 instead of going negative.
    // The advert can still be asked for afterwards.
    StepSeconds(8.0);
    EXPECT_EQ(panel->countDown.Get()->GetText(), "0");

    ClearTrace();
    panel->PlayMotivationalAds();
    EXPECT_TRUE(panel->btnFlagLoading.Get()->IsActiveSelf());
    // Stops the test here if no advert was requested, since the next line would call an empty
    // answer.
    ASSERT_TRUE(answer);
    // A successful answer runs the play action once, puts 3 in the view's bullet text and hides
    // the panel, without touching the quit action.
    answer(true, "", 1);
    EXPECT_EQ(played, 1);
    EXPECT_EQ(view->bulletCount.Get()->GetText(), "3");
    EXPECT_FALSE(root->IsActiveSelf());
    EXPECT_EQ(quit, 0);

    panel->OnShow();
    panel->OnClose();
    EXPECT_EQ(quit, 1);
    EXPECT_FALSE(root->IsActiveSelf());
}

TEST_F(PracticeWidgetTest, LeavingARoomShowsItsMark) {
    auto* room = km::GameObject::Create("Room")->AddComponent<UIRoom>();
    km::GameObject* mark = Child("inRoom", room->GetGameObject());
    // Hidden first, so that only LeaveRoom can account for the mark being shown at the end.
    mark->SetActive(false);
    room->inRoom = mark->GetHandle();
    room->LeaveRoom();
    EXPECT_TRUE(mark->IsActiveSelf());
}

// Puts a hand-built award widget over the loaded level 3, whose table rows each test adjusts to
// choose the kind of bonus.
class AwardTest : public LoadedLevelTest {
protected:
    // The base set-up runs first because the award needs its shooting view. The mark starts
    // hidden, so seeing it means an award was presented. The store is global and is emptied along
    // with the trace, so that earlier entries and the sounds of loading are not counted.
    void SetUp() override {
        LoadedLevelTest::SetUp();
        km::GameObject* obj = km::GameObject::Create("Award");
        award = obj->AddComponent<AwardInfo>();
        award->shootView = view->GetHandleAs<ShootView>();
        award->goBall = Child("Ball", obj)->GetHandle();
        award->mark = Child("Mark", obj)->GetHandle();
        award->mark.Get()->SetActive(false);
        award->awardInfo = Child("Info", obj)->AddComponent<km::Text>()->GetHandleAs<km::Text>();
        award->awardLogo = Child("Logo", obj)->AddComponent<km::Image>()->GetHandleAs<km::Image>();
        award->countDownPos =
            Child("Clock", obj)->AddComponent<km::RectTransform>()->GetHandleAs<km::RectTransform>();
        award->countDownPos.Get()->GetTransform().SetPosition({3, 4, 0});
        // Each sprite has its own name, and the tests tell by that name which icon or crosshair
        // picture was chosen.
        award->awardTime = km::Sprite::Make("time", {40, 40});
        award->awardBullet = km::Sprite::Make("bullet", {40, 40});
        award->awardRanage = km::Sprite::Make("range", {40, 40});
        award->crosshairCircle = km::Sprite::Make("circle", {10, 10});
        award->crosshairPoint = km::Sprite::Make("point", {10, 10});
        Global::awardDic.clear();
        ClearTrace();
    }
    // Changes level 3's rows in place, so call it before CheckCurrAward. Constraint 1 gives a time
    // bonus whatever the weapon in these tests; with 2 the weapon decides, bullets for the rifle
    // and range for the shotgun.
    void SetLevel(int constraint, WeaponType weapon) {
        Tables().GetChallengeDataByID(3)->ConstraintType = constraint;
        Tables().GetLevelByID(3)->fittedWeapon = static_cast<int>(weapon);
    }
    static void StepSeconds(double s) { Step(static_cast<int>(s * 60.0 + 0.5)); }
    // Counts trace lines holding the text right after a space, each line once at most. A longer
    // name that begins with the same text would count as well.
    int CountLines(const std::string& text) const {
        int n = 0;
        for (const std::string& l : Trace())
            if (l.find(' ' + text) != std::string::npos) ++n;
        return n;
    }
    AwardInfo* award = nullptr;
};

TEST_F(AwardTest, TheBonusFliesToItsTargetAndIsAppliedWhenItLands) {
    struct Case {
        int constraint;
        WeaponType weapon;
        const char* text;
        const char* icon;
        double landing;  // seconds from the call
    };
    // A time level with a rifle gets time, not bullets.
    for (const Case& c : {Case{1, WeaponType::Riflt, "+10s", "time", 1.1 + 0.5},
                          Case{2, WeaponType::Riflt, "+10", "bullet", 1.1 + 0.7},
                          Case{2, WeaponType::Shotgun, "+10%", "range", 1.1 + 0.2}}) {
        SCOPED_TRACE(c.text);
        SetLevel(c.constraint, c.weapon);
        // The range bonus changes crosshair pictures, so the crosshair gets one renderer with
        // "Ring" in its name and one without, to cover both choices.
        if (c.weapon == WeaponType::Shotgun) {
            CrosshairObject* cross = km::SceneManager::FindFirst<CrosshairObject>();
            ASSERT_NE(cross, nullptr);
            for (const char* name : {"OuterRing", "Dot"})
                Child(name, cross->GetGameObject())->AddComponent<km::SpriteRenderer>();
        }
        // CheckCurrAward sets this flag and then presents nothing on later calls. The three cases
        // share one widget, so it has to be cleared for each.
        award->isEnter = false;
        Global::awardDic[3] = 10;
        // Read afresh in every case, because the time case has already added 10 by the time the
        // others run.
        const int seconds = view->Player()->initedSecord;
        ClearTrace();
        award->CheckCurrAward(Tables().GetChallengeDataByID(3));
        EXPECT_EQ(award->awardInfo.Get()->GetText(), c.text);
        EXPECT_EQ(award->awardLogo.Get()->GetSprite()->name, c.icon);
        EXPECT_TRUE(award->mark.Get()->IsActiveSelf());
        EXPECT_TRUE(award->isEnter);
        StepSeconds(0.55);
        EXPECT_EQ(CountLines("sound SE_BINGOBOARD"), 1) << "after the pop";
        // Stops 0.05 s before the landing, and the next step ends 0.05 s after it. For the time
        // bonus, due at 1.6 s, the checks fall at 1.55 and 1.65 s. The store entry must survive
        // until then, since it is removed on landing and not on launch.
        StepSeconds(c.landing - 0.55 - 0.05);
        EXPECT_EQ(Global::awardDic.count(3), 1u) << "not landed yet";
        StepSeconds(0.1);
        EXPECT_TRUE(Global::awardDic.empty());
        EXPECT_FALSE(award->mark.Get()->IsActiveSelf());
        EXPECT_EQ(CountLines("sound SE_RESULT_TROPHY"), 1);
        EXPECT_EQ(view->Player()->initedSecord, seconds + (c.constraint == 1 ? 10 : 0));
        if (c.weapon == WeaponType::Shotgun) {
            // The fixture never sets this handle, so the award has to find the crosshair itself.
            const CrosshairObject* cross = award->crosshairObj.Get();
            ASSERT_NE(cross, nullptr);
            std::vector<km::SpriteRenderer*> renderers;
            cross->GetGameObject()->GetComponentsInChildren(renderers, true);
            ASSERT_FALSE(renderers.empty());
            for (const km::SpriteRenderer* r : renderers)
                EXPECT_EQ(
                    r->GetSprite()->name,
                    r->GetGameObject()->GetName().find("Ring") != std::string::npos ? "circle" : "point");
        }
        StepSeconds(1.0);
    }
}

TEST_F(AwardTest, ASecondCallClearsTheStoreAndPresentsNothing) {
    SetLevel(1, WeaponType::Riflt);
    Global::awardDic[3] = 5;
    award->CheckCurrAward(Tables().GetChallengeDataByID(3));
    // Longer than the 1.6 s a time bonus needs, so the first award has fully landed before the
    // second call.
    StepSeconds(2.0);
    award->mark.Get()->SetActive(false);
    Global::awardDic[3] = 5;
    // A second entry, for another level, shows that the repeated call empties the whole store and
    // not just the current level's award.
    Global::awardDic[4] = 5;
    award->CheckCurrAward(Tables().GetChallengeDataByID(3));
    EXPECT_TRUE(Global::awardDic.empty());
    EXPECT_FALSE(award->mark.Get()->IsActiveSelf());
    const int seconds = view->Player()->initedSecord;
    StepSeconds(2.0);
    EXPECT_EQ(view->Player()->initedSecord, seconds);
}

TEST_F(AwardTest, ARangeAwardWithoutACrosshairShowsItsTextButNeverClearsTheStore) {
    SetLevel(2, WeaponType::Shotgun);
    // Ends only because FindFirst stops returning a crosshair once its object is inactive; if it
    // still did, this would loop forever.
    for (CrosshairObject* c = km::SceneManager::FindFirst<CrosshairObject>(); c;
         c = km::SceneManager::FindFirst<CrosshairObject>())
        c->GetGameObject()->SetActive(false);
    Global::awardDic[3] = 15;
    award->CheckCurrAward(Tables().GetChallengeDataByID(3));
    EXPECT_EQ(award->awardInfo.Get()->GetText(), "+15%");
    // Well past the 1.3 s at which a range bonus would land. With no crosshair to fly to, the
    // entry stays in the store, the mark stays up and the pop's sound is never played.
    StepSeconds(3.0);
    EXPECT_EQ(Global::awardDic.count(3), 1u);
    EXPECT_TRUE(award->mark.Get()->IsActiveSelf());
    EXPECT_EQ(CountLines("sound SE_BINGOBOARD"), 0) << "nothing flies";
}

}  // namespace
}  // namespace battletest
