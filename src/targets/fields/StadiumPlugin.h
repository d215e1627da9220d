#pragma once
// StadiumPlugin: the stadium's plugin, whose flags wave in the wind. Wind (x, y, z) gives every
// horizontal flag, then every vertical one, the external acceleration (f(x), f(y), 0), where
// f(v) = clamp(v × 85/19 + 20/19, 1.5, 10) for v ≥ 0 and f(v) = −f(−v) below 0: a calm still
// stirs a flag (1.5), a strong wind (2 and above) gives 10. The stadium keeps the base light.

#include <vector>

#include "engine/physics/Cloth.h"
#include "engine/scene/Handle.h"
#include "targets/fields/BaseField.h"

class StadiumPlugin : public BaseField {
public:
    std::vector<km::Handle<km::Cloth>> Horizontal_Flag;
    std::vector<km::Handle<km::Cloth>> Vertial_Flag;

    void windTakeEffect(const glm::vec3& wind) override;
    // The acceleration one wind component gives a flag.
    static float FlagForce(float v);
};
