#pragma once
// AudioListener: the "ears" of the scene (headless: state only). The component marks the object
// that listens; the process-wide volume is a plain setting read by whoever mixes (nothing does in
// a headless run). Registered with the ServiceRegistry ("km.audio.listener"): a reset sets the
// volume back to 1.

#include "engine/scene/Component.h"

namespace km {

class AudioListener : public Component {
public:
    static float GetVolume();
    static void SetVolume(float v);  // clamped to [0, 1]
    static void Reset();
};

}  // namespace km
