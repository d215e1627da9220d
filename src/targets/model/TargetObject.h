#pragma once
// TargetObject: everything that is shot at in a match. A plain record (not a component) tying one
// TargetData row to the object spawned from that row's template, keeping what the match needs of
// it: life and death, the row's flags, its behaviour, controller and clip players, its place in a
// target tree and a set of monster statistics (which nothing changes, so monsters see 0, empty or
// none).
//
// Ownership: the match's target registry owns its records; records point at each other (father,
// successor, predecessor) and at their registry by plain pointer for as long as the registry
// lives, and events pass a record by pointer. The record holds its object and components by handle
// and never destroys them: it only shows and hides its object. The behaviour and the renderer
// gather of its object point back at it; a record that goes away clears those pointers.
//
// A record is bound to an object that exists with InitInfo (the row, the object's components, the
// level's rigid-body entries), then InitData (its score zones: a controller's listed colliders,
// or, without a controller, every collider named by an integer N as zone N - 1). The row may be
// one built in code rather than read from the table; the record keeps its own copy.
//
// `ID` is the spawned object's instance id, 0 while there is none and from the moment it is
// destroyed; a hit names its target by it. Main thread only.
//
// The record's operations are defined by concern: the spawn from a row in targets/spawn/
// (GetTarget, findAnimationClip, PlaceByRow, and the spawns from a living target), the activation for a
// round, the clip entry points, the score-zone switching and the kills without a hit in targets/activation/;
// the hits, damage, death and chain kills in targets/hits/. Its effect and sound pools are in
// targets/effects/. Timed calls and routines they start hold the record weakly. A control-clip speed of 0
// gives a countdown that never ends.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "data/TableDefines.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "frame/async/CoroutineScheduler.h"
#include "frame/startup/Global.h"
#include "shooting/record/EnvMaterials.h"
#include "shooting/record/ShootData.h"
#include "targets/effects/TargetAudioPool.h"
#include "targets/effects/TargetEventAnimClip.h"
#include "targets/effects/TargetFx.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetObjAniState.h"

class AnimationPlayer;
class ArrowObject;
class BeAttackController;
class BlastingPromptCtrl;
class BuffManager;
namespace corvane::UI {
class HpManager;
}
class EnemyController;
class FeituDropArmController;
class MonsterAnimController;
class RoleHaemalStrandCtrl;
class ShootMediator;
class SkillBulletController;
class SkillController;
class TargetData;
class TargetManager;
class TargetRendererGather;
class destruction;

class TargetObject {
public:
    TargetObject() = default;
    ~TargetObject();
    TargetObject(const TargetObject&) = delete;
    TargetObject& operator=(const TargetObject&) = delete;

