// The older end screens on a small hand-built screen: under an overlay whose first child is the
// screen underneath, with "CameraShop" present. The fail and win layouts with their music, the
// first-clear rewards, the parachute, the progress slider's cut clips, the buttons, the time-level
// layout, the next-level prompt and its start action, and the practice screen's effects.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/screens/WinOrLoseOfPractice.h"
#include "battle/screens/WinOrLosePanel.h"
#include "battle/time/CountdownSettlement.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/SharedPrefs.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/camera/Camera.h"
#include "engine/content/Template.h"
#include "engine/core/Math.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "frame/mvc/OrvexFacade.h"
#include "frame/startup/Global.h"
#include "frame/util/UtilitySources.h"
#include "menu/carousel/LevelsMaker.h"
#include "menu/entry/EnterViewPanel.h"
#include "menu/rating/ToEvaluate.h"
#include "rewards/SuggestToBuyInfo.h"
#include "services/ads/AdManager.h"
#include "src/battle/BattleFixture.h"
#include "ui/PrventMultipleCall.h"
#include "ui/UIManager.h"
#include "weapons/GivingWeaponsPanel.h"
#include "weapons/unlock/UnlockPanel3D.h"
#include "weapons/unlock/UnlockProgressInfo.h"
#include "weapons/unlock/WeaponUnlockInfo3D.h"

namespace battletest {
namespace {

using Qel::Data::PlayerProxy;
using Qel::Data::PlayerShootParam;

// Counts the "ready" notifications that a screen sends when it gives way to the menu. As "ready"
// is its only interest, the handler can count without looking at the notification's name.
class ReadyCounter : public km::Mediator {
public:
    ReadyCounter() : km::Mediator("OlderScreenReady") {}
    std::vector<std::string> ListNotificationInterests() const override { return {"ready"}; }
    void HandleNotification(const km::Notification&) override { ++count; }
    int count = 0;
};

// A clip without curves, enough where only its name, length and playing state matter. It plays
// once, so IsPlaying turns false when the length is over.
std::shared_ptr<km::AnimationClip> Clip(const char* name, float length) {
    return std::make_shared<km::AnimationClip>(name, length, km::WrapMode::Once);
}

// Pass false for `active` to add components and fill their fields before Awake runs. The child
// keeps its local transform, so it sits at the parent's origin.
km::GameObject* Child(km::GameObject* parent, const char* name, bool active = true) {
    km::GameObject* o = km::GameObject::Create(name);
    o->GetTransform().SetParent(&parent->GetTransform(), false);
    o->SetActive(active);
    return o;
}

// Makes a named child with one component and gives back a handle in the form the screens' fields
// take.
template <class T>
km::Handle<T> Add(km::GameObject* parent, const char* name) {
    T* c = Child(parent, name)->AddComponent<T>();
    // `c` depends on T, so the `template` word is needed for the compiler to read the angle
    // bracket as a template argument list.
    return c->template GetHandleAs<T>();
}

// Fixture for the older end screens. A test sets the levels with Record, changes the tables if it
// needs to, and then calls Open, which builds the screen and shows a result. After that it steps
// frames and reads the trace or the fields. Record and Rewards have to come before Open, because
// the screen works out its reward and layout while it opens.
class OlderScreenTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        (void)Qel::Data::SharedPrefs::SharedSecret();
        UIManager::InitRewardWeaponList();
        // Registered before any screen exists, so that no "ready" can be missed.
        OrvexFacade::Instance().RegisterMediator(ready);
        overlay = km::GameObject::Create("Overlay");
        // Made before any screen so that it is the overlay's first child, and inactive so that a
        // test can see it being shown.
        underneath = Child(overlay, "Underneath", false);
        underneathAni = underneath->AddComponent<km::ClipPlayer>();
        // With automatic play off, a playing enter-map clip proves that the closing screen started
        // it.
        underneathAni->SetPlayAutomatically(false);
        underneathAni->AddClip(Clip(WinOrLosePanel::kEnterMapAni, 0.5f));
        shopCamera = km::GameObject::Create("CameraShop")->AddComponent<km::Camera>();
    }
    void TearDown() override {
        // Record and the screens can leave saves running; they are waited for before the base
        // fixture is taken down. There may be no player proxy, hence the check.
        if (PlayerProxy* p = CarouselPlayer()) p->WaitSavesForTests();
        BattleTest::TearDown();
    }

