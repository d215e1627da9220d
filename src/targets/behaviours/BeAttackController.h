#pragma once
// BeAttackController: the behaviour whose death shuts a monster target (controller type
// CSMonster) down: its blasting prompt is removed when it has one and the gold burst
// "Prefabs/Effect/GoldExplodEffect" plays at the behaviour's position. Other targets get nothing.
// `hit` answers 0, `death` 2 s in every case.
//
// When it first runs, the second splash sound plays when there are two or more and sound is on;
// the children of the inner root become the piece list, or useBreakEffect is set when it has none.
// OtherExplode(force) throws the pieces with the shared parts burst (the target's model as
// reference, the inner root's up as torque axis, base (0, 0, force)).

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "targets/behaviours/AnimationPlayer.h"
#include "targets/behaviours/PartsBurst.h"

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
};
