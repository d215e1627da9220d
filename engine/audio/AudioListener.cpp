#include "engine/audio/AudioListener.h"

#include "engine/core/ServiceRegistry.h"

namespace km {
namespace {

float& Volume() {
    static float* v = [] {
        ServiceRegistry::RegisterReset("km.audio.listener", km::ResetLayer::Systems,
                                       [] { AudioListener::Reset(); });
        return new float(1.0f);
    }();
    return *v;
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