    // `best` becomes the best level (a won record), then `played` the level just played.
    static void Record(int best, int played) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        PlayerProxy* p = CarouselPlayer();
        ASSERT_NE(p, nullptr);
        // The proxy is created twice: first at the best level, where a won result is recorded,
        // then at the level the screen will show. Record(5, 6), for example, stores a win of level
        // 5 and leaves 6 as the level just played. Level 6 itself is not recorded as won.
        p->create(1, 100, 100, 100, best, Hand::RightHand, GameMode::Play, GameType::TargetPractice, 0);
        PlayerShootParam won;
        won.winLose = WinOrLose::Win;
        won.phase = ShootPhase::Copper;
        p->shootParam(won);
        p->changeParam(GameType::TargetPractice);
        // The win has to be saved before the second create replaces the values it was taken from.
        ASSERT_TRUE(p->WaitSavesForTests());
        p->create(1, 100, 100, 100, played, Hand::RightHand, GameMode::Play, GameType::TargetPractice, 0);
    }
    // A win is always Gold and a loss always Fail; tests that need another phase have to set it
    // themselves.
    static PlayerShootParam Result(bool win, int score = 0) {
        PlayerShootParam r;
        r.winLose = win ? WinOrLose::Win : WinOrLose::Lose;
        r.phase = win ? ShootPhase::Gold : ShootPhase::Fail;
        r.score = score;
        return r;
    }
    // Writes into the loaded table row itself. Entries are split by "|" and their parts by ":". In
    // a currency entry the parts are the type, the sub-type and the amount, as in "1:1:500" for
    // 500 dollars; in a weapon entry the second part is the weapon id.
    void Rewards(int level, const char* text) { Tables().GetLevelByID(level)->rewardedItems = text; }
    // Rounds instead of cutting, so a product that lands a hair under a whole number loses no
    // frame: 1.35 s are 81 frames.
    static void Seconds(double s) { Step(static_cast<int>(std::lround(s * 60.0))); }

    // A progress slider: its clip moves it one unit along x a frame (60 frames a second) over 140
    // frames; the cover and box clips last 0.6 s.
    km::Handle<UnlockProgressInfo> Slider(km::GameObject* parent, const char* name) {
        km::GameObject* obj = Child(parent, name, false);
        auto* ani = obj->AddComponent<km::ClipPlayer>();
        ani->SetPlayAutomatically(false);
        auto clip = Clip("Slide", 140.0f / 60.0f);
        // One unit a frame makes the slider's x readable as the clip's frame number, which X and
        // the slider test rely on.
        clip->AddPositionCurve("", 0, km::Curve::Linear(0.0f, 0.0f, 140.0f / 60.0f, 140.0f));
        ani->SetClip(clip);
        auto* info = obj->AddComponent<UnlockProgressInfo>();
        // Each round fills one pair of fields through pointers: the clip player and the object it
        // sits on. The first clip's name also names the part. Both parts start inactive and
        // silent, so opening them has to be the screen's work.
        for (auto [field, go, clips] : {std::tuple{&info->coverAni, &info->goCover,
                                                   std::vector<const char*>{"CoverIdleAni", "CoverOpenAni"}},
                                        std::tuple{&info->boxAni, &info->goBox,
                                                   std::vector<const char*>{"BoxIdleAni", "BoxOpenAni"}}}) {
            km::GameObject* part = Child(obj, clips[0], false);
            auto* player = part->AddComponent<km::ClipPlayer>();
            player->SetPlayAutomatically(false);
            for (const char* c : clips)
                player->AddClip(Clip(c, 0.6f));
            *field = player->GetHandleAs<km::ClipPlayer>();
            *go = part->GetHandle();
        }
        return info->GetHandleAs<UnlockProgressInfo>();
    }

    // The screen, made active (its Awake) under the overlay; its Start runs on the next frame.
    WinOrLosePanel* Make() {
        // Stays inactive until every field is filled, because Awake already reads them.
        km::GameObject* obj = Child(overlay, "WinOrLosePanel", false);
        obj->AddComponent<km::Canvas>();
        auto* ani = obj->AddComponent<km::ClipPlayer>();
        ani->SetPlayAutomatically(false);
        ani->AddClip(Clip(WinOrLosePanel::kFailAni, 1.0f));
        ani->AddClip(Clip(WinOrLosePanel::kParachuteAni, 1.0f));
        WinOrLosePanel* p = obj->AddComponent<WinOrLosePanel>();
        p->txtScoreFail = Add<km::Text>(obj, "txtScoreFail");
        p->CoinTxt = Add<km::Text>(obj, "CoinTxt");
        p->diamondTxt = Add<km::Text>(obj, "diamondTxt");
        p->replay_Win = Add<km::Button>(obj, "replay_Win");
        p->CurrentLevelBtn = Add<km::Button>(obj, "CurrentLevelBtn");
        p->NextLevelBtn = Add<km::Button>(obj, "NextLevelBtn");
        p->nextLevelBtnCountDown = Add<km::Button>(obj, "nextLevelBtnCountDown");
        // Hidden from the start, so that seeing it later means that the screen has shown it.
        p->nextLevelBtnCountDown.Get()->GetGameObject()->SetActive(false);
        p->fail_Home = Add<km::Button>(obj, "fail_Home");
        p->btnBack = Add<km::Button>(obj, "btnBack");
        p->btnReward = Add<km::Button>(obj, "btnReward");
        p->go_curr_EN = Child(obj, "go_curr_EN", false)->GetHandle();
        p->go_next_EN = Child(obj, "go_next_EN", false)->GetHandle();
        p->go_countdown_EN = Child(obj, "go_countdown_EN", false)->GetHandle();
        auto* win = Child(obj, "winAni")->AddComponent<km::ClipPlayer>();
        win->SetPlayAutomatically(false);
        win->AddClip(Clip(WinOrLosePanel::kWinAni, 1.0f));
        p->winAni = win->GetHandleAs<km::ClipPlayer>();
        // Both sliders start inactive; the screen turns on the one that fits the level.
        p->sliderOne = Slider(obj, "sliderOne");
        p->sliderSecond = Slider(obj, "sliderSecond");
        km::GameObject* unlock = Child(obj, "UnlockPanel3D", false);
        auto* u = unlock->AddComponent<UnlockPanel3D>();
        u->weaponUnlockInfo = Add<WeaponUnlockInfo3D>(unlock, "weaponUnlockInfo");
        u->weaponUnlockInfo.Get()->GetGameObject()->SetActive(false);
        u->countDownSettle = Add<CountdownSettlement>(unlock, "UnlockSettle");
        // The link back to the screen lets the unlock panel reach its owner.
        u->winOrLose = p->GetHandleAs<WinOrLosePanel>();
        p->unlockPanel3D = u->GetHandleAs<UnlockPanel3D>();
        km::GameObject* box = Child(obj, "RewardBox", false);
        p->settle = box->AddComponent<CountdownSettlement>()->GetHandleAs<CountdownSettlement>();
        km::GameObject* tips = Child(obj, "SuggestToBuy", false);
        p->suggestToBuy = tips->AddComponent<SuggestToBuyInfo>()->GetHandleAs<SuggestToBuyInfo>();
        // Awake runs here, so a field set after this line would come too late for it.
        obj->SetActive(true);
        // Kept as a handle because the returned pointer is of no use once the screen destroys
        // itself; tests ask this handle whether it is still there.
        panel = p->GetHandleAs<WinOrLosePanel>();
        return p;
    }
    // Steps one frame so that Start has run, then clears the trace, so that FrameOf and Count see
    // only what the result brings about. Without a `retry` the screen gets an empty function.
    WinOrLosePanel* Open(const PlayerShootParam& result, std::function<void()> retry = {}) {
        WinOrLosePanel* p = Make();
        Step(1);
        trace.clear();
        p->showWinOrLose(result, std::move(retry));
        return p;
    }

    // Reads the button's own flag only; a button under an inactive parent still counts as shown.
    static bool Shown(const km::Handle<km::Button>& b) { return b.Get()->GetGameObject()->IsActiveSelf(); }
    // Frame of the first trace line starting with `text` (-1 without one).
    int FrameOf(const std::string& text) const {
        for (const std::string& l : Trace()) {
            // A line is one mark character, the frame number, a space and the text. In "f95 sound
            // A" the space is at 3, so substr(1, 2) gives "95". Matching the start only means that
            // a longer name with the same beginning is found too.
            const auto space = l.find(' ');
            if (space != std::string::npos && l.substr(space + 1).starts_with(text))
                return std::stoi(l.substr(1, space - 1));
        }
        return -1;
    }
    // Splits and matches lines as FrameOf does, but counts them all instead of stopping at the
    // first.
    int Count(const std::string& text) const {
        int n = 0;
        for (const std::string& l : Trace())
            if (l.find(' ') != std::string::npos && l.substr(l.find(' ') + 1).starts_with(text)) ++n;
        return n;
    }
    static float X(const km::Handle<UnlockProgressInfo>& s) {
        return s.Get()->GetGameObject()->GetTransform().GetLocalPosition().x;
    }

    km::GameObject* overlay = nullptr;
    km::GameObject* underneath = nullptr;
    km::ClipPlayer* underneathAni = nullptr;
    km::Camera* shopCamera = nullptr;
    // Empty before Make, and null again once the screen is destroyed, which is how the tests see
    // that it has closed.
    km::Handle<WinOrLosePanel> panel;
    std::shared_ptr<ReadyCounter> ready = std::make_shared<ReadyCounter>();
};

