#pragma once
// BGMusic: switches the music and the field ambience when the scene or the mute setting changes.
// On the start-up object; a receiver of the game state machine.
//
// Mute change (payload: the new 16-bit mute value): music muted -> the music channel stops;
// otherwise "Game" or "Splash" start the lobby music (3) and "Bake_Military2" its own (4).
// Scene change (payload LevelChanged): entering "Game" or "Rec" forgets the battle loader's field
// and restarts the lobby music unless a match grade is pending (forBGPhase; "Rec" always
// restarts), then clears the grade; entering a field scene starts its ambience, looped.

#include "engine/scene/Component.h"
#include "frame/state/StateParam.h"

class BGMusic : public km::Component, public Qel::FSM::IGameState {
public:
    void OnLogin(const Qel::FSM::StateParam<Qel::FSM::GameState>& param) override;
    void OnMuteChanged(const Qel::FSM::StateParam<Qel::FSM::GameState>& param) override;
    void OnLevelChanged(const Qel::FSM::StateParam<Qel::FSM::GameState>& param) override;

    // The ambience Sound ID of a field scene; 0 for none.
    static int AmbienceOf(const std::string& scene);
};
