/*
 * Moves a blend value up and down each frame and writes the result to a material property. Awake
 * fetches the material; Update does nothing without it.
 */
#include "targets/behaviours/small/TransformLightProbPower.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void TransformLightProbPower::Awake() {
    if (const km::MeshRenderer* r = GetGameObject()->GetComponent<km::MeshRenderer>())
        mMat = r->GetSharedMaterial();
}

void TransformLightProbPower::Update() {
    if (!mMat) return;
    const float dt = static_cast<float>(km::Time::DeltaTime());
    mLastUpdateTime += dt;
    t += std::fmod(mLastUpdateTime, 1.0f) < blinkTime ? dt : -dt;
    // The clamp also absorbs uneven halves: with blinkTime 0.7, t gains 0.7 and loses 0.3 each
    // second, so it soon swings between 0.7 and 1.
    t = std::clamp(t, 0.0f, 1.0f);
    mMat->SetFloat(kProperty, from + (to - from) * t);
}

KM_COMPONENT(TransformLightProbPower, "TransformLightProbPower",
             km::Field("blinkTime", &TransformLightProbPower::blinkTime),
             km::Field("from", &TransformLightProbPower::from),
             km::Field("to", &TransformLightProbPower::to));