TEST_F(OlderScreenTest, TheFailLayoutShowsTheScoreAndItsButtonsReplayOrLeave) {
    // The lost level 6 lies above the best level 5.
    Record(5, 6);
    int retries = 0;
    WinOrLosePanel* p = Open(Result(false, 1234), [&retries] { ++retries; });
    EXPECT_EQ(p->GetGameObject()->GetComponent<km::Canvas>()->worldCamera.Get(), shopCamera);
    EXPECT_TRUE(p->go_curr_EN.Get()->IsActiveSelf());
    EXPECT_EQ(p->txtScoreFail.Get()->GetText(), "1234");
    EXPECT_TRUE(p->animation.Get()->IsPlaying(WinOrLosePanel::kFailAni));
    Seconds(2.0);
    const int lose = FrameOf("sound SE_RESULT_LOSE");
    // FrameOf gives -1 for a missing line, and a difference taken from that could mislead the
    // check below.
    ASSERT_GE(lose, 0);
    // 1.5 s at 60 frames a second are 90 frames; the 120 frames stepped above leave room for both
    // sounds.
    EXPECT_NEAR(FrameOf("sound BGM_LOBBY") - lose, 90, 1) << "the lobby music 1.5 s later";

    p->replay_Win.Get()->Press();
    EXPECT_EQ(retries, 0) << "Replay replays a win only";
    // It began inactive, so it has been shown by now although no retry has run.
    EXPECT_TRUE(underneath->IsActiveSelf());
    p->CurrentLevelBtn.Get()->Press();
    EXPECT_EQ(retries, 1) << "Try again with stamina left runs the opener's action";
    // Trying again leaves the screen standing; closing it is not this button's work.
    EXPECT_NE(panel.Get(), nullptr);
    p->fail_Home.Get()->Press();
    // Destruction takes effect with the next frame, so the handle is asked only after it.
    Step(1);
    EXPECT_EQ(panel.Get(), nullptr);
    EXPECT_EQ(ready->count, 1);
    EXPECT_TRUE(underneathAni->IsPlaying(WinOrLosePanel::kEnterMapAni));
    EXPECT_FLOAT_EQ(underneathAni->GetState(WinOrLosePanel::kEnterMapAni)->Speed(), 0.7f);
}

