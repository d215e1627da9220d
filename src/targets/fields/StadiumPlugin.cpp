/*
 * Turns the wind into a push on the stadium's flag cloths and registers the plugin with its two
 * flag lists.
 */
#include "targets/fields/StadiumPlugin.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(StadiumPlugin, "StadiumPlugin", km::Field("Horizontal_Flag", &StadiumPlugin::Horizontal_Flag),
             km::Field("Vertial_Flag", &StadiumPlugin::Vertial_Flag));

float StadiumPlugin::FlagForce(float v) {
    // Slope and base describe the line through (0.1, 1.5) and (2, 10), so the clamp only acts
    // outside that range.
    constexpr float kSlope = 85.0f / 19.0f;
    constexpr float kBase = 20.0f / 19.0f;
    if (v < 0.0f) return -FlagForce(-v);
    return std::clamp(v * kSlope + kBase, 1.5f, 10.0f);
}

void StadiumPlugin::windTakeEffect(const glm::vec3& wind) {
    const glm::vec3 force(FlagForce(wind.x), FlagForce(wind.y), 0.0f);
    for (const auto* flags : {&Horizontal_Flag, &Vertial_Flag})
        for (const km::Handle<km::Cloth>& flag : *flags)
            if (km::Cloth* cloth = flag.Get()) cloth->externalAcceleration = force;
}