    // ---- fields, in the record's order ----
    // Round of the shot that killed the target; 0 until it dies by a hit.
    int32_t mShootRound = 0;
    // The level's distance-mark text last handed to a spawn; shared by every target.
    static std::string& mMarkable();
    TargetManager* mTargetMgr = nullptr;
    km::Handle<AnimationPlayer> aniPlayer;
    corvane::TargetDataDefine m_targetData;
    km::Handle<TargetData> m_shape;
    // The spawned object (its transform is the target's).
    km::Handle<km::GameObject> m_objShape;
    // The parent the object had before its death detached it.
    km::Handle<km::GameObject> m_objShapeParent;
    // The child named "root": stuck arrows, the HUD marker and floating texts follow it.
    km::Handle<km::GameObject> m_transArrowRoot;
    bool hit = false;
    glm::vec3 hitOriginal{0.0f};
    int32_t MaxLife = 0;
    int32_t m_life = 0;
    Global::MonsterType mMonsterType = Global::MonsterType::Enemy;
    int32_t monsterPathType = 0;
    float passDoorTime = 0.0f;
    float MoveSpeed = 0.0f;
    std::string ShowSound;
    float BaseDamage = 0.0f;
    float BoomRadius = 0.0f;
    int32_t DropTargetID = 0;
    std::string DropUnTarget;
    std::string MoveEffect;
    std::string MoveSound;
    std::string MoveEffectAttach;
    std::vector<int32_t> Skills;
    std::string mDeadAction;
    // The row's Attrib is 0 (ExistAlways): hittable with no life left.
    bool m_isImmortal = false;
    // Base and current dodge chance in percent.
    float mDodge = 0.0f;
    float CurDodge = 0.0f;
    bool IsWait = true;
    // The row's hit clip ends with "_wait".
    bool bWaitWhenHited = false;
    bool IsDead = false;
    km::Handle<corvane::UI::HpManager> hpManger;
    km::Handle<SkillController> SkillCtrl;
    km::Handle<BuffManager> BuffMgr;
    km::Handle<MonsterAnimController> AnimCtrl;
    km::Handle<EnemyController> EnemyCtrl;
    // The parent target in a target tree; none for a root.
    TargetObject* FatherObj = nullptr;
    bool animFirstPlay = false;
    bool animPlayed = false;
    float m_aniStartDelay = 0.0f;
    float animSpeedRatio = 1.0f;
    float originalDestroyTime = 0.0f;
    // Plays the row's control clip.
    km::Handle<km::ClipPlayer> m_aniEventCtrl;
    // The delayed start of the control clip, while it is pending.
    km::TweenHandle m_ctrlDelayCall;
    // Holds the row's hit and death clips as "hit" and "death".
    km::Handle<km::ClipPlayer> m_aniHitDeath;
    // Score zones of a target without a controller: collider -> score index.
    std::unordered_map<km::Handle<km::Collider>, int32_t> m_dicScoreColliders;
    km::Handle<km::GameObject> transCenter;
    // The child named "modelCenter", origin of chain explosions.
    km::Handle<km::GameObject> ModelCenter;
    km::Handle<BlastingPromptCtrl> blastTipCtrl;
    float height = 0.0f;
    // The successor that replaces this target when it dies, and the target this one replaces.
    TargetObject* nextTarObj = nullptr;
    TargetObject* prevTarObj = nullptr;
    std::string ArrowAttchCfg;
    bool isRealTarget = false;
    bool IsBlockExplod = false;
    bool isDistanceMark = false;
    km::Handle<km::Animator> animator;
    km::Handle<corvane::TargetController> targetCtrl;
    km::Handle<RoleHaemalStrandCtrl> roleHaemalStrandCtrl;
    // Hit and death sounds, hit effects and event clips; made empty with the record, and nothing
    // in play loads them.
    TargetAudioPool audioPool;
    TargetFx fxPool;
    TargetEventAnimClip animPool;
    // Length in seconds of every clip loaded for targets, by clip name; shared by every target.
    static std::unordered_map<std::string, float>& _animDurations();
    bool isDelayInactiving = false;

    // ---- accessors ----
    int32_t Life() const { return m_life; }
    void Life(int32_t life) { m_life = life; }
    Global::MonsterType monsterType() const { return mMonsterType; }
    ShootMediator* mediator() const;
    int32_t ID() const;
    TargetRendererGather* customerRenderer() const;
    // Not dead, and life above 0 or immortal.
    bool IsActivated() const { return !IsDead && (m_life > 0 || m_isImmortal); }
    // The object's tag; empty without an object.
    std::string Tag() const;
    float radius() const { return 1.8f; }
    // The row's Material when it names an EnvMaterials value, else None.
    EnvMaterials material() const;
    int32_t viewAttribute() const { return m_targetData.Attrib; }
    bool hasNextObjCreateImmediately() const {
        return (m_targetData.DieRule == 1 || m_targetData.DieRule == 2) && m_targetData.ReID > 0;
    }
    bool hasNextObj() const { return m_targetData.DieRule != 0 && m_targetData.ReID > 0; }
    // The distance-limit class of the row's flags: 3 with both bits 16 and 32, else 2 with bit 32,
    // else 1 with bit 16, else 0.
    TrackDis_Status distanceLimist() const;
    bool hasDistanceLimit() const { return distanceLimist() != TrackDis_Status::None; }
    // The projectile stops in the target: the row's flags are exactly one defined TargetAttribs
    // value and it is not IsPenetrative. Any combination of flags (an undefined value) lets the
    // projectile through.
    bool IsStopArrowMoving() const;

