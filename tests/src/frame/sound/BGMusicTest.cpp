// The music component: ambience and lobby music by scene, the mute change, and the match grade
// that keeps the music when the menu comes back right after a match.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <memory>

#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "frame/core/Core.h"
#include "frame/sound/BGMusic.h"
#include "frame/state/GamePlayFSM.h"
#include "src/frame/sound/SoundFixture.h"

namespace {

using km::FrameLoop;
using km::GameObject;
using Qel::FSM::GamePlayFSM;
using Qel::FSM::GameState;
using Qel::FSM::LevelChanged;
using Qel::FSM::StateParam;

// A receiver that does nothing, so the state machine's scene names follow the changes.
struct Quiet : Qel::FSM::IGameState {
    void OnLogin(const StateParam<GameState>&) override {}
    void OnLevelChanged(const StateParam<GameState>&) override {}
    void OnMuteChanged(const StateParam<GameState>&) override {}
};

class BGMusicTest : public soundtest::SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        music_ = GameObject::Create("Global")->AddComponent<BGMusic>();
        QelCore::Core::GameFSM = &GamePlayFSM::Instance();
        GamePlayFSM::Instance().registerStateReceiver(std::make_shared<Quiet>());
    }
    void TearDown() override {
        QelCore::Core::GameFSM = nullptr;
        QelCore::Core::DCore = nullptr;
        SoundTest::TearDown();
    }
    // The state machine's current scene becomes `scene` (BGMusic is not told).
    void EnterScene(const char* scene) {
        StateParam<GameState> p;
        p.obj = LevelChanged{GamePlayFSM::Instance().CurScene(), scene};
        GamePlayFSM::Instance().handleStateChg(p, GameState::LevelChanged);
    }
    // BGMusic is told of a scene change, and a frame runs (the music loads).
    void Change(const char* from, const char* to) {
        StateParam<GameState> p;
        p.NowGameState = GameState::LevelChanged;
        p.obj = LevelChanged{from, to};
        music_->OnLevelChanged(p);
        FrameLoop::Step(1, 1.0 / 60);
    }
    BGMusic* music_ = nullptr;
};

TEST_F(BGMusicTest, AmbienceAndMusicPerScene) {
    struct Case {
        const char* scene;
        int id;
    };
    for (Case c :
         {Case{"Bake_Harbour", 1}, Case{"Bake_Garage", 2}, Case{"Bake_Cangku", 2}, Case{"Bake_Dust2", 4},
          Case{"Bake_OutFactory_night", 163}, Case{"Bake_Military", 0}, Case{"Game", 0}})
        EXPECT_EQ(BGMusic::AmbienceOf(c.scene), c.id) << c.scene;

    Qel::FSM::StateParam<Qel::FSM::GameState> change;
    change.NowGameState = Qel::FSM::GameState::LevelChanged;
    change.obj = Qel::FSM::LevelChanged{"Splash", "Bake_Harbour"};
    music_->OnLevelChanged(change);
    EXPECT_EQ(ClipOn(1), "AMB_HARBOR");
    EXPECT_EQ(ClipOn(0), "");
    change.obj = Qel::FSM::LevelChanged{"Bake_Harbour", "Game"};
    music_->OnLevelChanged(change);
    FrameLoop::Step(1, 1.0 / 60);
    EXPECT_EQ(ClipOn(0), "BGM_LOBBY") << "entering the menu restarts the lobby music";
}

// A mute change stops the music when music is muted; otherwise the menu and the splash restart
// the lobby music and "Bake_Military2" its own; other scenes start nothing. Only the state
// MuteChanged counts, and an undefined stored value counts as no mute.
TEST_F(BGMusicTest, MuteChangeStopsOrStartsTheMusicByScene) {
    struct Case {
        const char* what;
        GameState state;
        std::any payload;
        const char* scene;
        bool musicBefore;   // the harbour ambience plays on channel 0 beforehand
        const char* after;  // channel 0 one frame later
    };
    const Case cases[] = {
        {"music muted", GameState::MuteChanged, int16_t{1}, "Game", true, ""},
        {"all muted", GameState::MuteChanged, int16_t{3}, "Bake_Harbour", true, ""},
        {"unmuted in the menu", GameState::MuteChanged, int16_t{0}, "Game", false, "BGM_LOBBY"},
        {"effects muted on the splash", GameState::MuteChanged, int16_t{2}, "Splash", true, "BGM_LOBBY"},
        {"unmuted in Bake_Military2", GameState::MuteChanged, int16_t{0}, "Bake_Military2", false,
         "AMB_DESERT"},
        {"unmuted in another field", GameState::MuteChanged, int16_t{0}, "Bake_Harbour", false, ""},
        {"undefined value 7", GameState::MuteChanged, int16_t{7}, "Game", false, "BGM_LOBBY"},
        {"not a mute change", GameState::LevelChanged, int16_t{1}, "Game", true, "AMB_HARBOR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sound().StopAll();
        if (c.musicBefore) {
            Sound().PlayBGM(1, true);
            FrameLoop::Step(1, 1.0 / 60);
            ASSERT_EQ(ClipOn(0), "AMB_HARBOR");
        }
        EnterScene(c.scene);
        StateParam<GameState> p;
        p.NowGameState = c.state;
        p.obj = c.payload;
        music_->OnMuteChanged(p);
        FrameLoop::Step(1, 1.0 / 60);
        EXPECT_EQ(ClipOn(0), c.after);
    }
}

// The match end leaves its grade in forBGPhase: the first return to the menu keeps the music
// that plays and clears the grade; the next return restarts the lobby music; "Rec" always does.
TEST_F(BGMusicTest, AMatchGradeKeepsTheMusicOnTheFirstReturnToTheMenu) {
    QelCore::Core::DCore = &Qel::Data::DataCore::Instance();
    auto* proxy = QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>();
    ASSERT_NE(proxy, nullptr);
    Sound().PlayBGM(1, true);
    FrameLoop::Step(1, 1.0 / 60);

    proxy->forBGPhase = ShootPhase::Gold;
    Change("Bake_Harbour", "Game");
    EXPECT_EQ(ClipOn(0), "AMB_HARBOR") << "the current music is kept";
    EXPECT_EQ(proxy->forBGPhase, ShootPhase::None);
    Change("Game", "Game");
    EXPECT_EQ(ClipOn(0), "BGM_LOBBY");

    Sound().PlayBGM(1, true);
    FrameLoop::Step(1, 1.0 / 60);
    proxy->forBGPhase = ShootPhase::Crown;
    Change("Game", "Rec");
    EXPECT_EQ(ClipOn(0), "BGM_LOBBY") << "the capture scene always restarts it";
    EXPECT_EQ(proxy->forBGPhase, ShootPhase::None);
}

}  // namespace
