#pragma once
// ShootResultSound: the voice that reads a shot's score. One hit (or none): the score s is the
// total on a match that has had a multi-target shot, else the first hit's score of the last shot
// (-1 without one); nothing plays for s < 0, s = 0 or s >= 17, otherwise "VO_<s>" or
// "VO_<s>POINT", chosen with equal chance by the engine's random source. Two hits play
// "VO_X10POINT_00", three "VO_X10POINT_02", four or more "VO_X10POINT_01". Every clip plays as a
// sound effect. Main thread only.

#include "frame/sound/SoundEnum.h"

class Statistic;

class ShootResultSound {
public:
    static void PlayScoreSounds(const Statistic& analyse, int numberOfHitted, int totalScore);
    // The one-hit case of PlayScoreSounds alone.
    static void PlayScoreSound(const Statistic& analyse, int totalScore);
    // The clip PlayScoreSounds plays (None for nothing); draws from the random source when it
    // chooses between the two number voices.
    static Qel::Sound::SoundEnum Choose(const Statistic& analyse, int numberOfHitted, int totalScore);
};