    // ---- binding to an object ----
    // Keeps the row and the object; takes the object's TargetData (whose targetDataID becomes the
    // row's ID), TargetController and RoleHaemalStrandCtrl (each may be absent); life and MaxLife
    // from the row, immortal when its Attrib is 0, a distance mark when its resource name holds
    // "cmsdistancesign" in any case; alive, not started. The level's rigid-body entries that the
    // row's ID releases become TargetData's openRigiBody / moveRigiBody. A TargetRendererGather on
    // the object points back at this record. `round` is not used.
    void InitInfo(const corvane::TargetDataDefine& targetCfg, km::GameObject* go, TargetManager* targetMgr,
                  int32_t round, const std::vector<std::string>& openRigiBodys,
                  const std::vector<std::string>& moveRigiBodys);
    // Score zones of a target without a controller: unless it is a distance mark, every collider on
    // the object and its active descendants whose object name is an integer N is switched off and
    // becomes zone N - 1. A real target when a descendant is named "score"; blocks spreading
    // explosions when one is named "blockExplod". `mediator` is not used.
    void InitData(ShootMediator* mediator);
    // Score zones of a target with a controller: a monster or monster bullet is real; otherwise,
    // unless it is a distance mark, every listed collider is switched off and a list with an entry
    // makes a real target. The controller's OnAutoDestory becomes the match's handler (nothing
    // without a match, and nothing once the match is gone).
    void InitData();

    // ---- operations ----
    TargetManager* GetTargetMgr() const { return mTargetMgr; }
    void IncreaseDodge() { CurDodge = 40.0f; }
    void ResetDodge() { CurDodge = mDodge; }
    void AddDodge(float val) { CurDodge += val; }
    // Clamped to [0, 70].
    void ReduceDodge(float val);
    void AddBaseDamage(float val) { BaseDamage += val; }
    void ReduceBaseDamage(float val) { BaseDamage -= val; }
    // Then the path walker takes the new speed.
    void AddMoveSpeed(float val);
    void ReduceMoveSpeed(float val);
    // Clamped to [0, MaxLife].
    void AddLife(int32_t val);

    // The behaviour as that class, or none.
    FeituDropArmController* GetFeituDrop() const;
    bool IsWoman() const;
    destruction* GetHiddenDestruction() const;
    BeAttackController* GetBeAttackCtrl() const;
    SkillBulletController* GetSkillBulletController() const;

    // False for an empty text; else whether `markable` contains the row's resource name with
    // "cmsdistancesign@" removed: a plain substring test, so a text listing 130 also matches the
    // sign for 30.
    bool theSpecDistance(std::string_view markable) const;

    // World position when `world`, else local. Nothing without an object.
    void SetPos(float x, float y, float z, bool world);
    void SetPos(const glm::vec3& pos, bool world);
    // Local Euler angles in degrees.
    void SetRotation(const glm::vec3& rotate);
    void SetScale(const glm::vec3& scale);
    glm::vec3 getWorldPos() const;
    // The first object of the target's tree with that exact name (depth first, the object itself
    // first); the centre when the name is empty, "none" or not found.
    km::Transform* FindNode(std::string_view child_name) const;
    // m_transArrowRoot = the node of that name; none when the name is empty, "none" or not found.
    void FindArrowRoot(std::string_view root_name);
    // The zone index of a collider without a controller; -1 when none or not listed.
    int32_t getScoreIndex(const km::Collider* collider) const;
    void PlayFlashAni() {}

