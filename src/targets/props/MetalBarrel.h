#pragma once
// MetalBarrel: a barrel that burns and bursts into chunks.
//   Start: with AutoDestroy it bursts (Crushing, a delayed call by name) AutoDestTime seconds
//     later; FireFX is hidden; its own audio source, when present, gets a pitch in [1.0, 1.3].
//   A contact with an object tagged "BarrelChunk" (a flying piece of another barrel), while
//     FireFX is not active: FireFX is shown and it bursts BurningTime seconds later. Further
//     chunks while it burns schedule nothing more.
//   A pointer press on its collider with BreakByClick set: FireFX is shown, it bursts BurningTime
//     seconds later (a second burst beside any already scheduled) and BreakByClick is cleared.
//   Crushing: FireFX is hidden, its renderer and collider are switched off and its rigid body made
//     kinematic; every chunk is shown and gets the relative force (0, 0, -ExplosionForce), then
//     the relative torques (0, 0, -ChunksRotation) x u1 and (-ChunksRotation, 0, 0) x u2, u1 and
//     u2 uniform in [-5, 5] per chunk; with DestroyAfterTime its object is destroyed `time`
//     seconds later.
//   Every physics step once its renderer is off: the light on ExpLight drops by 0.3 while above 0.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class MetalBarrel : public km::Component {
public:
    static constexpr const char* kChunkTag = "BarrelChunk";

    std::vector<km::Handle<km::GameObject>> Chunks;
    float BurningTime = 3.0f;
    int Health = 100;  // nothing reads it
    float ExplosionForce = 200.0f;
    float ChunksRotation = 20.0f;
    bool BreakByClick = true;
    bool DestroyAfterTime = true;
    float time = 5.0f;
    km::Handle<km::GameObject> ExpLight;
    km::Handle<km::GameObject> FireFX;
    bool AutoDestroy = true;
    float AutoDestTime = 2.0f;

    void Start() override;
    void FixedUpdate() override;
    void OnContactEnter(const km::ContactInfo& info) override;
    void OnPointerDown(const km::PointerEvent& event) override;

    void Crushing();

private:
    void Ignite();
};
