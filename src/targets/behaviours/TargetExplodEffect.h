#pragma once
// TargetExplodEffect: the behaviour of the animated human figures among the targets, above all the
// protected figure. It runs the figure's animator (a base animation and one-shot reactions), flashes
// a shield over the body at a hit it survives, falls as a ragdoll when it dies (dropping the fruit
// mounted on it), may get up again, reacts to the bee hive's swarm and sets off fireworks.
//
// Animation set: SetTargetOverrideAnim(aoc, aType) keeps both; with an override controller, the
// figure's animator runs it, and its clips are scanned in order: the first clip that moves the figure
// ("Walk", "turn", "Right_shift", "Left_shift", "jump", "Front_somersault", "Carry", "Prone_dive",
// "Forklift") ends the scan and switches the reactions off (canMergeAnim false); "Forklift" also
// marks a fork-lift truck. The animator is the ragdoll's (else the first in the figure's tree, its
// own object first), found on first use.
//
// hit(sr, data, life), life being what is left: with life > 0 the shield flash is asked for and
// BreakEffect (life 1) or HitEffect (more) plays at the hit point, EffectZoffset lower in z; with
// no life and no hit record, 0. Then, when reactions may play, the "missTarget" reaction and
// HitSound. 10.
// death(sr, data): without a hit record 0. Else DeathSound, DeadEffect, RootRigibody's constraints
// released; the ragdoll starts on the body part of the hit collider (its RagdollBodyPart; else the
// first bone's) pushed by hitNormal x 100; a figure without bones logs one line and does not fall.
// Then the mounted fruit drops (CancelTargetJoint) and the figure is dead. 10.
//
// Shield, every frame while asked for (hitHumanField): attach (each mesh of UnderShield gets its own
// copy of MaterialShield appended, so the shield is each mesh's own last entry whatever its count;
// the alpha starts at 0), fade in at SpeedOnOff a second up to the material's alpha, hold
// ShieldShowTime seconds, fade out, detach (every mesh gets its old list back). A hit during the
// cycle lets it go on from where it is. While attached the texture offsets of "_MainTex" (x, y) and
// "_NormalMap" (z, w) scroll at SpeedOffset a second.
//
// Base animation, every frame with an animator and a set: by animType (Once, Loop, PingPong) while
// idle; a reaction clip that has ended cross-fades back to "baseAction" over AnimMergeDuration, and
// the figure is idle again once that time is over.
//
// Cheering (CongratulateAction "congratulate", CongratulateClapAction "low", CongratulateHighAction
// "high"): only when CanPlayCurAni allows it (a reaction never interrupts one of the same or a higher
// rank: high above congratulate above low), reactions may play, and the figure is neither dead nor
// attacked by the bee hive; one of HappySounds plays. 0.
//
// Pause: PauseAnimation(factor) writes "mSpeed" = originAnimSpeed x factor and answers false, so the
// target pauses its own clips too; IsAnimPause is "mSpeed" == 0.
//
// Ragdoll events (registered at the first run): hit stops the animator's root motion, last event
// restores it; at the get-up's start, when IsReborn and the ragdoll is full, the head's distances to
// the body points choose "GetUpUp", "GetUpDown", "GetUpLeft" or "GetUpRight" (each only when strictly
// nearest, in that order, so ties fall to the later ones).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Template.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "targets/behaviours/AnimationPlayer.h"

// How the figure's base animation runs.
enum class ObstacleAnimType : int32_t { Once = 0, Loop = 1, PingPong = 2 };
// What the figure is doing.
enum class ObstacleAnimState : int32_t { none = 0, idle = 1, miss = 2, congraute = 3, low = 4, high = 5 };

class TargetExplodEffect : public AnimationPlayer {
public:
    static constexpr std::string_view HIGH_ACTION = "highAction";
    static constexpr std::string_view LOW_ACTION = "lowAction";
    static constexpr std::string_view CONGRATULATE_ACTION = "congratulateAction";
    static constexpr std::string_view MISSING_ACTION = "missAction";

