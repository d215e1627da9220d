#pragma once
// Aiming curves: a figure between minradio and maxradio from how far (distance) the aim passes
// from a target of a given radius, behind one interface, and the registry that makes each curve
// once on request. Nothing in the game's flow asks for a curve yet; they are kept for tuning.
//
//   LinearAiming     minradio up to one radius, maxradio past `clamp` radii, a straight line
//                    between (1 when clamp is 1, which has no line)
//   InOutCubicAiming in-out cubic easing from minradio to maxradio over 0 to `clamp` radii
//
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>

enum class AimParamType : int32_t { Linear = 0, InOutCubic = 1 };

class IAiming {
public:
    virtual ~IAiming() = default;
    virtual float getRadio(float minradio, float maxradio, float clamp, float radius,
                           float distance) const = 0;
};

class LinearAiming : public IAiming {
public:
    float getRadio(float minradio, float maxradio, float clamp, float radius, float distance) const override;
};

class InOutCubicAiming : public IAiming {
public:
    float getRadio(float minradio, float maxradio, float clamp, float radius, float distance) const override;
};

class AimParamMgr {
public:
    // The registered curve of that type, made and registered on first request.
    static IAiming* getParam(AimParamType type);
    // The registry (empty at start; reset with the game's state).
    static std::map<AimParamType, std::unique_ptr<IAiming>>& instance();
};
