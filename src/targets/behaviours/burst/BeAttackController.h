#pragma once
// BeAttackController: the behaviour whose death shuts a monster target (controller type
// CSMonster) down: in order its life bar dies, its path walker stops, its skill controller
// clears, its blasting prompt is removed (each when the target has one) and the gold burst
// "Prefabs/Effect/GoldExplodEffect" plays at the behaviour's position. Other targets get nothing.
// `hit` answers 0, `death` 2 s in every case.
//
// When it first runs, the second splash sound plays when there are two or more and sound is on;
// the children of the inner root become the piece list, or useBreakEffect is set when it has none.
// OtherExplode(force) throws the pieces with the shared parts burst (the target's model as
// reference, the inner root's up as torque axis, base (0, 0, force)).
//
// The other operations have no caller in the game; they are kept for the templates and monsters
// that may call them:
// - Explode: one random splash sound (sound on), the outer root hidden, then either the wood
//   splinters at the target's model centre (useBreakEffect) or the inner root shown and
//   OtherExplode(defaultExplosionForce).
// - DisplayTarget(boomID): for boomID > 0 and a target with a path walker, a drop bomb of that row
//   spawned at the walker's life-bar anchor.
// - DisplayUnTarget(name, pos): "Prefabs/Targets/<name>" made at world point `pos` (none without a
//   target or with an empty name, or when the template is missing).
// - GetUICanvas: the canvas of the match's view when it is the practice view, else none.
// - DestroyChildShield(round): kills every living monster bullet of the round that is a defence
//   bullet and whose parent is this target (no bullet is a defence bullet, so none dies).
// - PlayDeathEffect(delay): deathFx's particle systems play after `delay` s of game time, and
//   deathFx is destroyed after the longest of their durations.
// - CheckBoomInHand answers false; TreatmentMyself does nothing.

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "targets/behaviours/AnimationPlayer.h"
#include "targets/behaviours/burst/PartsBurst.h"

namespace km {
class Canvas;
}

class BeAttackController : public AnimationPlayer {
public:
    std::string woodBreakSound = "enemy_explosion_01";
    km::Handle<km::GameObject> partsOuterRoot;
    km::Handle<km::GameObject> partsInnerRoot;
    std::vector<km::Handle<km::AudioSource>> splashSounds;
    float defaultExplosionForce = 300.0f;
    km::Handle<km::GameObject> deathFx;
    bool hasBeenBoomKilled = false;
    bool useBreakEffect = false;
    std::vector<km::Transform*> pieces;
    float woodScale = 1.0f;
    corvane::BurstDraw draw;

    void Start() override;
    float hit(ShootResult*, ShootData*, int) override { return 0.0f; }
    float death(ShootResult* sr, ShootData* data) override;
    void OtherExplode(float force);

    void Explode();
    void DisplayTarget(int boomID);
    km::GameObject* DisplayUnTarget(std::string_view name, const glm::vec3& pos);
    km::Canvas* GetUICanvas() const;
    void DestroyChildShield(int round);
    bool CheckBoomInHand(ShootData*, int, bool) const { return false; }
    void TreatmentMyself(int) {}
    void PlayDeathEffect(float delay);
};
