/*
 * Asks the device for 60 frames per second and, in FPSCtrl, counts Update calls over periods of
 * real time to get the rate that Label shows. Start sets the first due time, which Update then
 * compares with the clock.
 */
#include "frame/util/FrameRate.h"

#include "engine/content/ComponentRegistry.h"

#include "engine/platform/Device.h"
#include "engine/time/Time.h"
#include "frame/res/DetectHardware.h"

void FullTurbo::Start() {
    km::Device::SetTargetFrameRate(60);
}

namespace tarvo {

void FPSCtrl::Awake() {
    km::Device::SetTargetFrameRate(60);
}

void FPSCtrl::Start() {
    m_FpsNextPeriod = km::Time::RealTime() + fpsMeasurePeriod;
}

void FPSCtrl::Update() {
    ++m_FpsAccumulator;
    // "Passed" the due time: later by more than the clock's comparison tolerance.
    if (km::Time::RealTime() - m_FpsNextPeriod > km::Time::kDueTolerance) {
        // 31 frames in 0.5 seconds give 62.
        m_CurrentFps = static_cast<int>(m_FpsAccumulator / fpsMeasurePeriod);
        m_FpsAccumulator = 0;
        // Stepping from the old due time, not from now, keeps a late frame from shifting the later
        // periods.
        m_FpsNextPeriod += fpsMeasurePeriod;
    }
}

std::string FPSCtrl::Label(End_Device tier) const {
    return "fps:" + std::to_string(m_CurrentFps) + " t:" + std::to_string(targetRate) +
           " A:" + std::string(End_DeviceName(tier));
}

}  // namespace tarvo

KM_COMPONENT(FullTurbo, "FullTurbo");
KM_COMPONENT(tarvo::FPSCtrl, "FPSCtrl", km::Field("targetRate", &tarvo::FPSCtrl::targetRate));