// A currency reward sums the dollars and diamonds and logs an unknown sub-type; the buttons wait
// for the presentation, which opens the cover, plays its sounds and counts the reward up.
TEST_F(OlderScreenTest, AFirstClearCurrencyRewardIsPresentedAndCounted) {
    Record(13, 13);
    // The double bar leaves an empty entry, which must neither count nor log: the one logged line
    // belongs to "1:3:7". The dollars are 500 + 20 = 520.
    Rewards(13, "1:1:500||1:2:10|1:3:7|1:1:20");
    WinOrLosePanel* p = Open(Result(true));
    EXPECT_EQ(p->itemType, RewardedItemType::CurrencyItem);
    EXPECT_EQ(p->dollarsReward, 520);
    EXPECT_EQ(p->diamondReward, 10);
    EXPECT_EQ(CountLog("can not found this type of reward"), 1);
    EXPECT_TRUE(p->isUnlock);
    // All the ways out are hidden while a reward waits, so the player cannot leave before it has
    // been handed over.
    for (const auto& b : {p->replay_Win, p->NextLevelBtn, p->btnBack})
        EXPECT_FALSE(Shown(b));
    // 81 frames, just past the 78 (1.3 s) at which the cover starts to open.
    Seconds(1.35);
    EXPECT_TRUE(p->sliderOne.Get()->coverAni.Get()->IsPlaying("CoverOpenAni"));
    // 2.05 s in total. The cover clip ran from 1.3 s to 1.9 s, so the unlock screen has had time
    // to come up and the buttons to return.
    Seconds(0.7);
    EXPECT_TRUE(p->unlockPanel3D.Get()->GetGameObject()->IsActiveSelf());
    CountdownSettlement* settle = p->unlockPanel3D.Get()->countDownSettle.Get();
    EXPECT_TRUE(settle->isWinPanel);
    EXPECT_EQ(settle->dollars, 520);
    EXPECT_EQ(settle->diamonds, 10);
    // This count is what keeps the reward from being given again; the test of the counted reward
    // sets it beforehand.
    EXPECT_EQ(corvane::Player::instance().GetLevelRewardGainCount(13), 1);
    for (const auto& b : {p->replay_Win, p->NextLevelBtn, p->btnBack})
        EXPECT_TRUE(Shown(b));
    const int win = FrameOf("sound SE_CLASSIC_RESULT_WIN");
    EXPECT_NEAR(FrameOf("sound BGM_LOBBY") - win, 60, 1) << "the lobby music 1 s later";
    // The 0.6 s clip has 36 frames: this sound comes after a third of them, 12, and the next one
    // after half, 18. Both are counted on top of the 78 frames before the cover opens.
    EXPECT_NEAR(FrameOf("sound SE_OPEN_BOX") - win, 78 + 12, 2) << "a third into the 0.6 s cover clip";
    EXPECT_NEAR(FrameOf("sound SE_MISSION_BRONZE") - win, 78 + 18, 2);
}

// A weapon first entry makes every entry a weapon id (the currency entry's 1 too), advert-reward
// weapons left out; while the 3D list is up Back only closes it.
TEST_F(OlderScreenTest, AWeaponRewardTreatsEveryEntryAsAWeapon) {
    Record(13, 13);
    Rewards(13, "0:62:1|1:1:500|0:94:1");
    // Without this the missing 94 in the list below would prove nothing.
    ASSERT_TRUE(UIManager::IsAdRewardWeapon(94));
    WinOrLosePanel* p = Open(Result(true));
    UnlockPanel3D* unlock = p->unlockPanel3D.Get();
    EXPECT_EQ(p->itemType, RewardedItemType::WeaponItem);
    // 62 comes from the first entry and 1 from the middle part of "1:1:500", while 94 is dropped.
    EXPECT_EQ(unlock->weaponUnlockInfo.Get()->weaponID, (std::vector<int32_t>{62, 1}));
    EXPECT_TRUE(p->isUnlockWeapon);
    Seconds(2.1);
    EXPECT_TRUE(unlock->weaponUnlockInfo.Get()->GetGameObject()->IsActiveSelf()) << "the weapon pop-up";
    // With the unlock screen up, this press takes away only that; the panel stays and no "ready"
    // is sent. The second press then finds nothing in its way and leaves.
    p->btnBack.Get()->Press();
    Step(1);
    EXPECT_EQ(p->unlockPanel3D.Get(), nullptr);
    EXPECT_NE(panel.Get(), nullptr);
    EXPECT_EQ(ready->count, 0);
    EXPECT_FALSE(p->isUnlockWeapon) << "the closed unlock screen no longer holds Back";
    p->btnBack.Get()->Press();
    Step(1);
    EXPECT_EQ(panel.Get(), nullptr);
    EXPECT_EQ(ready->count, 1);
}

