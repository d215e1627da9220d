/*
 * Samples the frame rate between Start and End; the inited flag makes Update and End do nothing
 * outside a sampling.
 */
#include "tools/SmallTools/ShootFps.h"

#include <cmath>

#include "engine/core/Resettable.h"
#include "engine/time/Time.h"

ShootFps& ShootFps::Instance() {
    static km::Resettable<ShootFps> instance("tools.shootFps", km::ResetLayer::Game);
    return *instance;
}

void ShootFps::Start() {
    inited = true;
    allFps.clear();
    m_FpsAccumulator = 0;
    m_CurrentFps = 0;
    m_FpsNextPeriod = static_cast<float>(km::Time::RealTime()) + fpsMeasurePeriod;
}

void ShootFps::Update() {
    if (!inited) return;
    ++m_FpsAccumulator;
    if (km::Time::RealTime() > m_FpsNextPeriod) {
        // Frames in half a second, doubled, give frames per second: 30 frames become 60.
        m_CurrentFps = m_FpsAccumulator * 2;
        m_FpsAccumulator = 0;
        m_FpsNextPeriod += fpsMeasurePeriod;
    }
    // Adds one entry per frame, so a rate held for more frames weighs more in the average.
    allFps.push_back(m_CurrentFps);
}

int ShootFps::End() {
    if (!inited) return 0;
    inited = false;
    if (allFps.empty()) return 0;
    double sum = 0;
    for (int f : allFps)
        sum += f;
    return static_cast<int>(std::floor(sum / static_cast<double>(allFps.size()) + 0.5));
}
