#pragma once
// GunShellController: an ejected cartridge case, the component on the shell template.
//
// SpawnFromWeapon places a shell at the ejection point with a random rotation and throws it
// (Configure): the pooled form takes the shell from the object pool and, disorderly, pushes it
// by (f, 0, z) in world axes, f in [0.75, 1.25] x shelloutForce and z in [-5, 35]; otherwise
// (and always for the unpooled form, a new instance) along the ejection point's forward times f;
// either divided by 45. A throw resets the body's node to the shell's local origin, turns gravity
// on, caps the spin at a random [26, 38], sets both velocities to (0, 2.5, 0), clears the
// constraints, applies the impulse on top of that velocity (an impulse acts at once, so it comes
// last) and adds a random relative torque; the shell goes back to
// the pool 0.5 s later (game time), and "casing_45mm" plays 0.2 s after the throw when sound is
// on and no casing sound plays at the throw. Nothing without a template; a shell without a body
// is placed but neither thrown nor returned. Draws come from the engine's random source in that
// order. Main thread only.

#include "engine/content/Template.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class GunShellController : public km::Component {
public:
    // Base strength of the ejection.
    static constexpr float shelloutForce = 25.0f;
    // The divisor of the ejection force.
    static constexpr float kForceDivisor = 45.0f;
    // How long a thrown shell stays out of the pool, and the casing sound's delay.
    static constexpr float kReturnDelay = 0.5f;
    static constexpr float kSoundDelay = 0.2f;
    static constexpr const char* kCasingSound = "casing_45mm";

    km::Handle<km::Rigidbody> shellRigi;
    // The body's node, taken when the shell is created.
    km::Handle<km::GameObject> shellTrans;

    // The pooled ejection (the arm controller's, always disorderly). Returns the shell's object.
    static km::GameObject* SpawnFromWeapon(km::GameObject* shellOuter, const km::TemplateRef& shellObj,
                                           bool isDisorderly);
    // The unpooled ejection: a new instance, thrown along the ejection point's forward.
    static km::GameObject* SpawnFromWeapon(km::GameObject* shellOuter, const km::TemplateRef& shellObj);

    void Configure(const glm::vec3& outForce);
    void AddTorque(float value);
    void RemoveShell();
    void ReturnObjToPool();

    void Awake() override;
};
