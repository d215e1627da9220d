#pragma once
// Frame-rate components: `FullTurbo` asks for 60 frames per second when it first runs, and
// `tarvo::FPSCtrl` (a debug overlay) asks for 60 when created and measures the frame rate over
// half-second periods of real time.

#include <string>

#include "engine/scene/Component.h"
#include "frame/res/DetectHardware.h"

class FullTurbo : public km::Component {
public:
    void Start() override;
};

namespace tarvo {

class FPSCtrl : public km::Component {
public:
    static constexpr double fpsMeasurePeriod = 0.5;

    int targetRate = 0;  // set on the object; shown only

    void Awake() override;
    void Start() override;
    void Update() override;

    int CurrentFps() const { return m_CurrentFps; }
    // The overlay text: "fps:<current> t:<targetRate> A:<tier name>" with the device's tier
    // (Core.hardware's performance), drawn in red at (100, 100), 280 x 120, in every
    // interface-drawing pass.
    std::string Label(End_Device tier) const;

private:
    int m_FpsAccumulator = 0;
    double m_FpsNextPeriod = 0;
    int m_CurrentFps = 0;
};

}  // namespace tarvo
