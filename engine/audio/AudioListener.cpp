/*
 * Keeps one process-wide volume in a Resettable whose initialiser gives 1, the same value Reset()
 * writes, so both ways back agree.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/Resettable.h"

namespace km {
namespace {

float& Volume() {
    static Resettable<float> volume("km.audio.listener", ResetLayer::Systems, [] { return 1.0f; });
    return *volume;
}

}  // namespace

float AudioListener::GetVolume() {
    return Volume();
}
void AudioListener::SetVolume(float v) {
    Volume() = v < 0 ? 0 : (v > 1 ? 1 : v);
}
void AudioListener::Reset() {
    Volume() = 1.0f;
}

}  // namespace km