    // ---- spawn from a TargetData row ----
    // The target of `targetCfg`: the row's template (TargetResource) instantiated under
    // `parent`, bound to the record (InitInfo, InitData), its clips loaded, placed, turned and
    // scaled by the row, a distance sign moved to the side the level's distance-mark text
    // `markable` gives, and an animator when "Animators/<ID>" is a controller. The object is left
    // hidden, a distance sign shown. `go` receives the object. A resource name that names no
    // template logs one line with the path and gives none (`go` none): the caller skips the row.
    // The level row comes from `mediator`'s player (none without a match: field of view 0, no
    // rigid-body entries). `round` is not used.
    static std::unique_ptr<TargetObject> GetTarget(TargetObject* father, int32_t round,
                                                   ShootMediator* mediator,
                                                   const corvane::TargetDataDefine& targetCfg,
                                                   km::Transform* parent, std::string_view markable,
                                                   TargetManager* targetMgr, km::GameObject*& go);
    // The clip player of `anim_node` (added, not playing by itself, when the node has none)
    // holding the clip "Prefabs/AnimationClips/<anim_name>" under `anim_aliasName` (the clip's own
    // name when empty); the clip's length goes to _animDurations under `anim_name`. For a row
    // whose Attrib is exactly AutoPlay and no alias, the clip becomes the player's default and
    // plays whenever the object is shown. No node: none; an empty or "none" name or a missing
    // clip: the player unchanged. `targetMgr` is not used.
    km::ClipPlayer* findAnimationClip(km::GameObject* anim_node, std::string_view anim_name,
                                      TargetManager* targetMgr, std::string_view anim_aliasName);
    // Puts the object at the row's local position (TargetPos with its depth times the depth
    // factor of the level's field of view `fov`; the origin unless it has exactly three entries)
    // and turns it to the row's Euler angles (none unless TargetRot has exactly three entries).
    void PlaceByRow(int32_t fov);

    // ---- spawns from a living target ----
    // Each spawns the TargetData row `targetID` through the registry (registered in its round,
    // with its children), then gives it the registry's shadow and grey-mark treatment. None
    // without a registry or the row; the three that return a target refuse (none) while this
    // target is dead. "The current round" is the match player's round (0 without a match).
    // A child of this target's father under `parentTrans` (the target root when none) in this
    // target's round; its object is shown, not activated.
    TargetObject* CreateChild(int32_t targetID, km::Transform* parentTrans);
    // A soldier with this target as father, under the target root in the current round;
    // activated.
    TargetObject* CreateBossSoldier(int32_t targetID);
    // A target without father under the target root in the current round, activated, at local
    // position `pos`.
    TargetObject* CreateDropBoom(int32_t targetID, const glm::vec3& pos);
    // A bullet without father under the target root in the current round, at the world position
    // of this target's node `targetAttach`; its object hidden.
    TargetObject* CreateAttackBullet(int32_t targetID, std::string_view targetAttach);
    // A bullet with this target as father under its node `targetAttach` in the current round;
    // activated.
    TargetObject* CreateDefenceBullet(int32_t targetID, std::string_view targetAttach);

