/*
 * Maps how far the aim passes from a target to a tuning figure, by a straight line or a cubic
 * ease. A registry builds each curve when its type is first requested.
 */
#include "shooting/aim/AimParam.h"

#include "engine/core/Math.h"
#include "engine/core/Resettable.h"

float LinearAiming::getRadio(float minradio, float maxradio, float clamp, float radius,
                             float distance) const {
    const float q = distance / radius;
    if (q < 1.0f) return minradio;
    if (q > clamp) return maxradio;
    // Divisor guard: with clamp at 1, the line below would divide by about zero.
    if (km::math::Approximately(clamp, 1.0f)) return 1.0f;
    // With limits 1 and 3, clamp 5, radius 2 and distance 6, q is 3, k is 0.5 and the result is 2.
    const float k = (maxradio - minradio) / (clamp - 1.0f);
    return minradio + k * (q - 1.0f);
}

float InOutCubicAiming::getRadio(float minradio, float maxradio, float clamp, float radius,
                                 float distance) const {
    const float t = km::math::Clamp01(distance / (clamp * radius));
    const float u = 2.0f * t;
    const float span = maxradio - minradio;
    if (u < 1.0f) return span / 2.0f * u * u * u + minradio;
    const float v = u - 2.0f;
    return span / 2.0f * (v * v * v + 2.0f) + minradio;
}

std::map<AimParamType, std::unique_ptr<IAiming>>& AimParamMgr::instance() {
    static km::Resettable<std::map<AimParamType, std::unique_ptr<IAiming>>> registry("AimParamMgr.instance",
                                                                                     km::ResetLayer::Game);
    return *registry;
}

IAiming* AimParamMgr::getParam(AimParamType type) {
    auto& map = instance();
    auto it = map.find(type);
    if (it != map.end()) return it->second.get();
    std::unique_ptr<IAiming> made;
    if (type == AimParamType::InOutCubic)
        made = std::make_unique<InOutCubicAiming>();
    else
        made = std::make_unique<LinearAiming>();
    // Taken before the move empties made; the map owns the curve, so callers must not delete it.
    IAiming* out = made.get();
    map[type] = std::move(made);
    return out;
}
