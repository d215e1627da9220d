/*
 * Turns an arrow model by a fixed random step each frame, chosen once in Awake. The step counts
 * frames rather than seconds, so the spin speeds up with the frame rate.
 */
#include "shooting/projectile/ArrowFlyEffectshizibiao.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

void ArrowFlyEffectshizibiao::Awake() {
    km::Random& rnd = km::Random::Global();
    const int a = rnd.Range(10, 50);
    // A draw of 30 becomes 30 or -30; zero cannot occur.
    change = rnd.Value() > 0.5f ? static_cast<float>(a) : -static_cast<float>(a);
}

void ArrowFlyEffectshizibiao::Update() {
    km::GameObject* model = arrowModel.Get();
    if (!model) return;
    km::Transform& t = model->GetTransform();
    glm::vec3 e = km::math::EulerAngles(t.GetLocalRotation());
    e.z += change;
    t.SetLocalRotation(km::math::Euler(e));
}

KM_COMPONENT(ArrowFlyEffectshizibiao, "ArrowFlyEffectshizibiao",
             km::Field("arrowModel", &ArrowFlyEffectshizibiao::arrowModel),
             km::Field("change", &ArrowFlyEffectshizibiao::change));
