#pragma once
// WoodBreakEffectController: the wood-splinter effect "Prefabs/Effect/WoodBreakEffect". Its pieces
// are the direct children of its object when it is created. WoodBreakEffect(force, pos, scale)
// makes the effect with no parent (nothing more when the loader cannot: the loader logs), moves
// it to `pos`, scales it uniformly and bursts it; Explode(force) throws the pieces with the shared
// parts burst (the effect object as reference and torque axis, base (0, 0, force)) and destroys
// the effect 2 s later.

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "targets/behaviours/burst/PartsBurst.h"

class WoodBreakEffectController : public km::Component {
public:
    std::vector<km::Transform*> pieces;
    corvane::BurstDraw draw;

    void Awake() override;
    void Explode(float force);
    static void WoodBreakEffect(float defaultForce, const glm::vec3& pos, float woodScale);
};
