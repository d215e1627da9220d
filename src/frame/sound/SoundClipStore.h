#pragma once
// SoundClipStore: the built-in sound clip resources, the audio documents "Sound/<name>" of the
// resource store ({"type": "audio", "length": seconds}). A path gives the same clip object every
// time, and a missing one gives null with no log line. Main thread only.

#include <string>

#include "engine/audio/AudioClip.h"

class SoundClipStore {
public:
    // "Sound/<name>" -> the clip, or null.
    static km::AudioClipRef Load(const std::string& resourcePath);
};
