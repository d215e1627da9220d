#pragma once
// ArrowFxDelay: a trail effect of an arrow. It plays and stops as DelayDisable does (always placed
// in world space, whatever `local` says) and switches its optional trail renderer on with the play
// and off with the stop. PlayEff(parent) hangs it under a parent instead: the effect keeps its
// local pose and takes the parent's layer, its particle systems play and stop `delay` seconds of
// game time later.

#include <glm/glm.hpp>

#include "engine/render/TrailRenderer.h"
#include "engine/scene/Handle.h"
#include "frame/uifx/DelayDisable.h"

namespace km {
class Transform;
}

class ArrowFxDelay : public DelayDisable {
public:
    km::Handle<km::TrailRenderer> mRenderer;

    void PlayEff(const glm::vec3& pos, const ShootData* shootData, bool local) override;
    void StopEff() override;
    void PlayEff(km::Transform* parent);
};
