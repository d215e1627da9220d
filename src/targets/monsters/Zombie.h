#pragma once
// Zombie: the behaviour of a zombie model driven by a clip player (`ctrlAni`, named clips,
// cross-faded). On its first activation (`idle`) it takes one of the factory field's routes (a
// random one; placed on its node 0, looking at node 1), takes the row's scale, and starts walking
// after a random part of its walk clip and moving after the row's start delay. It walks node to
// node at 2 units per second, turning toward each node in 0.2 s, and at the end of its route (or
// with no route) attacks in an endless loop of random attack clips and sounds.
//
// A hit plays a hit sound, the sound named like the zombie's object, the hit clip and then the
// idle clip; the walk goes on. A death plays a death sound and the death clip. Stop and pause
// cancel every tween and delayed call bound to the zombie's object (pause also freezes the clips),
// but not the two delayed starts of the first activation: those are free delayed calls that hold
// the zombie by handle and do nothing once it is gone.
//
// The walk, hit and death clip names are class-wide: every zombie's creation draws them anew, so
// all zombies use the names drawn at the latest creation (reset with the game layer). Draws come
// from km::Random::Global. Without a clip player `idle`, `hit` and `death` answer 0 s and play
// nothing, but the zombie still walks.

#include <array>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "targets/behaviours/AnimationPlayer.h"

namespace km {
class ClipPlayer;
}
class FactoryPlugin;

class Zombie : public AnimationPlayer {
public:
    static constexpr std::array<const char*, 5> WalkAniNames = {"Walk_1", "Walk_2", "Walk_3", "Walk_4",
                                                                "Walk_5"};
    static constexpr std::array<const char*, 2> HitAniNames = {"Getting_shot_1", "Getting_shot_2"};
    static constexpr std::array<const char*, 2> DeathAniNames = {"Dead_1_Falling_front",
                                                                 "Dead_2_Falling_Back"};
    static constexpr std::array<const char*, 3> AttackAniNames = {"Attack_1", "Attack_2", "Attack_3"};
    static constexpr const char* IdleAniName = "idle_1";
    static const std::vector<std::string> WalkSounds;
    static const std::vector<std::string> AttackSounds;
    static const std::vector<std::string> HitSounds;
    static const std::vector<std::string> DeathSounds;

    // The current class-wide choices.
    static std::string& WalkAniName();
    static std::string& HitAniName();
    static std::string& DeathAniName();

    km::Handle<km::ClipPlayer> ctrlAni;
    bool isFirstMove = true;
    int routeNodeIdx = 0;

    void Awake() override;

    // The factory plugin of the loaded field, looked up once.
    FactoryPlugin* mField();
    // The route, chosen on first use (empty without plugin or routes).
    const std::vector<km::Handle<km::GameObject>>& route();

    bool StopAnimation() override;
    using AnimationPlayer::PauseAnimation;
    bool PauseAnimation() override;
    float idle() override;
    float reaction() override { return 0.0f; }
    float hit(ShootResult* sr, ShootData* data, int life) override;
    float death(ShootResult* sr, ShootData* data) override;

    void walk();
    void moveToPlayer();
    void moveComplete();
    void attack();
    void playRandomAttack();
    void playRandomAttackAni();
    void playIdleAni();
    void playWalkSoundLoop();
    void playRandomAttackSound();
    void playRandomHitSound();
    void playRandomDeathSound();
    void playRandomWalkSound();
    static void playRandomSound(const std::vector<std::string>& sounds, float vol);

private:
    km::Handle<FactoryPlugin> field_;
    bool fieldLooked_ = false;
    std::vector<km::Handle<km::GameObject>> route_;
    bool routeChosen_ = false;
};