    // ---- activation, clips and score zones ----
    // Shows or hides the target for its round by the row's flags, lets a dead DieRule-2 target
    // hand over to its successor and a dead DieRule-4 target spawn its row's ReID as a child
    // under its former parent (m_objShapeParent), starts or resumes the control clip and arms
    // the controller's countdown when the controller asks for it.
    void Activate();
    // Plays a reaction; its length in seconds (the behaviour's answer when there is one).
    float PlayAnimation(TargetObjAniState anim, ShootResult* sr, ShootData* data, int32_t life);
    void StopAnimation();
    void PauseAnimation();
    void ChangeAnimationSpeed(float ratio);
    // pauseFacto 0 pauses the control clip and a pending delayed start; any other value runs them.
    void SetAniPauseOrStart(float pauseFacto);
    void ChangeDestoryDelay();
    void PauseDelayTarget(bool isPause);
    void Wait();
    // The end of the start delay: the control clip starts.
    void DelayPlayEventAnim();
    void AniEventCtrlPlay(std::string_view ctrlAniName);
    // The control clip's state name: the row's CtrlAniFileName, or the player's default clip when
    // that is empty or "none", cut to its last part at "@" and "#"; empty without a control
    // player.
    std::string getCtrlAnimName() const;
    // Length in seconds of the control clip; 0 without one.
    float GetAniLenth() const;
    // Switches the score zones. Nothing for a dead target, nor to switch on one with no life
    // left that is not immortal; a Woman or CSMonster controller's zones are never switched off.
    void ActivateCollider(bool enable);
    bool FindCollider(const km::Collider* collider) const;
    // Life 0, dead, hidden. `removeRef`: the registry also takes it out of its lists (of the
    // round of the shot that killed it, mShootRound).
    void DestroyTarget(bool removeRef);
    // Life 0, dead, both clip players stopped; hidden `delay` seconds of game time later (at once
    // for 0 or less; nothing then when the object is gone).
    void DestroyTargetDelay(float delay);
    void Reborn();
    // The routine that hides a dead target after its death clip of `t` seconds (`go` is not
    // used): it marks the target as hiding for good, detaches the object from a parent other
    // than "TargetGroup" (remembered in m_objShapeParent), stops the control clip, waits, then
    // hides the object (a monster bullet is destroyed as a target).
    Fiber delayInactive(float t, km::GameObject* go);

    // ---- hits (targets/hits/) ----
    // One hit of a shot or chain; `seqence` is its place there (0 for the first) and delays its
    // score sound by 0.12 s a step. Nothing for a target that is not activated. Otherwise:
    // "TARGET_BE_HIT" (target, hit); the hit's sounds and effects; then a target that takes no
    // life (controller type neither CSMonster nor CSMonsterBullet, no IsPenetrative or
    // DeadNextRound flag, behaviour neither an exploding fruit nor a character) only plays its
    // hit reaction. One that does loses life (HandleDamage; a flying monster loses none); while
    // it lives it plays its hit reaction with its life left. At no life left it is dead, killed
    // in the shot's round: "TARGET_DEAD" (target, hit), its death reaction, an oil drum's
    // explosion over its round (BoomAllTarget), then, for a target that CanDestroy (or an
    // exploding fruit) with a death reaction of some length, its hiding after that reaction;
    // an obstacle (CSObstacle) is alive again with life 1 before the call returns. The roll may
    // set the shot's isDodge, isCrit and hitDamage.
    void MultiOnCollider(ShootData& data, ShootResult& sr, int seqence);
    // CSMonster: nothing while its skill controller makes it invincible; a head hit (hitScore 1)
    // takes ceil(roll x 1.5), written to data.hitDamage, any other the roll. CSMonsterBullet: the
    // roll. Any other target: exactly 1, whatever the shot's damage.
    void HandleDamage(ShootData& data, const ShootResult& sr);
    // The damage roll: dodged (isDodge, 0, hitDamage kept) when a draw in [0, 100] is below
    // CurDodge - hitAccuracy clamped to [0, 100]; else hitDamage, doubled (isCrit) when a second
    // draw is below hitCrit, and written back to hitDamage. Draws come from UtilitySources.
    int32_t GetAttackDamage(ShootData& data);
    // Hidden when dead: a penetrable target that is not an obstacle (CSObstacle), or a monster or
    // monster bullet.
    bool CanDestroy() const;
    // The sounds and effects of an event at world point `pos`: every sound the audio pool holds
    // for it; for HitBase one random Hit sound; for Hit the HitBase sound of zone `scoreIdx`
    // (TargetAudioPool::getTargetEffect), `sequnce` x 0.12 s of game time later on the
    // main-thread queue when `sequnce` is not 0; for Hit and HitBase the fx pool's hit effect of
    // the zone (else zone 0), for any other event each of its effects, moved to `pos` and shown
    // (a DelayDisable on it enabled and played there). Sounds play as effects.
    void playEffect(TargetEffStatus status, const glm::vec3& pos, int32_t scoreIdx, int32_t sequnce);
    // A routine (nothing starts it in play): loads "Prefabs/Decal/<decalName>" asynchronously and
    // places an instance at `hitPos`, its forward along `hitNormal` with a random roll of whole
    // degrees in [0, 180).
    static km::Routine LoadingDecal(std::string decalName, glm::vec3 hitPos, glm::vec3 hitNormal);

