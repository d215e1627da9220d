#pragma once
// GameMediator: the menu root's mediator. So far its voice switches, the statics that the
// settings panel and the quit dialog's switches call:
//
// checkMuteFlag(flag) reads the stored mute flags of the level-progress record (a stored value
// that is not a MuteType member counts as None), clears the bits of `flag` when all of them are
// set and sets them otherwise, stores the result (PlayerProxy::MuteType; the record is not saved
// here) and, for BG alone, raises MuteChanged on the game state machine with the new value
// (int16_t) as the payload; it returns the new flags. SwitchBgm passes BG, SwitchSound SoundEff.
// Without a data core nothing is stored and None comes back. Main thread only.

#include "frame/sound/MuteType.h"

class GameMediator {
public:
    static Qel::Sound::MuteType SwitchBgm();
    static Qel::Sound::MuteType SwitchSound();
    static Qel::Sound::MuteType checkMuteFlag(Qel::Sound::MuteType flag);
};
