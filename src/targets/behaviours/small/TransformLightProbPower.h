#pragma once
// TransformLightProbPower: makes the light-probe intensity ("_LightProbeInt") of the shared material
// of its object's mesh renderer pulse, so every object using that material pulses with it. Each frame
// the clock grows by the frame time; in the first `blinkTime` of each second `t` grows by the frame
// time, in the rest it shrinks; `t` stays in [0, 1] and the value is from + (to - from) x t (with the
// defaults: 0.4 up to 0.55 and back within each second). Nothing without a mesh renderer's material.

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

class TransformLightProbPower : public km::Component {
public:
    static constexpr const char* kProperty = "_LightProbeInt";

    km::MaterialRef mMat;
    float blinkTime = 0.5f;
    float from = 0.4f;
    float to = 0.7f;
    float mLastUpdateTime = 0.0f;
    float t = 0.0f;

    void Awake() override;
    void Update() override;
};