    // ---- chain kills (targets/hits/) ----
    // A synthetic one-hit shot at this target, applied with MultiOnCollider(shot, hit, index):
    // from the controller's first listed collider (its point, score, tag's material and layer's
    // kind; the world origin and no collider when the list is empty), damage max(damage, 1),
    // accuracy 100, no crit; the score is 0 in an ActualCombat match. Nothing without a
    // controller.
    void Killed(int32_t index, int32_t round, int32_t damage);
    // Killed(n, round, damage) on every other living target with an object in the round's list
    // that lies closer than killRadius (strictly; any distance for 0 or less), n counting from 0.
    void KilledWithRadius(int32_t round, int32_t damage, float killRadius);
    // As KilledWithRadius, for the targets whose position lies inside the polygon (x-z plane).
    void KilledWithRectangle(int32_t round, int32_t damage, const std::vector<glm::vec3>& rectangleList);
    // The oil drum's explosion (`targetID` is not used): the round's real, living targets with a
    // model centre, and its spreading-explosion targets, each on a ray from this target's model
    // centre to theirs (1000 units, default ray test). A ray that hits nothing spares its target;
    // otherwise the target gets life 1 and a hit at the ray's point, with what the ray hit
    // (material, kind, collider), numbered only over the rays that hit. Nothing without a model
    // centre.
    void BoomAllTarget(int32_t targetID, int32_t round);
    // A spreading explosion from the round's last target of id `targetID` that the round's living,
    // not penetrable blockers (IsBlockExplod) shield: each blocker's shadow (CheckBlockTarget)
    // spares the first real living target owning each collider in it; every other real living
    // target gets life 1 and a hit of score 10 on a ray from the source that hits. Works on a
    // copy of the round's list: the registry keeps all its targets.
    void CheckSpreadTarget(int32_t targetID, int32_t round);
    // The colliders in `start`'s shadow seen from `origin` (model centre to model centre): a
    // capsule of radius 6 from `start`'s centre to where a ray onwards (1000 units) hits, swept on
    // along that direction; empty without both centres or when the ray hits nothing.
    static std::vector<km::Collider*> CheckBlockTarget(const TargetObject* origin, const TargetObject* start);
    // A falling physics target's behaviour opens its body and drops.
    void DropDownRigibody();
    // Empties the score-zone map and the sound and effect pools, stops both clip players and
    // forgets them and the arrow root.
    void ClearAll();

    // ---- stuck projectiles ----
    // Parents a stuck projectile into the target keeping its world pose: under the arrow root of
    // an exploding fruit behaviour that has one; else under `collider`'s transform when given,
    // else the arrow root, else the target's object; then the projectile and its active
    // descendants take the layer "Default".
    void AttachArrow(ArrowObject* arrowObj, km::Collider* collider);
    // A routine: shows `trans`'s object in the next frame, then switches it off and on every
    // 0.1 s of game time until 1.3 s have passed (ending shown).
    static km::Routine spark(km::Transform* trans);
    // On a real target: `spark` on the child "Spark" of the projectile's parent, as a routine of
    // the projectile (`hitScoreIndex` is not used).
    void sparkleOnCollision(ArrowObject* arrow, int hitScoreIndex);

private:
    // The expiry action of the controller's countdown.
    void OnDestroyDelayEnd();
    // The level row of the match's field; none without a match, its player or its row.
    static const corvane::LevelDefine* FieldLevel(const ShootMediator* mediator);

    // Timed calls and routines of the record hold it weakly through this, so one that comes due
    // after the record is gone does nothing.
    std::shared_ptr<char> alive_ = std::make_shared<char>('\0');
};

// A target reads as its row's ID in the `event` trace lines.
std::string TraceText(const TargetObject& target);
