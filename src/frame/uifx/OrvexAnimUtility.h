#pragma once
// Helpers over a clip player (the legacy clip-based animation). Every operation does nothing,
// or gives 0 / the empty text, for a missing player.
//
// SafePause remembers the speeds of the player's states for that player alone (keyed by the
// player and the state name), so pausing two players that share a state name ("Hit") and
// resuming them gives each its own speeds back. A player paused twice without a resume between
// keeps the speeds of the first pause for the states still at 0, so the resume after both gives
// it back its motion; a speed set between the two pauses is the one remembered.

#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"

namespace km {
class ClipPlayer;
}

class OrvexAnimUtility {
public:
    // Plays `ani_name` when the player has that state, else its default clip; the played state's
    // length in seconds, 0 when there is nothing to play.
    static float SafePlay(km::ClipPlayer* anim, std::string_view ani_name);
    static void SetSpeed(km::ClipPlayer* anim, std::string_view anim_name, float speed);
    static void SetWrapMode(km::ClipPlayer* anim, std::string_view ani_name, km::WrapMode mode);
    static void SafeStop(km::ClipPlayer* anim);
    // Remembers every state's speed for this player (unless it is paused already), then sets
    // each to 0.
    static void SafePause(km::ClipPlayer* anim);
    // Gives every state remembered for this player its speed back.
    static void SafeResume(km::ClipPlayer* anim);
    // As SafeResume; length minus time of the last state resumed (0 when none).
    static float SafeResumeWithRemain(km::ClipPlayer* anim);
    // Name of the player's first state ("" without one).
    static std::string SafeFirst(km::ClipPlayer* anim);
    // Rewinds the state, plays it, samples the first frame, stops, and plays it from the start.
    static void ResetPlay(km::ClipPlayer* anim, std::string_view ani_name);
    // Rewinds (all states / the named one), plays, samples the first frame and stops: the
    // object is left in its first pose.
    static void Reset(km::ClipPlayer* anim);
    static void Reset(km::ClipPlayer* anim, std::string_view ani_name);

    // Players with remembered speeds (destroyed ones are dropped at the next pause).
    static size_t RememberedPlayerCount();
    static void ResetAll();
};
