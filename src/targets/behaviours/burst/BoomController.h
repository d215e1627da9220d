#pragma once
// BoomController: a blast target. Its death bursts it once (the shell "partsOuterRoot" hides; the
// inner root shows with one random splash sound while sound is on; its pieces, the inner root's
// children at creation, go through the shared parts burst with the target's model as reference,
// the inner root's up as torque axis, magnitude defaultExplosionForce and base (0, 0, that)), plays
// the blast effect under `effectAttach` and removes the target's blasting prompt when it has one.
// `hit` answers 0, `death` 2 s.
//
// The blast effect: effectAttach moves to the local position of the outer root's first child (when
// it has children); an instance of effectPrefab is made under it at the outer root's local
// position, scale one, no rotation; its particle systems play and it is destroyed after the
// longest of their durations.

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/content/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "targets/behaviours/AnimationPlayer.h"
#include "targets/behaviours/burst/PartsBurst.h"

class BoomController : public AnimationPlayer {
public:
    km::Handle<km::GameObject> partsOuterRoot;
    km::Handle<km::GameObject> partsInnerRoot;
    std::vector<km::Handle<km::AudioSource>> splashSounds;
    std::vector<km::Transform*> pieces;
    float defaultExplosionForce = 300.0f;
    bool mHasExploded = false;
    km::TemplateRef effectPrefab;
    km::Handle<km::GameObject> effectAttach;
    corvane::BurstDraw draw;

    void Awake() override;
    float hit(ShootResult*, ShootData*, int) override { return 0.0f; }
    float death(ShootResult* sr, ShootData* data) override;

    void Explode(std::optional<glm::vec3> forceVector);
    void PlayEffect();
};
