/*
 * Runs a two-state cycle: the fruit turns about its axis until Explode bursts it, then a delayed
 * call to Reset makes it whole and lets it turn again. The state field gates both Update and
 * Explode, so a second delayed call can't be queued by Explode while one burst is pending.
 */
#include "tools/Demos/DemoFruit.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/DelayedCalls.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "targets/behaviours/burst/ExplodingFruit.h"

void DemoFruit::Awake() {
    km::Random& random = km::Random::Global();
    rotationAxis = random.OnUnitSphere();
    kRotationSpeed = random.Range(8.0f, 12.0f) * 25.0f;
    explodingFruit = GetGameObject()->GetComponent<::ExplodingFruit>();
}

void DemoFruit::Update() {
    if (state != State::ShowingFruit) return;
    km::Transform& t = GetTransform();
    const float degrees = static_cast<float>(km::Time::DeltaTime()) * kRotationSpeed;
    // Multiplying on the right turns about the object's own axis; 250 degrees a second over 0.02 s
    // adds 5 degrees.
    t.SetLocalRotation(t.GetLocalRotation() * glm::angleAxis(glm::radians(degrees), rotationAxis));
}

void DemoFruit::Explode(std::optional<glm::vec3> forceVector) {
    if (state != State::ShowingFruit) return;
    if (explodingFruit) explodingFruit->Explode(forceVector);
    state = State::ExplodingFruit;
    // The call goes by name, so this text must match the op registered below.
    km::DelayedCalls::Invoke(*this, "Reset", kResetDelay);
}

void DemoFruit::Reset() {
    if (explodingFruit) explodingFruit->Reset();
    state = State::ShowingFruit;
}

KM_COMPONENT(DemoFruit, "DemoFruit", km::Op("Reset", &DemoFruit::Reset));
