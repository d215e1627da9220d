#pragma once
// AudioSystem: advances every enabled audio source once per frame by the frame's REAL time
// (Time::UnscaledDeltaTime()), in the frame loop's animation phase (order kAudioPhaseOrder, after
// clip players, animators and particle systems). It registers that phase callback itself when the
// first source is enabled. Registered with the ServiceRegistry ("km.audio.system").

#include <cstddef>

namespace km {

class AudioSource;

class AudioSystem {
public:
    static void Advance(double realDt);
    static size_t SourceCount();
    static void Add(AudioSource* s);
    static void Remove(AudioSource* s);
    static void Reset();
};

}  // namespace km
