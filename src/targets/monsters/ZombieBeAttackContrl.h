#pragma once
// ZombieBeAttackContrl: the behaviour that makes a zombie groan and shuts it down when it dies.
//
// Groans: every frame `timer` grows by the frame time; when it reaches `timeLimit` it is reset
// and, for a living target with groan clips, a random clip of `mAudioClips` goes into
// `zombieYell` and plays (sound effects on, not already playing). `timer` starts at a random
// value in [0, timeLimit + 3] (km::Random::Global), so the first groan comes after timeLimit
// minus that value (at once when negative).
//
// `hit` answers 0 s; `death` lasts 0.8 s. For a monster target (controller type CSMonster) the
// death first closes its life bar, path walker, skills and blast tip (each when present) and
// plays the gold burst at the zombie's position; other targets get nothing.
//
// The remaining operations have no caller in the game:
// - StaticAtkCount / SetAttackCount / AttackedDropDown: the hit collider's ColliderInfo names the
//   body part, whose count rises; an arm or leg at or above its limit (1, or 4 for a ZombieBoss)
//   drops: the limb sound plays, the collider's body turns non-kinematic with a push of
//   (0, 0, 1000) and the limb hides 1 s later.
// - MonsterDeadByType: the kill is counted, a head kill is reported to the practice view, the
//   damage text shown (unless killed by a blast), the death animation played and "CHECK_MATCHEND"
//   broadcast.
// - DestroyChildShield kills the round's defence bullets of this zombie (none are).
// - Explode / OtherExplode: a splash sound; the recorded inner parts thrown apart.
// - PlayDeathEffect, StopSoundOnDie, CloseColliderOnDie, GetUICanvas, CheckBoomInHand (false),
//   TreatmentMyself (nothing).

#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/FieldTraits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "targets/behaviours/AnimationPlayer.h"
#include "targets/behaviours/burst/PartsBurst.h"

namespace km {
class Canvas;
class Collider;
class Transform;
}  // namespace km

class ZombieBeAttackContrl : public AnimationPlayer {
public:
    // The body part a zombie's collider stands for (ColliderInfo).
    enum class ColliderTag : int {
        Head = 0,
        ArmLeft = 1,
        ArmRight = 2,
        Chest = 3,
        LegLeft = 4,
        LegRight = 5,
        Max = 6,
    };

    std::string woodBreakSound = "enemy_explosion_01";
    km::Handle<km::GameObject> partsOuterRoot;
    km::Handle<km::GameObject> partsInnerRoot;
    std::vector<km::Handle<km::AudioSource>> splashSounds;
    km::Handle<km::AudioSource> explodeSound;
    km::Handle<km::AudioSource> attackedSound;
    std::vector<km::AudioClipRef> mAudioClips;
    km::Handle<km::AudioSource> zombieYell;
    float defaultExplosionForce = 300.0f;
    km::Handle<km::GameObject> deathFx;
    bool hasBeenBoomKilled = false;
    bool useBreakEffect = false;
    std::map<km::Transform*, glm::vec3> mOrigPositions;
    std::map<km::Transform*, glm::quat> mOrigRotations;
    float woodScale = 1.0f;
    std::map<ColliderTag, int> beAttackedCount;
    float timer = 0.0f;
    float timeLimit = 5.0f;
    // The random source of the parts burst (empty: the game's).
    corvane::BurstDraw draw;

    int legAttackLimit() const;
    int armAttackLimit() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    float hit(ShootResult*, ShootData*, int) override { return 0.0f; }
    float death(ShootResult* sr, ShootData* data) override;

    void StaticAtkCount(ShootResult* sr);
    void SetAttackCount(ColliderTag colliderTag, km::Collider* collider);
    void AttackedDropDown(km::Transform* trans);
    void MonsterDeadByType(ShootResult* sr, ShootData* data);
    void DestroyChildShield(int round);
    void Explode();
    void OtherExplode(float force);
    void PlayDeathEffect(float delayTime);
    void StopSoundOnDie();
    void CloseColliderOnDie();
    km::Canvas* GetUICanvas() const;
    bool CheckBoomInHand(ShootData*, int, bool) const { return false; }
    void TreatmentMyself(int) {}
    // Plays the source when sound effects are on, it has a clip and it is not already playing.
    static void PlaySound(km::AudioSource* mAudio);

private:
    void Groan();
};

KM_ENUM_NAMES(ZombieBeAttackContrl::ColliderTag, {"Head", ZombieBeAttackContrl::ColliderTag::Head},
              {"ArmLeft", ZombieBeAttackContrl::ColliderTag::ArmLeft},
              {"ArmRight", ZombieBeAttackContrl::ColliderTag::ArmRight},
              {"Chest", ZombieBeAttackContrl::ColliderTag::Chest},
              {"LegLeft", ZombieBeAttackContrl::ColliderTag::LegLeft},
              {"LegRight", ZombieBeAttackContrl::ColliderTag::LegRight},
              {"Max", ZombieBeAttackContrl::ColliderTag::Max});
