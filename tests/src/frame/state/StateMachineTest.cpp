/*
 * Drives the device and gameplay state machines with recording receivers and compares what those
 * receivers were told. A change goes in through handleStateChg or JumpToScene, is handed to the
 * registered receivers in order, and each recorder appends what it got to its lists. Both machines
 * are reached through Instance(), and the tests compare absolute values such as a receiver count
 * of 3 or the scene "Splash", so each test needs a machine without leftovers from the one before.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "frame/state/DeviceFSM.h"
#include "frame/state/GamePlayFSM.h"
#include "frame/util/OrvexUtils.h"
#include "src/frame/FrameFixture.h"

namespace {

using namespace Qel::FSM;

// Index i in calls and index i in states describe the same change, because Note appends to both.
struct DeviceLog : IDeviceState {
    std::vector<std::string> calls;
    std::vector<std::pair<DeviceState, DeviceState>> states;
    bool throwOnPause = false;
    void Note(const char* what, const StateParam<DeviceState>& p) {
        calls.push_back(what);
        states.emplace_back(p.prevGameState, p.NowGameState);
    }
    void OnGameLaunched(const StateParam<DeviceState>& p) override { Note("launched", p); }
    void OnPaused(const StateParam<DeviceState>& p) override {
        Note("paused", p);
        // Thrown after the note is written, so the failing call is still recorded; the message is
        // the text the test later looks for in the log.
        if (throwOnPause) throw std::runtime_error("receiver broke");
    }
    void OnResume(const StateParam<DeviceState>& p) override { Note("resume", p); }
    void OnQuit(const StateParam<DeviceState>& p) override { Note("quit", p); }
};

// Keeps the previous state of every recorded call but only the latest body. curSceneSeen grows on
// level changes alone, so its indexes do not match those of calls.
struct GameLog : IGameState {
    std::vector<std::string> calls;
    std::vector<std::string> curSceneSeen;
    std::vector<GameState> prev;
    std::any lastBody;
    void OnLogin(const StateParam<GameState>& p) override {
        calls.push_back("login");
        prev.push_back(p.prevGameState);
    }
    void OnLevelChanged(const StateParam<GameState>& p) override {
        calls.push_back("level");
        // Reads the machine from inside the callback, which shows whether the scene names move
        // before or after the receivers are called.
        curSceneSeen.push_back(GamePlayFSM::Instance().CurScene());
        prev.push_back(p.prevGameState);
        lastBody = p.obj;
    }
    void OnMuteChanged(const StateParam<GameState>& p) override {
        calls.push_back("mute");
        prev.push_back(p.prevGameState);
        lastBody = p.obj;
    }
};

// A receiver that is also a component: its life ends with its game object, not with the last
// shared_ptr. Logins are left out of the count.
class MusicReceiver : public km::Component, public IGameState {
public:
    int changes = 0;
    void OnLogin(const StateParam<GameState>&) override {}
    void OnLevelChanged(const StateParam<GameState>&) override { ++changes; }
    void OnMuteChanged(const StateParam<GameState>&) override { ++changes; }
};

class StateMachineTest : public frametest::FrameTest {};

TEST_F(StateMachineTest, DeviceChangesReachReceiversInOrderWithPreviousAndCurrentState) {
    DeviceFSM& fsm = DeviceFSM::Instance();
    auto a = std::make_shared<DeviceLog>();
    auto b = std::make_shared<DeviceLog>();
    fsm.registerStateReceiver(a);
    fsm.registerStateReceiver(std::shared_ptr<IDeviceState>());  // ignored
    fsm.registerStateReceiver(b);
    fsm.registerStateReceiver(a);  // twice: called twice
    // The entries are a, b, a. The empty pointer takes no slot.
    EXPECT_EQ(fsm.ReceiverCount(), 3u);

    fsm.handleStateChg(DeviceState::GamePaused);
    fsm.handleStateChg(DeviceState::GameResume);
    fsm.handleStateChg(DeviceState::None);  // calls nothing
    fsm.handleStateChg(DeviceState::GameQuit);
    // Three changes reach a receiver that is registered twice, which makes six calls; the None
    // change adds none.
    EXPECT_EQ(a->calls, (std::vector<std::string>{"paused", "paused", "resume", "resume", "quit", "quit"}));
    EXPECT_EQ(b->calls, (std::vector<std::string>{"paused", "resume", "quit"}));
    using P = std::pair<DeviceState, DeviceState>;
    // None calls nobody but still becomes the current state, so the quit reports None as its
    // previous state and not GameResume.
    EXPECT_EQ(b->states, (std::vector<P>{{DeviceState::None, DeviceState::GamePaused},
                                         {DeviceState::GamePaused, DeviceState::GameResume},
                                         {DeviceState::None, DeviceState::GameQuit}}));
    EXPECT_EQ(fsm.rtPlatform, km::RuntimePlatform::LinuxPlayer);
}

TEST_F(StateMachineTest, AThrowingReceiverEndsThatChangeWithOneErrorLine) {
    DeviceFSM& fsm = DeviceFSM::Instance();
    auto first = std::make_shared<DeviceLog>();
    auto later = std::make_shared<DeviceLog>();
    first->throwOnPause = true;
    fsm.registerStateReceiver(first);
    fsm.registerStateReceiver(later);
    fsm.handleStateChg(DeviceState::GamePaused);
    // The exception does not leave handleStateChg, but the receivers registered after the throwing
    // one miss this change.
    EXPECT_TRUE(later->calls.empty());
    EXPECT_EQ(CountLog("receiver broke", km::LogLevel::Error), 1);
    fsm.handleStateChg(DeviceState::GameResume);
    // A failure unregisters nobody and blocks nothing later: the next change gets past the first
    // receiver, which throws on pause only.
    EXPECT_EQ(later->calls, (std::vector<std::string>{"resume"}));
}

TEST_F(StateMachineTest, LevelChangesMoveTheSceneNamesOnlyWithAReceiverAndARecordBody) {
    GamePlayFSM& fsm = GamePlayFSM::Instance();
    EXPECT_EQ(fsm.CurScene(), "Splash");
    EXPECT_FALSE(fsm.LastScene().has_value());

    // No receiver: no change of names.
    StateParam<GameState> lonely;
    lonely.obj = LevelChanged{"Splash", "Shoot"};
    fsm.handleStateChg(lonely, GameState::LevelChanged);
    EXPECT_EQ(fsm.CurScene(), "Splash");
    // The states are written into the caller's own parameter, even when no receiver is registered.
    EXPECT_EQ(lonely.NowGameState, GameState::LevelChanged);
    EXPECT_EQ(lonely.prevGameState, GameState::None);

    auto log = std::make_shared<GameLog>();
    fsm.registerStateReceiver(log);
    StateParam<GameState> change;
    change.obj = LevelChanged{"Splash", "Shoot"};
    fsm.handleStateChg(change, GameState::LevelChanged);
    EXPECT_EQ(log->curSceneSeen, (std::vector<std::string>{"Splash"}));  // the receiver sees the old name
    EXPECT_EQ(fsm.CurScene(), "Shoot");
    EXPECT_EQ(fsm.LastScene(), "Splash");
    // The pointer form of any_cast gives null for another type, while the value form below throws,
    // so this assertion has to come first.
    ASSERT_NE(std::any_cast<LevelChanged>(&log->lastBody), nullptr);
    EXPECT_EQ(std::any_cast<LevelChanged>(log->lastBody).targetLevel, "Shoot");

    // A body that is not a LevelChanged record leaves the names.
    StateParam<GameState> odd;
    odd.obj = std::string("Game");
    // The receiver is still called for this body, which accounts for the second "level" in the
    // list checked below.
    fsm.handleStateChg(odd, GameState::LevelChanged);
    EXPECT_EQ(fsm.CurScene(), "Shoot");

    // Mute changes carry the flags; login, logout and init.
    StateParam<GameState> mute;
    // any_cast matches the exact stored type without converting. A plain 3 would be stored as int
    // and the int16_t cast would give null.
    mute.obj = int16_t{3};
    fsm.handleStateChg(mute, GameState::MuteChanged);
    ASSERT_NE(std::any_cast<int16_t>(&log->lastBody), nullptr);
    EXPECT_EQ(std::any_cast<int16_t>(log->lastBody), 3);
    StateParam<GameState> other;
    fsm.handleStateChg(other, GameState::Logout);
    fsm.handleStateChg(other, GameState::Logined);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"level", "level", "mute", "login"}));
    // Logout left no entry in the log, yet it was taken as the current state and so is what the
    // login sees as previous.
    EXPECT_EQ(log->prev.back(), GameState::Logout);
    EXPECT_FALSE(fsm.InitOK());
}

TEST_F(StateMachineTest, ComponentReceiversAreSkippedOnceDestroyed) {
    GamePlayFSM& fsm = GamePlayFSM::Instance();
    auto* music = km::GameObject::Create("Music")->AddComponent<MusicReceiver>();
    fsm.registerStateReceiver(music);
    auto log = std::make_shared<GameLog>();
    fsm.registerStateReceiver(log);
    StateParam<GameState> mute;
    fsm.handleStateChg(mute, GameState::MuteChanged);
    EXPECT_EQ(music->changes, 1);
    // The pointer in music must not be used after this, so the remaining checks go through the
    // other receiver.
    km::GameObject::Destroy(music->GetGameObject());
    StateParam<GameState> change;
    change.obj = LevelChanged{"Splash", "Game"};
    fsm.handleStateChg(change, GameState::LevelChanged);  // the freed receiver is not called
    // One mute and one level change: a destroyed receiver earlier in the list does not keep the
    // later one from being called.
    EXPECT_EQ(log->calls.size(), 2u);
    EXPECT_EQ(fsm.CurScene(), "Game");
}

// The scene-change notice the loaders send: a LevelChanged body from `cur` to `target`.
TEST_F(StateMachineTest, JumpToSceneRaisesLevelChangedUnlessThereIsNoTarget) {
    GamePlayFSM& fsm = GamePlayFSM::Instance();
    auto log = std::make_shared<GameLog>();
    fsm.registerStateReceiver(log);
    // A null machine and an empty target are both accepted and raise nothing.
    OrvexUtils::JumpToScene(nullptr, "Splash", "Game");
    OrvexUtils::JumpToScene(&fsm, "Splash", "");
    EXPECT_TRUE(log->calls.empty());

    OrvexUtils::JumpToScene(&fsm, "Splash", "Bake_Harbour");
    EXPECT_EQ(log->calls, (std::vector<std::string>{"level"}));
    // Points into log->lastBody, so it holds only until the next recorded body replaces that
    // value.
    const auto* body = std::any_cast<LevelChanged>(&log->lastBody);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->curLevel, "Splash");
    EXPECT_EQ(body->targetLevel, "Bake_Harbour");
    // The name moves here because a receiver is registered; without one the change would leave it
    // at "Splash".
    EXPECT_EQ(fsm.CurScene(), "Bake_Harbour");
    EXPECT_EQ(fsm.NowState(), GameState::LevelChanged);
}

}  // namespace
