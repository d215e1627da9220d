/*
 * Records a game state change, passes it to the receivers, and tracks scene names from the
 * change's body.
 */
#include "frame/state/GamePlayFSM.h"

#include <exception>

#include "engine/core/Log.h"

namespace Qel::FSM {

void GamePlayFSM::handleStateChg(StateParam<GameState>& param, GameState now) {
    mPreState = mNowState;
    mNowState = now;
    // The param belongs to the caller, and whatever states it held are overwritten.
    param.NowGameState = now;
    param.prevGameState = mPreState;
    try {
        Owner.ForEach([&](IGameState& r) {
            switch (now) {
                case GameState::Logined:
                    r.OnLogin(param);
                    break;
                case GameState::MuteChanged:
                    r.OnMuteChanged(param);
                    break;
                case GameState::LevelChanged:
                    r.OnLevelChanged(param);
                    // The pointer form of any_cast gives null for another body type instead of
                    // throwing. The assignment repeats for each receiver with the same values:
                    // leaving "Splash" for "Game" ends with lastScene "Splash" and curScene
                    // "Game".
                    if (const auto* change = std::any_cast<LevelChanged>(&param.obj)) {
                        lastScene = change->curLevel;
                        curScene = change->targetLevel;
                    }
                    break;
                default:
                    break;
            }
        });
    } catch (const std::exception& e) {
        km::Log::Errorf("GamePlayFSM.handleStateChg: a receiver failed: {}", e.what());
    } catch (...) {
        km::Log::Error("GamePlayFSM.handleStateChg: a receiver failed with an unknown exception");
    }
}

}  // namespace Qel::FSM
