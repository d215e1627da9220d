#pragma once
// ImageEffect: a full-screen effect of a camera (blur, tilt blur, colour grading...), headless:
// the component's enabled flag says whether it is applied and `strength` how strongly. The effect
// kind is a name (e.g. "TiltShiftBlur"), so one component type serves every effect.

#include <string>

#include "engine/scene/Component.h"

namespace km {

class ImageEffect : public Component {
public:
    std::string effect;
    float strength = 1.0f;
};

}  // namespace km
