#pragma once
// BreakFruit: a fruit that bursts into physical pieces when it is hit or killed (`hit` and `death` run
// the burst and answer 0).
//
// - Start: `parts` (the pieces) hidden.
// - Run, the burst, once (nothing when `breakable` is set): `parts` shown, detached to the scene root
//   and kept in `breakable`, given the fruit's local scale; its audio source, when it has one, pitched
//   to 0.84..1.28. Every direct child of it gets a rigid body and a mesh collider (of its renderer's
//   mesh) when it has none, the explosion force 200 from the fruit's position (radius 3, upward
//   modifier 0.05); a mesh collider is made convex; each child is destroyed after 5..30 s.
// Main thread only.

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "targets/behaviours/AnimationPlayer.h"
#include "targets/behaviours/burst/PartsBurst.h"

class BreakFruit : public AnimationPlayer {
public:
    static constexpr float kForce = 200.0f;
    static constexpr float kRadius = 3.0f;
    static constexpr float kUpwards = 0.05f;
    static constexpr float kMinLife = 5.0f;
    static constexpr float kMaxLife = 30.0f;

    km::Handle<km::GameObject> parts;
    km::Handle<km::GameObject> breakable;
    // The random source of the pitch and the pieces' lives (empty: the game's).
    corvane::BurstDraw draw;

    void Start() override;
    float hit(ShootResult*, ShootData*, int) override {
        Run();
        return 0.0f;
    }
    float death(ShootResult*, ShootData*) override {
        Run();
        return 0.0f;
    }
    void Run();
};

// ShootFruit: every frame while the primary pointer button is held, the burst of the BreakFruit on its
// own object.
class ShootFruit : public km::Component {
public:
    void Update() override;
};
