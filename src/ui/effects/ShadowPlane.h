#pragma once
// ShadowPlane: a flat shadow ("UnPack/ShadowPlane") laid on the ground under its object.
// Initialize casts a ray straight down from the object's position + 100 up + 4 forward (world
// axes), up to 10000 units against the default ray-cast layers. Without a hit nothing happens.
// With one, the shadow is made once (later calls reuse it) and parented to the object, or to the
// object's clip player (Animation) among its children when it has one; it is placed 0.01 above
// the hit and named "ShadowPlane". After every frame's animation the shadow then sits at the
// followed object's x and z, at the hit's height + 0.02, unrotated. Nothing in the game calls
// Initialize; a scene object would. Main thread only.

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "frame/res/ResourcePaths.h"

class ShadowPlane : public km::Component {
public:
    static constexpr std::string_view kTemplate = ResourcePaths::ShadowPlane;

    km::PhysicsHit m_rayhit;
    km::Handle<km::GameObject> m_obShadow;
    km::Handle<km::GameObject> m_obTransform;

    void Initialize();
    void LateUpdate() override;

private:
    bool hit_ = false;
};
