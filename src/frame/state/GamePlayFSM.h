#pragma once
// The game state machine: tells its receivers about login, mute changes and scene changes, and
// keeps the previous and current scene names ("Splash" and none at first).
//
// handleStateChg(param, now) fills in the param's previous and current states and calls every
// receiver in registration order: Logined -> OnLogin, MuteChanged -> OnMuteChanged,
// LevelChanged -> OnLevelChanged and then, when the body is a LevelChanged record, LastScene =
// its curLevel and CurScene = its targetLevel (so with no receiver the names stay; the first
// receiver sees the names from before the change). Other states call nothing. A receiver that
// throws ends the walk for that change (one error line). Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "frame/core/Singleton.h"
#include "frame/state/StateParam.h"
#include "frame/state/StateReceivers.h"

namespace Qel::FSM {

class GamePlayFSM : public Singleton<GamePlayFSM> {
public:
    void registerStateReceiver(std::shared_ptr<IGameState> receiver) { Owner.Add(std::move(receiver)); }
    template <class C>
    void registerStateReceiver(C* component) {
        Owner.Add(component);
    }

    void handleStateChg(StateParam<GameState>& param, GameState now);

    bool InitOK() const { return initOK; }
    // None until the first scene change that carried a LevelChanged body.
    const std::optional<std::string>& LastScene() const { return lastScene; }
    const std::string& CurScene() const { return curScene; }
    GameState PreState() const { return mPreState; }
    GameState NowState() const { return mNowState; }
    size_t ReceiverCount() const { return Owner.Count(); }

private:
    friend class Singleton<GamePlayFSM>;
    GamePlayFSM() = default;

    bool initOK = false;
    GameState mPreState = GameState::None;
    GameState mNowState = GameState::None;
    StateReceivers<IGameState> Owner;
    std::optional<std::string> lastScene;
    std::string curScene = "Splash";
};

}  // namespace Qel::FSM