// A reward already counted shows none and keeps the buttons; the purchase tips come 1.3 s after
// the win (the slider step at 1 s, then 0.3 s).
TEST_F(OlderScreenTest, ACountedRewardShowsNoneAndThePurchaseTipsFollow) {
    Record(13, 13);
    Rewards(13, "1:1:500");
    corvane::Player& player = corvane::Player::instance();
    // A count of 1 marks level 13's reward as already given, so nothing is presented although the
    // table still lists one.
    player.SetLevelRewardGainCount(13, 1);
    // Two weapons are in stock and the purse holds both currencies, so the choice between a dollar
    // and a diamond weapon is a real one.
    player.SetWeaponInStock(62);
    player.SetWeaponInStock(63);
    player.SetDollars(2500);
    player.SetDiamonds(120);
    WinOrLosePanel* p = Open(Result(true));
    EXPECT_FALSE(p->isUnlock);
    for (const auto& b : {p->replay_Win, p->NextLevelBtn, p->btnBack})
        EXPECT_TRUE(Shown(b));
    // 75 frames, three short of the 78 at which the tips appear; the next step goes to 81.
    Seconds(1.25);
    EXPECT_FALSE(p->suggestToBuy.Get()->GetGameObject()->IsActiveSelf());
    Seconds(0.1);
    EXPECT_TRUE(p->suggestToBuy.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(p->suggestToBuy.Get()->weaponID, 63) << "a diamond weapon first";
    // The suggested weapon is also noted in the manager's list of weapons already shown.
    EXPECT_EQ(UIManager::shownWeapons, std::vector<int32_t>{63});
    EXPECT_FALSE(p->unlockPanel3D.Get()->GetGameObject()->IsActiveSelf());
}

// One case: the best and the played level, how often the parachute was shown today, what the
// random draw returns, and whether it should appear.
struct ParachuteRow {
    const char* what;
    int best, played, shownToday;
    float draw;
    bool shown;
};

TEST_F(OlderScreenTest, TheParachuteFollowsLevelDigitsRollAndDailyCount) {
    // At 27 the roll decides: 2.5 still shows the parachute and 2.6 does not. Levels ending in 6
    // or 0 show none even with the lowest roll of 1. After five showings a sixth is allowed, after
    // six no more.
    const ParachuteRow rows[] = {
        // The best level only grows: rows at best 15 come first.
        {"below 15", 14, 14, 0, 1.0f, false},
        {"15 at best 15, whatever the roll", 15, 15, 0, 9.0f, true},
        {"the sixth of the day", 15, 15, 5, 9.0f, true},
        {"a seventh", 15, 15, 6, 1.0f, false},
        {"15 at a higher best goes by the roll", 20, 15, 0, 9.0f, false},
        {"15 at a higher best, a lucky roll", 20, 15, 0, 2.0f, true},
        {"a digit 6", 26, 26, 0, 1.0f, false},
        {"a digit 0", 30, 30, 0, 1.0f, false},
        {"a roll of 2.5", 27, 27, 0, 2.5f, true},
        {"a roll of 2.6", 27, 27, 0, 2.6f, false},
    };
    // An advert counts as loaded in every row, so only the row's own values make the difference.
    // The provider never answers, as no row presses the button.
    AdManager::SetRewardedProvider([](AdManager::Answer) {});
    AdManager::SetRewardedAdLoaded(true);
    for (const ParachuteRow& r : rows) {
        Record(r.best, r.played);
        // With an argument the function sets the day's count, without one it reads it.
        UIManager::RewardExhibitionCount(r.shownToday);
        // Copied so that the function stored in the static source holds its own value and does not
        // refer to the row.
        const float draw = r.draw;
        corvane::UtilitySources::SetFloatDraw([draw](float lo, float hi) {
            // Pins the range the screen asks for as well: a changed range would change the odds
            // even with the same limit.
            EXPECT_EQ(lo, 1.0f);
            EXPECT_EQ(hi, 10.01f);
            return draw;
        });
        WinOrLosePanel* p = Open(Result(true));
        EXPECT_EQ(Shown(p->btnReward), r.shown) << r.what;
        EXPECT_EQ(p->animation.Get()->IsPlaying(WinOrLosePanel::kParachuteAni), r.shown) << r.what;
        if (r.shown) {
            EXPECT_FLOAT_EQ(p->animation.Get()->GetState(WinOrLosePanel::kParachuteAni)->Speed(), 0.2f);
        }
        // A showing raises the day's count by one; a row without a parachute must leave it alone.
        EXPECT_EQ(UIManager::RewardExhibitionCount(), r.shownToday + (r.shown ? 1 : 0)) << r.what;
        // The old screen goes before the next row, so that two never live under the overlay at
        // once.
        km::GameObject::Destroy(p->GetGameObject());
        Step(1);
    }
}

TEST_F(OlderScreenTest, TheParachuteOpensTheRewardBoxForTheLevel) {
    Record(15, 15);
    WinOrLosePanel* p = Open(Result(true));
    // Turned on by hand, so the test depends on neither the roll nor a loaded advert.
    p->btnReward.Get()->GetGameObject()->SetActive(true);
    p->btnReward.Get()->Press();
    CountdownSettlement* box = p->settle.Get();
    EXPECT_FALSE(Shown(p->btnReward));
    EXPECT_TRUE(box->GetGameObject()->IsActiveSelf());
    EXPECT_TRUE(box->isWinPanel);
    EXPECT_EQ(box->winOrLose.Get(), p);
    const corvane::LevelDefine& row = *Tables().GetLevelByID(15);
    // The box offers the coins of all three stars together, whatever the result's phase was.
    EXPECT_EQ(box->dollars, row.coinsStar1 + row.coinsStar2 + row.coinsStar3);
}

// The slider jumps to the level's frame through "cutClip_", then steps 7 frames through
// "cutClip" at speed 0.2 one second after the win; levels above 20 use the second slider.
TEST_F(OlderScreenTest, TheSliderJumpsToTheLevelsFrameThenStepsSevenFrames) {
    // Level 13 is the third of its block of ten, so the slider jumps to frame 7 x 3 - 7 = 14 and
    // then steps on to 7 x 3 = 21.
    Record(13, 13);
    WinOrLosePanel* p = Open(Result(true));
    km::ClipPlayer* ani = p->sliderOne.Get()->GetGameObject()->GetComponent<km::ClipPlayer>();
    EXPECT_EQ(p->sliderAnimation.Get(), ani);
    EXPECT_TRUE(p->sliderOne.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(p->sliderSecond.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(p->sliderOne.Get()->milestones, (std::array<int32_t, 3>{13, 16, 19}));
    EXPECT_NEAR(ani->GetStateLength(WinOrLosePanel::kJumpClip), 14.0f / 60.0f, 1e-5f)
        << "frames 0 to 7 x 3 - 7";
    // One frame is enough to carry the slider through the whole jump to 14.
    Step(1);
    EXPECT_NEAR(X(p->sliderOne), 14.0f, 1e-3f);
    Seconds(1.0);
    ASSERT_TRUE(ani->IsPlaying(WinOrLosePanel::kStepClip));
    EXPECT_NEAR(ani->GetStateLength(WinOrLosePanel::kStepClip), 7.0f / 60.0f, 1e-5f);
    EXPECT_FLOAT_EQ(ani->GetState(WinOrLosePanel::kStepClip)->Speed(), 0.2f);
    // Half a second at speed 0.2 covers 0.5 x 0.2 x 60 = 6 frames, which puts x near 20. The whole
    // step of 7 frames takes 35 real ones, so the next second surely finishes it.
    Seconds(0.5);
    EXPECT_NEAR(X(p->sliderOne), 14.0f + 0.5f * 0.2f * 60.0f, 0.5f) << "from frame 14 toward 21";
    Seconds(1.0);
    EXPECT_NEAR(X(p->sliderOne), 21.0f, 1e-3f);
    km::GameObject::Destroy(p->GetGameObject());
    Step(1);

    Record(40, 40);
    WinOrLosePanel* second = Open(Result(true));
    EXPECT_TRUE(second->sliderSecond.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(second->sliderSecond.Get()->milestones, (std::array<int32_t, 3>{26, 31, 36}));
    Step(1);
    // The second slider counts from level 20: 40 is its 20th level, and 7 x 20 - 7 = 133.
    EXPECT_NEAR(X(second->sliderSecond), 133.0f, 1e-3f) << "a block's last level: frame 133";
    // Best 44 with level 40 just played: the slider follows the best level and shows 44 + 1 = 45.
    Record(44, 40);
    WinOrLosePanel* behind = Open(Result(true));
    EXPECT_EQ(behind->sliderSecond.Get()->level, 45) << "a level below the best shows the one after the best";
}

// A win's Next and the time-level button switch to the next level; Replay runs the opener's
// action; Back leaves. Every switch destroys the screen and sends "ready".
TEST_F(OlderScreenTest, EveryButtonOfAWin) {
    struct Row {
        const char* button;
        // A pointer to a member, since each row builds its own screen and the button can be picked
        // only once that exists.
        km::Handle<km::Button> WinOrLosePanel::*field;
        int currLevel, retries;
        bool closes;
    };
    // After a win "Try again" moves on to level 13 + 1 = 14 just as Next does, and does not run
    // the opener's action. Only Replay runs it, and it is also the only button that leaves the
    // screen open. A current level of 0 means that no switch took place.
    const Row rows[] = {
        {"Next", &WinOrLosePanel::NextLevelBtn, 14, 0, true},
        {"the time-level Next", &WinOrLosePanel::nextLevelBtnCountDown, 14, 0, true},
        {"Try again", &WinOrLosePanel::CurrentLevelBtn, 14, 0, true},
        {"Replay", &WinOrLosePanel::replay_Win, 0, 1, false},
        {"Back", &WinOrLosePanel::btnBack, 0, 0, true},
    };
    // With the reward already counted no presentation gets in the way, and Back leaves at the
    // first press.
    corvane::Player::instance().SetLevelRewardGainCount(13, 1);
    for (const Row& r : rows) {
        Record(13, 13);
        // These shared values outlive a row, so each row starts from a known state; otherwise a 14
        // left by the row before could pass for this row's switch.
        Global::currLevel(0);
        ready->count = 0;
        underneath->SetActive(false);
        int retries = 0;
        WinOrLosePanel* p = Open(Result(true), [&retries] { ++retries; });
        (p->*r.field).Get()->GetGameObject()->SetActive(true);
        (p->*r.field).Get()->Press();
        Step(1);
        EXPECT_TRUE(underneath->IsActiveSelf()) << r.button;
        EXPECT_EQ(Global::currLevel(), r.currLevel) << r.button;
        EXPECT_EQ(retries, r.retries) << r.button;
        EXPECT_EQ(panel.Get() == nullptr, r.closes) << r.button;
        EXPECT_EQ(ready->count, r.closes ? 1 : 0) << r.button;
        // A switch leaves the next-level prompt waiting to open. It is cancelled here so that it
        // cannot appear in the middle of a later row.
        UIManager::CancelCurrCoroutine();
        // Replay leaves the screen standing, so it is cleared away by hand.
        if (WinOrLosePanel* left = panel.Get()) km::GameObject::Destroy(left->GetGameObject());
        Step(1);
    }
}

TEST_F(OlderScreenTest, ATimeLevelShowsTheCountdownButtonOnly) {
    corvane::ChallengeDataDefine* row = Tables().GetChallengeDataByID(13);
    // Makes level 13 a time level for this test by changing its row in the loaded table.
    row->ConstraintType = 1;
    Record(12, 13);
    // Make without showWinOrLose: the time-level layout has to come from Awake and Start alone,
    // before any result is given.
    WinOrLosePanel* p = Make();
    Step(1);
    EXPECT_FALSE(Shown(p->NextLevelBtn));
    EXPECT_FALSE(Shown(p->replay_Win));
    EXPECT_TRUE(Shown(p->nextLevelBtnCountDown));
    EXPECT_EQ(p->CoinTxt.Get()->GetText(),
              Global::CurrencyScaleConversion(corvane::Player::instance().dollars()));
}

// Beyond the table: the current level takes id + 1 while the prompt uses the last row.
TEST_F(OlderScreenTest, ALevelSwitchBeyondTheTableUsesTheLastRow) {
    // Takes the ids to run from 0 without a gap, so the last row's id is the row count less one.
    const int rows = static_cast<int>(Tables().ChallengeData.size());
    const int last = rows - 1;
    const corvane::ChallengeDataDefine* lastRow = Tables().GetChallengeDataByID(last);
    // No level matches -1, which keeps the rating prompt from taking the entry panel's place.
    Global::assessmentLevel(-1);
    Record(last, last);
    WinOrLosePanel* p = Open(Result(true));
    // Shown by hand, as the level's reward may still be holding the button back.
    p->NextLevelBtn.Get()->GetGameObject()->SetActive(true);
    p->NextLevelBtn.Get()->Press();
    // The current level becomes last + 1, which equals the row count and has no row of its own.
    // The prompt has to fall back to the last row instead of handing on a null one.
    EXPECT_EQ(Global::currLevel(), rows);
    Seconds(2.4);
    km::GameObject* entry = km::GameObject::Find("LeveLEnterInfo(Clone)");
    ASSERT_NE(entry, nullptr);
    const std::optional<StageWrapperData>& w = entry->GetComponent<EnterViewPanel>()->mWrapperData();
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->challengeData, lastRow);
    EXPECT_EQ(w->stageID, last);
}

// The prompt 2.3 s after a switch to level L: the rating prompt (with its own gift cases), the
// gifts at 25 and 38, the entry panel, and a passed time row handing on to L + 1.
TEST_F(OlderScreenTest, TheNextLevelPromptVariants) {
    // `best` is both the recorded and the played level, `rating` the level that asks for a rating
    // (-1 for none), and `timeRow` makes the level's row a time row. `gift` and `entryRow` matter
    // only when the panel that opens has such a value.
    struct Row {
        const char* what;
        int level, best, rating;
        bool timeRow;
        const char* opens;
        int gift;  // the weapon of a gift, 0 the currency gift, -1 none
        int entryRow;
    };
    // At the rating level 7 a currency gift opens instead of the rating prompt, which level 12
    // does get. The time row at 12 counts as passed because the best level is 12 as well, so the
    // entry panel shows 12 + 1 = 13.
    const Row rows[] = {
        // The best level only grows: the rows go up.
        {"the rating level 7 at best 6", 7, 6, 7, false, "GiveGiftsPanel(Clone)", 0, 0},
        {"the rating level", 12, 11, 12, false, "EvaluationOfPromptNew(Clone)", -1, 0},
        {"an ordinary level", 12, 11, -1, false, "LeveLEnterInfo(Clone)", -1, 12},
        {"a passed time row", 12, 12, -1, true, "LeveLEnterInfo(Clone)", -1, 13},
        {"weapon 16 at 25", 25, 24, -1, false, "GiveGiftsPanel(Clone)", 16, 0},
        {"weapon 2 at 38", 38, 37, -1, false, "GiveGiftsPanel(Clone)", 2, 0},
    };
    for (const Row& r : rows) {
        Record(r.best, r.best);
        Global::assessmentLevel(r.rating);
        Tables().GetChallengeDataByID(r.level)->ConstraintType = r.timeRow ? 1 : 0;
        WinOrLosePanel::NextLevelPrompt(r.level);
        // The waiting prompt is held in `cor`, and the handle must be null again once it has
        // opened; it is the same wait that CancelCurrCoroutine ends elsewhere.
        EXPECT_FALSE(UIManager::cor.IsNull()) << r.what;
        // 135 frames, three short of the 138 that 2.3 s take; the six after them pass the mark.
        Seconds(2.25);
        EXPECT_EQ(km::GameObject::Find(r.opens), nullptr) << r.what << ": not before 2.3 s";
        Seconds(0.1);
        km::GameObject* opened = km::GameObject::Find(r.opens);
        ASSERT_NE(opened, nullptr) << r.what;
        EXPECT_TRUE(UIManager::cor.IsNull()) << r.what;
        // Only the component the opened panel really has is checked; the name looked up above has
        // already settled which panel that is.
        if (ToEvaluate* prompt = opened->GetComponent<ToEvaluate>()) {
            EXPECT_EQ(prompt->level, r.level) << r.what;
        }
        if (GivingWeaponsPanel* gift = opened->GetComponent<GivingWeaponsPanel>()) {
            EXPECT_EQ(gift->level, r.level) << r.what;
            // A currency gift has no weapon, so it is compared as 0, the value the rows use for
            // it.
            EXPECT_EQ(gift->isWeapon ? gift->weaponID : 0, r.gift) << r.what;
            if (r.gift > 0) {
                EXPECT_TRUE(gift->isPureFree) << r.what;
            }
        }
        if (EnterViewPanel* entry = opened->GetComponent<EnterViewPanel>()) {
            EXPECT_EQ(entry->mChallengeID, r.entryRow) << r.what;
        }
        // The table is shared by all rows, and level 12 appears in several of them, so the time
        // mark has to come off again.
        Tables().GetChallengeDataByID(r.level)->ConstraintType = 0;
        // Find looks by name, and a panel left standing would be taken for the one of a later row.
        km::GameObject::Destroy(opened);
        Step(1);
    }
}

TEST_F(OlderScreenTest, TheStartActionSendsEnterLevelCsWithoutARowAndLoadsOnce) {
    // A wrapper with a stage id but no table row: the start is only announced by the event, and no
    // field is loaded.
    StageWrapperData none;
    none.stageID = 77;
    WinOrLosePanel::worker(none);
    EXPECT_EQ(Count("event ENTER_LEVEL_CS"), 1);
    EXPECT_EQ(StaticObjectManager::LoadRequests(), 0);

    StageWrapperData row;
    row.challengeData = Tables().GetChallengeDataByID(5);
    // Clears the guard, so that the first start below is sure to get through and only the second
    // is held.
    PrventMultipleCall::reset();
    WinOrLosePanel::worker(row);
    // The practice screen's start goes through the same guard as the other screen's, so two quick
    // starts ask for one load between them.
    WinOrLoseOfPractice::Worker(row);
    EXPECT_EQ(StaticObjectManager::LoadRequests(), 1) << "the entry guard holds the second start";
    EXPECT_EQ(CarouselPlayer()->param().choosenFieldID, 5);
    // Lets the requested load finish, so that it does not run on into the teardown.
    StepUntilLoaded();
}

// The practice screen: two mirrored copies of its effect, the right one playing 1 s after the
// left; EnterMainPanel shows the screen underneath, destroys the screen and both copies.
TEST_F(OlderScreenTest, ThePracticeScreenMirrorsItsEffectAndLeaves) {
    // Inactive until the button and the effect are set, as Awake may already use them.
    km::GameObject* obj = Child(overlay, "WinOrLoseOfPractice", false);
    auto* practice = obj->AddComponent<WinOrLoseOfPractice>();
    practice->btn_next = Add<km::Button>(obj, "btn_next");
    // The effect does not play on awake, so a playing system proves that PlaySettleFx started it.
    // Its position and angles differ on every axis, which shows exactly what the mirroring
    // changes.
    practice->goFx = km::Template::FromJson(nlohmann::json::parse(R"({"type": "template", "root": {
        "name": "SettleFx", "transform": {"position": [2, 1, 3], "rotation": [10, 30, 5]},
        "components": [{"type": "ParticleSystem", "fields": {"main": {"playOnAwake": false}}}]}})"),
                                            "SettleFx", "SettleFx.json",
                                            [](std::string_view) -> km::AssetRef { return nullptr; });
    ASSERT_NE(practice->goFx, nullptr);
    obj->SetActive(true);
    Step(1);
    practice->PlaySettleFx();
    km::GameObject* left = practice->go_fx_left.Get();
    km::GameObject* right = practice->go_fx_right.Get();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // Mirrored across x = 0: x goes from 2 to -2, and the turn about y from 30 to -30, which reads
    // as 330. The height, the depth and the other two angles stay.
    const glm::vec3 p = right->GetTransform().GetPosition();
    EXPECT_NEAR(p.x, -2.0f, 1e-5f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);
    const glm::vec3 e = km::math::EulerAngles(right->GetTransform().GetRotation());
    EXPECT_NEAR(e.x, 10.0f, 1e-3f);
    EXPECT_NEAR(e.y, 330.0f, 1e-3f);
    EXPECT_NEAR(e.z, 5.0f, 1e-3f);
    EXPECT_TRUE(left->GetComponent<km::ParticleSystem>()->IsPlaying());
    // The right copy exists from the start but waits; 57 frames later it is still silent, and
    // after 63 it plays.
    EXPECT_FALSE(right->GetComponent<km::ParticleSystem>()->IsPlaying());
    Seconds(0.95);
    EXPECT_FALSE(right->GetComponent<km::ParticleSystem>()->IsPlaying());
    Seconds(0.1);
    EXPECT_TRUE(right->GetComponent<km::ParticleSystem>()->IsPlaying());

    practice->btn_next.Get()->Press();
    Step(1);
    EXPECT_TRUE(underneath->IsActiveSelf());
    EXPECT_EQ(km::GameObject::Find("WinOrLoseOfPractice"), nullptr);
    // Both copies carry the same name, so finding none means that both are gone.
    EXPECT_EQ(km::GameObject::Find("SettleFx(Clone)"), nullptr);
    EXPECT_EQ(ready->count, 1);
    EXPECT_TRUE(underneathAni->IsPlaying(WinOrLoseOfPractice::kEnterMapAni));
}

}  // namespace
}  // namespace battletest