    std::vector<km::Handle<km::AudioSource>> SplashSounds;
    km::TemplateRef HitEffect;
    km::TemplateRef BreakEffect;
    km::TemplateRef DeadEffect;
    float DefaultExplosionForce = 300.0f;
    km::Handle<km::Rigidbody> RootRigibody;
    bool hasExploded = false;
    std::vector<km::Handle<km::GameObject>> UnderShield;
    km::MaterialRef MaterialShield;
    float SpeedOnOff = 0.01f;
    glm::vec4 SpeedOffset{0.0f};
    float EffectZoffset = 0.5f;
    float ShieldShowTime = 0.3f;
    km::Handle<km::Ragdoll> RagdollMgr;
    glm::vec4 shieldColor{0.0f};
    bool hitHumanField = false;
    // The meshes holding the shield, each with its old material list.
    std::vector<km::Handle<km::Renderer>> mesh;
    std::vector<std::vector<km::MaterialRef>> meshMaterials;
    float shieldA = 0.0f;
    bool activ = false;
    glm::vec4 offset{0.0f};
    bool shieldColorUp = true;
    float showDeltaTime = 0.0f;
    std::vector<km::Handle<km::GameObject>> TargetMountGroup;
    km::OverrideRef overrideControl;
    km::Handle<km::Animator> anim;
    ObstacleAnimType animType = ObstacleAnimType::Once;
    bool animInverse = false;
    bool IsReborn = false;
    km::Handle<km::GameObject> OrientTransform;
    km::Handle<km::GameObject> bodyUp, bodyDown, bodyLeft, bodyRight, head, feet;
    km::Handle<km::GameObject> BeePos;
    ObstacleAnimState state = ObstacleAnimState::idle;
    bool canMergeAnim = true;
    float originAnimSpeed = 1.0f;
    std::vector<km::Handle<km::AudioSource>> HappySounds;
    km::Handle<km::AudioSource> HitSound;
    km::Handle<km::AudioSource> DeathSound;
    bool IsForkTruck = false;
    bool IsDead = false;
    bool IsAttackedByBee = false;
    float AnimMergeDuration = 0.3f;
    float AnimMergeDeltaTime = 0.0f;
    bool IsAnimMerge = false;
    std::string preTriger;
    km::Handle<km::GameObject> goKaleidoscope;
    km::Handle<km::GameObject> handheldObjPoint;
    km::TemplateRef fireworksEffect;

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetTargetOverrideAnim(km::OverrideRef aoc, int32_t aType);
    // `anim`, looked up the first time; null when the figure has no animator.
    km::Animator* GetAnimator();

    bool StopAnimation() override { return false; }
    bool PauseAnimation() override;
    bool PauseAnimation(float factor) override;
    bool IsAnimPause() override;
    float hit(ShootResult* sr, ShootData* data, int life) override;
    float death(ShootResult* sr, ShootData* data) override;
    float MissAction() override { return 0.0f; }
    float CongratulateAction() override;
    float CongratulateClapAction() override;
    float CongratulateHighAction() override;
    void BeeAction();
    void PlayFireworksEffects();
    void OnChangeIdleState(bool isEnterIdle);
    bool CanPlayCurAni(std::string_view stateName);
    static float angle_360(const glm::vec3& from, const glm::vec3& to);
    void CancelTargetJoint();
    void PlayHitEffect(const km::TemplateRef& effect, const glm::vec3& position);
    // The get-up state the head's place chooses (empty without the body points).
    std::string ChooseGetUp() const;

    void UpdateShield();
    void UpdateAnim();

private:
    float Cheer(std::string_view stateName, ObstacleAnimState next, std::string_view trigger);
    void SetTrigger(std::string_view trigger);
    void WriteShield();
    void AttachShield();
    void DetachShield();
    void OnRagdollGetUp();
};
