// The practice view through the mediator with game type 1: loading, the fire cycle, reloads, hit
// points with the relive offer, rooms and the practice pause.
#include <gtest/gtest.h>

#include "battle/practice/PausePanelManager.h"
#include "battle/practice/PlayerHpBarCtrl.h"
#include "battle/practice/ReliveAdController.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/events/Messenger.h"
#include "engine/scene/SceneManager.h"
#include "frame/startup/Global.h"
#include "modes/rooms/BaseRoomInfo.h"
#include "modes/rooms/BattleRoomDoorCtrl.h"
#include "modes/rooms/BattleRoomManager.h"
#include "services/ads/AdManager.h"
#include "services/ads/CSAdManager.h"
#include "src/battle/practice/PracticeFixture.h"
#include "targets/behaviours/small/AutoRotation.h"
#include "targets/manager/TargetManager.h"
#include "ui/PrventMultipleCall.h"

namespace battletest {
namespace {

using Qel::Util::DragProcessor;

// SetUp has already run Init and two frames, so the walk sound and both poses are in place before
// the first step here. At 60 steps a second, 0.5 s adds 30 frames and 0.15 s adds 9, which
// brackets the 0.6 s wait.
TEST_F(PracticeTest, LoadingLocksTheInputWithFootstepsAndOpensIt06SecondsAfterTheLayUp) {
    EXPECT_FALSE(DragProcessor::IsActivated());
    EXPECT_TRUE(shooter->isStopShoot);
    EXPECT_EQ(CountLines("sound SE_PLAYER_WALK"), 1);
    EXPECT_EQ(armView->poses, (std::vector<std::string>{"LayDownIdle", "LayUpIdle"}));
    EXPECT_EQ(view->mMediator->practiceView.Get(), view);
    StepSeconds(0.5);
    EXPECT_FALSE(DragProcessor::IsActivated()) << "not before 0.6 s";
    StepSeconds(0.15);
    EXPECT_TRUE(DragProcessor::IsActivated());
    EXPECT_FALSE(shooter->isStopShoot);
    EXPECT_TRUE(shooter->checkCrossHair);
    // The magazine of the machine gun is full and shown.
    EXPECT_EQ(player->bulletsInClip, 30);
    EXPECT_EQ(view->remainBullets.Get()->GetText(), "30");
}

TEST_F(PracticeTest, FireCycleWaitsTheFireClipAndDoubleSpeedHalvesTheThreeWaits) {
    Ready();
    const float length = view->mFireAnimLength;
    // The wait is the scripted 0.3 s "Fire" clip divided by the arm's own fire speed, so a faster
    // arm waits less even before any modifier.
    EXPECT_NEAR(length, 0.3f / arm->fireSpeed, 1e-5f);
    const float delay = arm->shootingDelay, recoil = arm->recoilOffsetTime;
    view->OnModifyShootSpeed(2.0f);
    EXPECT_NEAR(view->mFireAnimLength, length / 2, 1e-5f);
    EXPECT_NEAR(arm->shootingDelay, delay / 2, 1e-5f);
    EXPECT_NEAR(arm->recoilOffsetTime, recoil / 2, 1e-5f);
    EXPECT_EQ(armView->fireSpeed, 2.0f);
    // The waits shrink in inverse proportion to the rate, so a rate of 0 has no usable result; the
    // call must leave the halved value as it was.
    view->OnModifyShootSpeed(0.0f);
    EXPECT_NEAR(view->mFireAnimLength, length / 2, 1e-5f) << "a rate of 0 is ignored";

    // The broadcast stands in for a fired shot: the view stops the shooter, waits mFireAnimLength,
    // then calls the arm's Reload and releases the shooter. The two probes sit 0.05 s, or 3
    // frames, on either side of that end.
    km::Messenger::Broadcast("CHECK_FIRE_ANIM");
    EXPECT_TRUE(shooter->isStopShoot);
    StepSeconds(view->mFireAnimLength - 0.05);
    EXPECT_TRUE(shooter->isStopShoot);
    StepSeconds(0.1);
    EXPECT_FALSE(shooter->isStopShoot) << "the shot's end re-arms";
    EXPECT_EQ(armView->reloads, 1);
    EXPECT_TRUE(DragProcessor::IsActivated());
}

TEST_F(PracticeTest, ReloadsRefillWhatIsLeftAndAFullMagazineAnswersAtOnce) {
    Ready();
    // True means the magazine needs nothing, so no refill is requested from the arm.
    EXPECT_TRUE(view->ManualChangeClip()) << "full";
    EXPECT_TRUE(armView->fills.empty());
    // 5 arrows left, the magazine empty: the shot's end refills 5.
    player->initedArrowCnt = 35;
    // The stock left is 35 - 30 = 5, less than the 30 missing from the magazine, so the smaller
    // number is refilled. The bullets are counted when the refill starts, while the shooter stays
    // stopped until the arm view runs its exit callback.
    player->curArrow = 30;
    player->bulletsInClip = 0;
    view->OnCheckFireAnimUpdate();
    StepSeconds(view->mFireAnimLength + 0.05);
    EXPECT_EQ(armView->fills, std::vector<int>{5});
    EXPECT_EQ(player->bulletsInClip, 5);
    EXPECT_TRUE(shooter->isStopShoot) << "until the refill ends";
    armView->FinishFill();
    EXPECT_FALSE(shooter->isStopShoot);
    // A manual reload refills the missing bullets only.
    player->initedArrowCnt = PlayerInfo::kUnlimited;
    // With an unlimited stock the gap alone decides: 30 - 12 = 18. The refill is left unfinished
    // here, which is why the input is still locked at the end.
    player->bulletsInClip = 12;
    view->OnChangeMagazine();
    EXPECT_EQ(armView->fills.back(), 18);
    EXPECT_EQ(player->bulletsInClip, 30);
    EXPECT_FALSE(DragProcessor::IsActivated());
}

TEST_F(PracticeTest, HitPointsAndThePawPrint) {
    Ready();
    PlayerHpBarCtrl* bar = view->playHp.Get();
    ASSERT_NE(bar, nullptr);
    km::GameObject* paw = view->pawPrint.Get();
    // The second argument picks the claw mark: true shows the paw, while the later hit with false
    // must find it hidden. The hit points drop at once, but the hit sound follows after a short
    // delay.
    km::Messenger::Broadcast<int, bool>("HIT_PLAYER", 30, true);
    EXPECT_EQ(player->curHp, 70);
    EXPECT_NEAR(bar->playerHpSlider.Get()->GetValue(), 0.7f, 1e-5f);
    EXPECT_TRUE(paw->IsActiveSelf()) << "a zombie's claw";
    StepSeconds(0.15);
    EXPECT_EQ(CountLines("sound SE_PLAYER_HIT"), 1) << "0.1 s later";
    StepSeconds(1.0);
    km::Messenger::Broadcast<int, bool>("HIT_PLAYER", 10, false);
    EXPECT_FALSE(paw->IsActiveSelf());
    // Without the relive offer the player dies at once; the bar shows 0, never below.
    km::Messenger::Broadcast<int, bool>("HIT_PLAYER", 500, false);
    // The player has 60 points before this hit, so the stored value falls to -440; the bar clamps
    // what it shows, not the value behind it. Code that tests for death must therefore accept
    // numbers below 0.
    EXPECT_LT(player->curHp, 0);
    EXPECT_EQ(bar->playerHpSlider.Get()->GetValue(), 0.0f);
    EXPECT_TRUE(view->mMediator->isMatchEnd);
    const int hp = player->curHp;
    km::Messenger::Broadcast<int, bool>("HIT_PLAYER", 10, false);
    EXPECT_EQ(player->curHp, hp) << "a hit at 0 is ignored";
}

// A cleared round ends the round-change wait at once; otherwise the wait runs its period.
TEST_F(PracticeTest, ARoundChangesWhenItsWaitEnds) {
    Ready();
    // Rounds count from 0, so a maximum of 2 means three rounds. The mediator and the player each
    // hold the limit, and the test sets both to the same value.
    view->mMediator->MaxRound = player->maxRoundIndex = 2;
    ASSERT_EQ(view->mChangeRoundTime, 20.0f) << "the template's period";
    StepSeconds(1.0);
    EXPECT_EQ(player->curRound, 0);
    // With no monster alive, this message cuts the 20 s wait short and the next frame moves to
    // round 1. The new wait is 5 s and its elapsed time restarts at 0.
    km::Messenger::Broadcast("CHECK_MATCHEND");
    Step();
    EXPECT_EQ(player->curRound, 1) << "no monster left";
    EXPECT_EQ(view->mChangeRoundTime, 5.0f);
    EXPECT_EQ(view->mRoundDeltaTime, 0.0f);
    // 4.9 s is 294 frames, just under the 300 of the 5 s wait; the next 12 frames cross it.
    StepSeconds(4.9);
    EXPECT_EQ(player->curRound, 1);
    StepSeconds(0.2);
    EXPECT_EQ(player->curRound, 2);
    // Longer than another full wait, so a round past the maximum would show up here.
    StepSeconds(6.0);
    EXPECT_EQ(player->curRound, 2) << "the last round";
}

// Prepares a death that brings up the relive offer: practice progress at level 3, a rewarded
// advert reported as loaded, and a provider that keeps the answer callback so that the test
// decides when the advert ends.
class PracticeReliveTest : public PracticeTest {
protected:
    void SetUp() override {
        PracticeTest::SetUp();
        Proxy()->maxLevelPractice(3);
        AdManager::SetRewardedProvider([this](AdManager::Answer a) { answer = std::move(a); });
        AdManager::SetRewardedAdLoaded(true);
        Ready();
    }
    // A hit of 100 takes a full player to exactly 0, which already counts as death. The offer is
    // looked up without a step, so it has to appear during the broadcast; null means that none was
    // made.
    ReliveAdController* Die() {
        km::Messenger::Broadcast<int, bool>("HIT_PLAYER", 100, false);
        return km::SceneManager::FindFirst<ReliveAdController>();
    }
    AdManager::Answer answer;
};

TEST_F(PracticeReliveTest, AnAdvertRelivesOnceAndACloseEndsTheMatch) {
    ReliveAdController* offer = Die();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(km::Time::TimeScale(), 0.0);
    EXPECT_FALSE(DragProcessor::IsActivated());
    EXPECT_FALSE(view->mMediator->isMatchEnd);
    // Playing the advert passes the answer callback to the provider, and nothing is restored until
    // the test calls it. A successful answer refills the hit points, restarts time and opens the
    // input in the same call.
    offer->PlayMotivationalAds();
    ASSERT_TRUE(answer);
    answer(true, "", 1);
    EXPECT_EQ(player->curHp, 100);
    EXPECT_EQ(km::Time::TimeScale(), 1.0);
    EXPECT_TRUE(DragProcessor::IsActivated());
    EXPECT_FALSE(shooter->isStopShoot);
    EXPECT_TRUE(CSAdManager::Instance().useReliveAD);
    // The offer's object leaves the scene a frame later, so the search needs this step first.
    Step();
    EXPECT_EQ(km::SceneManager::FindFirst<ReliveAdController>(), nullptr);
    // The second death goes straight to the match end.
    EXPECT_EQ(Die(), nullptr);
    EXPECT_TRUE(view->mMediator->isMatchEnd);
}

TEST_F(PracticeReliveTest, DecliningTheOfferEndsTheMatchAtTimeScaleOne) {
    ReliveAdController* offer = Die();
    ASSERT_NE(offer, nullptr);
    // Closing must put the time scale back from 0 to 1, or the match end would run in frozen time.
    // The advert flag stays false because no advert was used.
    offer->OnClose();
    EXPECT_TRUE(view->mMediator->isMatchEnd);
    EXPECT_EQ(km::Time::TimeScale(), 1.0);
    EXPECT_FALSE(CSAdManager::Instance().useReliveAD);
}

TEST_F(PracticeTest, AllRoomsFinishedEndsTheMatchWithTheWinSound) {
    Ready();
    // One room in the list means that none follows the finished one, so the match ends; the boss
    // door test uses two rooms and gets a room change instead.
    BattleRoomManager::Instance().roomList().resize(1);
    km::Messenger::Broadcast("End_AwardRoom");
    Step();
    EXPECT_TRUE(view->mMediator->isMatchEnd);
    EXPECT_TRUE(shooter->isStopShoot);
    // The match has ended by this frame, but the win sound is delayed, so it is absent now and
    // present 9 frames later.
    EXPECT_EQ(CountLines("sound SE_RESULT_WIN"), 0);
    StepSeconds(0.15);
    EXPECT_EQ(CountLines("sound SE_RESULT_WIN"), 1);
    EXPECT_TRUE(view->mIsMatching) << "never cleared";
}

TEST_F(PracticeTest, TheBossDoorOpensAfterARefillAndTheDropsAreCollected) {
    Ready();
    km::GameObject* roomObj = km::GameObject::Create("Room");
    auto* room = roomObj->AddComponent<BaseRoomInfo>();
    km::GameObject* doorObj = km::GameObject::Create("BossDoor");
    // The door's clip lasts 0.5 s, which sets when the player moves on after the door starts to
    // open.
    doorObj->AddComponent<km::ClipPlayer>()->SetClip(std::make_shared<km::AnimationClip>("open", 0.5f));
    auto* door = doorObj->AddComponent<BattleRoomDoorCtrl>();
    room->bossDoorNode = door->GetHandleAs<BattleRoomDoorCtrl>();
    BattleRoomManager::Instance().roomInfo = room;
    BattleRoomManager::Instance().roomList().resize(2);
    auto* drop = km::GameObject::Create("Drop")->AddComponent<AutoRotation>();
    drop->mItemID = 7;
    view->targetMgr->AddDropItem(drop);
    std::vector<int32_t> buffs;
    // Declared after buffs and so destroyed before it, because the listener writes to that vector
    // by reference.
    const km::Subscription sub(
        km::Messenger::AddListener<int32_t>("ADD_PLAYER_BUFF", [&](int32_t id) { buffs.push_back(id); }));

    player->bulletsInClip = 10;
    // The room change runs as a chain: refill 30 - 10 = 20 bullets, wait for the arm to finish,
    // play the door's clip, then lay the arm down with footsteps and collect the drops. The input
    // stays open throughout the refill.
    view->AwardRoomMatchend();
    Step();
    EXPECT_TRUE(view->mChangingRoom);
    EXPECT_EQ(armView->fills, std::vector<int>{20});
    EXPECT_EQ(door->mDoorState, BattleRoomDoorCtrl::DoorState::Closed) << "the refill first";
    EXPECT_TRUE(DragProcessor::IsActivated()) << "a room change leaves the input alone";
    armView->FinishFill();
    Step();
    EXPECT_EQ(door->mDoorState, BattleRoomDoorCtrl::DoorState::Playing);
    EXPECT_FALSE(view->btn_Pause.Get()->interactable);
    EXPECT_FALSE(view->mMediator->isMatchEnd);
    const int walks = CountLines("sound SE_PLAYER_WALK");
    // The extra 0.1 s passes the end of the 0.5 s door clip, when the arm is laid down and the
    // second walk starts.
    StepSeconds(0.6);
    EXPECT_EQ(armView->poses.back(), "LayDown");
    EXPECT_EQ(CountLines("sound SE_PLAYER_WALK"), walks + 1);
    EXPECT_EQ(door->mDoorState, BattleRoomDoorCtrl::DoorState::Playing) << "the boss door never turns Opened";
    // The drop's item id reaches the listener as a buff id once its flight is over, not when the
    // collecting starts.
    StepSeconds(0.5);
    EXPECT_EQ(buffs, std::vector<int32_t>{7}) << "the pick-up's flight ends";
}

// Puts a pause panel in the scene for the view to find on the first pause click. Its two clips of
// 0.3 s give the fades a known length.
class PracticePauseTest : public PracticeTest {
protected:
    void SetUp() override {
        PracticeTest::SetUp();
        Ready();
        km::GameObject* obj = km::GameObject::Create("Pause");
        panel = obj->AddComponent<PausePanelManager>();
        auto* clips = obj->AddComponent<km::ClipPlayer>();
        clips->AddClip(km::AnimationClip::FromJsonText(R"({"length": 0.3})", PausePanelManager::kFadeInClip));
        clips->AddClip(
            km::AnimationClip::FromJsonText(R"({"length": 0.3})", PausePanelManager::kFadeOutClip));
        panel->mAnimation = clips->GetHandleAs<km::ClipPlayer>();
    }
    PausePanelManager* panel = nullptr;
};

TEST_F(PracticePauseTest, ThePauseStopsTimeAfterItsClipAndTheResumeOpensTheInputAfterItsOwn) {
    view->OnClickPause();
    EXPECT_EQ(view->pausePanelMgr.Get(), panel) << "found in the scene";
    EXPECT_EQ(panel->praShootView.Get(), view);
    EXPECT_FALSE(DragProcessor::IsActivated());
    EXPECT_TRUE(shooter->isStopShoot);
    // These 18 frames end with the fade-in still counted as running; the 6 that follow carry it
    // past its end, and only then does time stop.
    StepSeconds(0.3);
    EXPECT_EQ(km::Time::TimeScale(), 1.0) << "during the fade-in";
    StepSeconds(0.1);
    EXPECT_EQ(km::Time::TimeScale(), 0.0);
    // The same click handler resumes when a pause is active. Time restarts immediately, but the
    // input waits for the fade-out so that the player cannot shoot through the closing panel.
    view->OnClickPause();
    EXPECT_EQ(km::Time::TimeScale(), 1.0);
    EXPECT_FALSE(DragProcessor::IsActivated()) << "during the fade-out";
    StepSeconds(0.4);
    EXPECT_TRUE(DragProcessor::IsActivated());
    EXPECT_FALSE(shooter->isStopShoot);
}

// A second click during the fade-in resumes at once; the pause's pending call must not freeze the
// game after it.
TEST_F(PracticePauseTest, AQuickDoubleClickEndsAtTimeScaleOne) {
    view->OnClickPause();
    // Three frames are 0.05 s, well inside the 0.3 s fade-in, so the first click's time stop is
    // still pending. The full second afterwards outlasts both fades and would reveal a late stop.
    Step(3);
    view->OnClickPause();
    StepSeconds(1.0);
    EXPECT_EQ(km::Time::TimeScale(), 1.0);
    EXPECT_TRUE(DragProcessor::IsActivated());
    EXPECT_FALSE(shooter->isStopShoot);
}

TEST_F(PracticePauseTest, TheMainMenuButtonFreesTheMatchAndLoadsTheMenuScene) {
    view->OnClickPause();
    StepSeconds(0.4);
    ClearTrace();
    // Emptied so that the loop below can take any text as the sign that the menu scene has been
    // reached.
    Global::preScene = "";
    panel->OnClickBtnMain();
    // The second press comes before any frame has run, so it must be dropped while the first is
    // still under way.
    panel->OnClickBtnMain();
    EXPECT_EQ(km::Time::TimeScale(), 1.0);
    // Loading takes a varying number of frames; the bound of 120 makes a load that never finishes
    // fail the test instead of hanging it.
    for (int i = 0; i < 120 && Global::preScene.empty(); ++i)
        Step();
    EXPECT_EQ(Global::preScene, "Splash");
    EXPECT_EQ(CountLines("notify free"), 1) << "once for two presses";
    const auto scenes = Lines("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_NE(scenes.front().find("Game"), std::string::npos);
}

TEST_F(PracticePauseTest, DoJobLoadsNothingForAPracticeBattle) {
    // The first call to entry returns false and takes the guard, so the DoJob that follows is
    // turned away and the level stays 3. After reset the same call gets through.
    ASSERT_FALSE(PrventMultipleCall::entry());
    panel->DoJob(5);
    EXPECT_EQ(Proxy()->param().choosenFieldID, kLevel) << "an entry is under way";
    PrventMultipleCall::reset();
    ClearTrace();
    // The chosen level changes to 5 and the game type is kept, yet for ActualCombat no scene load
    // may start, even within the next 30 frames.
    panel->DoJob(5);
    EXPECT_EQ(Proxy()->param().gameType, GameType::ActualCombat);
    EXPECT_EQ(Proxy()->param().choosenFieldID, 5);
    Step(30);
    EXPECT_FALSE(StaticObjectManager::IsLoading());
    EXPECT_TRUE(Lines("scene").empty());
    EXPECT_EQ(CountLines("notify loading"), 0);
}

}  // namespace
}  // namespace battletest
