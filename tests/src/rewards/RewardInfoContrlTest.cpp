// The in-battle help rewards on a loaded level: the help kind of each weapon kind and rule; when
// the help offer shows (from level 27, with a rewarded ad loaded, while a time level's timer
// runs, once per battle, never in a dungeon battle or without a kind); what each reward grants
// and that the battle is held while its window is open; a failed ad; and the lottery prize
// applied when the battle is ready (a trial weapon swapped in, a buff announced).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/StaticObjectManager.h"
#include "battle/view/PauseCtrl.h"
#include "data/player/Player.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "localsdk/LocalSdk.h"
#include "rewards/RewardInfoContrl.h"
#include "rewards/RewardRandomInfo.h"
#include "services/ads/AdManager.h"
#include "services/bridge/RaveltProxy.h"
#include "shooting/crosshair/CrosshairObject.h"
#include "shooting/hud/WeaponSystermEnter.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/shooter/Shooter.h"
#include "src/battle/view/LoadedLevelFixture.h"
#include "ui/UIManager.h"

namespace {

using Kind = Enum_RewardItemType;

// Drives the reward controller of a loaded level by hand: a test writes the controller's public
// fields or the table rows, calls one entry point, then steps frames and reads back buttons,
// window, hold, player record and trace. The ad tests first call ReadyAd, and a paid ad then goes
// through WatchAndOpen, OnReceive and the release of the hold. The lottery tests need no ad and
// start from a stored result. Clips, ads and loading finish some frames after the call, so
// outcomes are waited for. Table rows, player record and trace outlast a single case, so the tests
// reset what would leak.
class RewardInfoContrlTest : public battletest::LoadedLevelTest {
protected:
    void SetUp() override {
        LoadedLevelTest::SetUp();
        // The helpers below dereference these pointers without a check. A fatal failure in SetUp
        // keeps the test body from running, so a level that lacks a part fails here and does not
        // crash later.
        reward = view->rewardCtrl.Get();
        ASSERT_NE(reward, nullptr);
        ASSERT_NE(reward->btnAD.Get(), nullptr);
        ASSERT_NE(reward->btn_receive.Get(), nullptr);
        pause = view->pauseCtrl.Get();
        ASSERT_NE(pause, nullptr);
    }
    // The ad facade over the local SDK, initialised, with a rewarded ad loaded (unless no fill).
    void ReadyAd(localsdk::Fill fill = localsdk::Fill::Fill) {
        localsdk::Settings s;
        s.fillRewarded = {fill};
        // The local SDK goes in with its fill setting before the proxy and the manager start, so
        // that they find it already in place.
        localsdk::LocalSdk::Install(s);
        RaveltProxy::Init();
        km::GameObject::Create("Global")->AddComponent<AdManager>();
        for (int i = 0; i < 120 && !AdManager::IsInitialized(); ++i)
            Step();
        ASSERT_TRUE(AdManager::IsInitialized());
        AdManager::LoadRewardedAd();
        // There is no assertion after this wait: with NoFill the loop runs through its 180 frames
        // and ends without an ad, which is the state the failed-ad test wants.
        for (int i = 0; i < 180 && !AdManager::HasLoadedRewardedAd(); ++i)
            Step();
    }
    bool Offered() const { return reward->btnAD.Get()->GetGameObject()->IsActiveSelf(); }
    bool WindowOpen() const { return reward->rewardBG.Get()->IsActiveSelf(); }
    // Steps until `ok` holds (at most `frames`); whether it did.
    template <class F>
    static bool StepUntil(F ok, int frames = 600) {
        // The condition is tested before each step and again on return, so it may run twice for
        // one frame and must not change anything. If it holds at once, no frame passes; if it
        // turns true on the last step, the wait still succeeds.
        for (int i = 0; i < frames && !ok(); ++i)
            Step();
        return ok();
    }
    // Counts trace lines that contain the text, one per line even if it occurs twice there. The
    // trace grows through a test until ClearTrace, so expected counts include earlier steps.
    int Count(const std::string& text) const {
        int n = 0;
        for (const std::string& l : trace)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
    // Watches the help ad and waits for the window to hold the battle.
    void WatchAndOpen() {
        reward->OnClickAD();
        ASSERT_TRUE(StepUntil([&] { return WindowOpen(); })) << "the ad pays";
        // The window opens before the hold starts, hence two waits. A test that called OnReceive
        // after the first one would tap while the opening clip still runs.
        ASSERT_TRUE(StepUntil([&] { return pause->Pause; }, 120)) << "held once the opening clip ran";
    }

    RewardInfoContrl* reward = nullptr;
    PauseCtrl* pause = nullptr;
};

TEST_F(RewardInfoContrlTest, TheHelpKindFollowsTheLevelsWeaponAndRules) {
    struct Case {
        const char* name;
        int weapon;
        int rule;
        const char* rounds;
        Kind kind;
    };
    // Rule 1 gives Time for weapon 2 alone; the rifle under the same rule still gets Bullet. Under
    // rule 2 the "|" in the round list decides for the shotgun: "301&302|303&304" has two rounds
    // and gives AttackRange, "301&302" has one and gives Bullet.
    const Case cases[] = {
        {"shotgun, time-limited", 2, 1, "301&302|303&304", Kind::Time},
        {"shotgun, time-limited, one round", 2, 1, "301&302", Kind::Time},
        {"shotgun with rounds", 2, 2, "301&302|303&304", Kind::AttackRange},
        {"shotgun without rounds", 2, 2, "301&302", Kind::Bullet},
        {"rifle", 0, 1, "301&302|303&304", Kind::Bullet},
        {"machine gun", 3, 2, "301&302|303&304", Kind::none},
    };
    corvane::LevelDefine* level = Tables().GetLevelByID(3);
    corvane::ChallengeDataDefine* challenge = Tables().GetChallengeDataByID(3);
    km::Image* picture = reward->btnAD.Get()->GetGameObject()->GetComponent<km::Image>();
    ASSERT_NE(picture, nullptr);
    for (const Case& c : cases) {
        level->fittedWeapon = c.weapon;
        challenge->ConstraintType = c.rule;
        level->roundTargetIds = c.rounds;
        // Picture and kind are cleared so that a result of the previous case cannot pass for this
        // one. The last case needs it most: it expects no sprite, and the rifle before it has left
        // the bullet picture.
        picture->SetSprite(nullptr);
        reward->Type = Kind::none;
        reward->Init();
        EXPECT_EQ(reward->Type, c.kind) << c.name;
        const km::SpriteRef expected = c.kind == Kind::Time          ? reward->sprite_time
                                       : c.kind == Kind::AttackRange ? reward->sprite_attackRange
                                       : c.kind == Kind::Bullet      ? reward->sprite_bullet
                                                                     : nullptr;
        EXPECT_EQ(picture->GetSprite(), expected) << c.name;
    }
}

TEST_F(RewardInfoContrlTest, TheOfferShowsOnceFromLevel27WithALoadedAd) {
    ReadyAd();
    ASSERT_TRUE(AdManager::HasLoadedRewardedAd());
    struct Case {
        const char* name;
        int level;
        bool timeLevel;
        bool timer;
        bool dungeon;
        Kind kind;
        bool shown;
    };
    const Case cases[] = {
        {"level 26", 26, false, false, false, Kind::Bullet, false},
        {"level 27", 27, false, false, false, Kind::Bullet, true},
        {"time level, timer off", 27, true, false, false, Kind::Time, false},
        {"time level, timer on", 27, true, true, false, Kind::Time, true},
        {"dungeon battle", 27, false, false, true, Kind::Bullet, false},
        {"no help kind", 27, false, false, false, Kind::none, false},
    };
    for (const Case& c : cases) {
        // The cases share one loaded battle, in which the offer comes once, so each case puts back
        // by hand the state that decides it. Otherwise the offer shown for level 27 would spoil
        // the time level's case.
        Tables().GetChallengeDataByID(c.level)->ConstraintType = c.timeLevel ? 1 : 2;
        reward->currLevel = c.level;
        reward->isDungon = c.dungeon;
        reward->Type = c.kind;
        reward->isLoadedReward = true;
        reward->t = 0.0f;
        reward->btnAD.Get()->GetGameObject()->SetActive(false);
        view->timerEnable = c.timer;
        // At 60 frames a second, 25 frames are about 0.42 s and the 10 after them reach about 0.58
        // s, so the two expectations stand on either side of the half-second check.
        Step(25);
        EXPECT_FALSE(Offered()) << c.name << ": not before the first half-second check";
        Step(10);
        EXPECT_EQ(Offered(), c.shown) << c.name;
        if (!c.shown) continue;
        // Left alone, the offer does not come back in this battle.
        reward->btnAD.Get()->GetGameObject()->SetActive(false);
        // 90 frames are 1.5 s at 60 frames a second, long enough for several more half-second
        // checks.
        Step(90);
        EXPECT_FALSE(Offered()) << c.name << ": once per battle";
    }
}

TEST_F(RewardInfoContrlTest, EachRewardIsGrantedAfterItsWindowHeldTheBattle) {
    ReadyAd();
    const auto player = view->Player();

    // Time: 15 s more, the battle resumed, the window gone.
    reward->Type = Kind::Time;
    // Read before the ad, so that the difference at the end is the grant alone.
    const int seconds = player->initedSecord;
    WatchAndOpen();
    EXPECT_EQ(Count("sound SE_OPEN_BOX"), 1);
    EXPECT_TRUE(reward->go_time.Get()->IsActiveSelf());
    EXPECT_FALSE(reward->go_bullet.Get()->IsActiveSelf());
    EXPECT_FALSE(Offered());
    // The light behind the reward turns on real time, also with the game's clock held.
    km::Transform& light = reward->lightCircul.Get()->GetGameObject()->GetTransform();
    const glm::quat before = light.GetLocalRotation();
    km::Time::SetTimeScale(0.0);
    Step(10);
    // Put back before the window closes, so the waits that follow run on a moving game clock.
    km::Time::SetTimeScale(1.0);
    EXPECT_NE(light.GetLocalRotation(), before);
    reward->OnReceive();
    reward->OnReceive();  // a second tap while the window closes
    ASSERT_TRUE(StepUntil([&] { return !pause->Pause; }, 120));
    // Two taps that both paid would give 30 s more here, not 15.
    EXPECT_EQ(player->initedSecord, seconds + RewardInfoContrl::kRewardTime) << "granted once";
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(Count("sound SE_BINGOBOARD"), 1);

    // Bullet (the out-of-bullets ad of the match): three more shots, resumed.
    const int shots = player->initedArrowCnt;
    // This path sets the kind itself, over the Time left from the reward before, and opens the
    // window without OnClickAD.
    reward->ShowRewardBulletInfo();
    EXPECT_EQ(reward->Type, Kind::Bullet);
    ASSERT_TRUE(StepUntil([&] { return pause->Pause; }, 120));
    EXPECT_TRUE(reward->go_bullet.Get()->IsActiveSelf());
    reward->OnReceive();
    ASSERT_TRUE(StepUntil([&] { return !pause->Pause; }, 120));
    EXPECT_EQ(player->initedArrowCnt, shots + RewardInfoContrl::kRewardBullets);
    EXPECT_FALSE(WindowOpen());

    // AttackRange: the range ratio 3 in the record and the crosshair's ring parts the circle.
    km::GameObject* cross = km::GameObject::Create("Cross");
    CrosshairObject* crosshair = cross->AddComponent<CrosshairObject>();
    std::vector<km::SpriteRenderer*> parts;
    // The first two names carry "Ring" at different places and must both get the circle; the other
    // two get the point. The order here is the index order of the expectations below.
    for (const char* name : {"Ring_Outer", "InnerRing", "Point", "cross_center"}) {
        km::GameObject* part = km::GameObject::Create(name);
        part->GetTransform().SetParent(&cross->GetTransform(), false);
        parts.push_back(part->AddComponent<km::SpriteRenderer>());
        crosshair->list.push_back(parts.back()->GetHandleAs<km::SpriteRenderer>());
    }
    // The shooter now points at the crosshair made here, so the grant changes these four parts.
    view->shooter.Get()->crosshairCtrl = crosshair->GetHandleAs<CrosshairObject>();
    // Starts from 1 so that the ratio read after the grant can only come from it.
    corvane::Player::instance().SetShotgunRangeRatio(1.0f);
    reward->Type = Kind::AttackRange;
    reward->isLoadedReward = true;
    WatchAndOpen();
    reward->OnReceive();
    ASSERT_TRUE(StepUntil([&] { return !pause->Pause; }, 120));
    EXPECT_FLOAT_EQ(corvane::Player::instance().shotgunRangeRatio(), RewardInfoContrl::kRangeRatio);
    EXPECT_EQ(parts[0]->GetSprite(), reward->crosshairCircle);
    EXPECT_EQ(parts[1]->GetSprite(), reward->crosshairCircle);
    EXPECT_EQ(parts[2]->GetSprite(), reward->crosshairPoint);
    EXPECT_EQ(parts[3]->GetSprite(), reward->crosshairPoint);
    EXPECT_FALSE(WindowOpen());
    // The trace was never cleared: the Time and AttackRange ads make two, and the Bullet window in
    // between adds none.
    EXPECT_EQ(Count("analytics EVT_REWARDEDAD_SUCCESS"), 2) << "one report per watched help ad";
}

TEST_F(RewardInfoContrlTest, AFailedAdKeepsTheButtonAndIsStillReported) {
    ReadyAd(localsdk::Fill::NoFill);
    // Switched on by hand, because without a loaded ad the offer would not show by itself.
    reward->btnAD.Get()->GetGameObject()->SetActive(true);
    reward->OnClickAD();
    // The event is sent for an ad that fails too, so it marks the end of the attempt and does not
    // prove that a reward was paid.
    ASSERT_TRUE(StepUntil([&] { return Count("analytics EVT_REWARDEDAD_SUCCESS") > 0; }, 600));
    EXPECT_EQ(Count("TYPE=IN_BATTLE"), 1);
    EXPECT_EQ(CountLog("can not get ad"), 1);
    EXPECT_TRUE(Offered());
    EXPECT_FALSE(WindowOpen());
    EXPECT_FALSE(pause->Pause);
}

TEST_F(RewardInfoContrlTest, AStoredTrialWeaponIsSwappedInAndTheOwnWeaponRemembered) {
    corvane::Player& player = corvane::Player::instance();
    const int32_t own = player.GetWeaponInUse(static_cast<int32_t>(WeaponSystermEnter::weapon_Type()));
    // If the own weapon were already 93, a swap could not be told from no swap.
    ASSERT_NE(own, 93);
    struct Case {
        const char* name;
        int32_t remembered;  // CurrUseWeapon before
        int32_t stored;      // the level's lottery result
        bool swaps;
    };
    const Case cases[] = {
        {"first trial level", 0, 93, true},
        {"second trial level in a row", 82, 93, true},
        {"refused swap (no such weapon)", 0, 57, false},
    };
    for (const Case& c : cases) {
        // A case that swaps leaves 93 in use, so the own weapon is put back before the next one.
        player.SetWeaponInUse(own);
        UIManager::CurrUseWeapon(c.remembered);
        RewardRandomInfo::SetRewardID(LotteryResults::RewardWeapon, reward->currLevel, c.stored);
        // Without this, the SE_READY of the previous case would end the wait below at once.
        ClearTrace();
        reward->OnObtainsTheReward();
        EXPECT_EQ(reward->rewardID, c.stored);
        ASSERT_TRUE(StepUntil([&] { return Count("sound SE_READY") > 0; }, 180)) << c.name;
        Step(120);
        EXPECT_FALSE(StaticObjectManager::IsLoading());
        // Reads type 0, while the own weapon was read for the current weapon type; the comparison
        // relies on the loaded level's type being 0.
        const int32_t inUse = player.GetWeaponInUse(0);
        EXPECT_EQ(inUse, c.swaps ? 93 : own) << c.name;
        // The own weapon is remembered only when nothing is yet: 0 becomes the own id, but 82
        // stays, since by the second trial level the weapon in use may itself be a trial one. The
        // refused swap leaves 0.
        EXPECT_EQ(UIManager::CurrUseWeapon(), c.swaps && c.remembered == 0 ? own : c.remembered) << c.name;
        // A swap uses up the stored result and clears it to 0; the refused 57 stays stored, which
        // is why the loop resets the level afterwards.
        EXPECT_EQ(RewardRandomInfo::GetRewardItemID(reward->currLevel), c.swaps ? 0 : c.stored) << c.name;
        RewardRandomInfo::Reset(reward->currLevel);
    }
}

TEST_F(RewardInfoContrlTest, AStoredBuffIsAnnouncedAndKept) {
    for (int32_t id : {100, 200}) {
        // No reset is needed between the two rounds: storing 200 replaces the 100 that the first
        // round leaves behind.
        RewardRandomInfo::SetRewardID(LotteryResults::RewardBuff, reward->currLevel, id);
        reward->OnObtainsTheReward();
        EXPECT_EQ(reward->buff.Get()->GetSprite(), id == 100 ? reward->buff_1_new : reward->buff_2_new);
        EXPECT_TRUE(reward->rewardAni.Get()->IsPlaying(RewardInfoContrl::kBuffAni));
        Step(66);  // past the 1 s announcement
        EXPECT_TRUE(reward->rewardAni.Get()->IsPlaying(RewardInfoContrl::kBuffClose));
        Step(30);
        const glm::vec3 at = reward->buff.Get()->GetGameObject()->GetTransform().GetPosition();
        const glm::vec3 to = reward->posBuff.Get()->GetTransform().GetPosition();
        EXPECT_NEAR(glm::distance(at, to), 0.0f, 1e-3f) << "the badge flew to its place";
        // Unlike a trial weapon, a buff is still stored after it has been announced.
        EXPECT_EQ(RewardRandomInfo::GetRewardItemID(reward->currLevel), id) << "the settlement pays it";
    }
}

}  // namespace
