#pragma once
// TargetManager: the registry of the targets of one match, grouped by round, and the load that
// fills it from the tables. It owns its TargetObject records, which point at each other and at
// their manager by plain pointer for as long as the manager lives; a record taken out of the
// registry (RemoveTree) stays alive with the manager, so links to it do not dangle.
//
// The load (`load`) takes the level's TargetGroup rows and spawns each as a tree: the target,
// the children its row names (under their anchors, depth first) and the successors of its
// DieRule chain, all in the round the level's round text gives the target (round 0 when none
// does). The distance-mark signs go to round -1, which no round shows. After the spawn the
// targets get their shadows, the signs of distances the level does not count turn grey, each
// immediate successor is linked to its predecessor and parked at (0, -50, -50), the
// show-one-at-random targets of every round are shuffled, and the miss object goes behind the
// farthest target. Targets spawned later (children, soldiers, bullets) are appended.
//
// Load faults: a successor chain that comes back to a row already in it stops there with one
// error line; a DieRule other than 0, 1, 2 and 4 ends the chain like 0, with one warning; a
// distance piece of the mark text that is not an integer is skipped with one error line.
//
// Depth: Max_Target_Z starts at 200 for a time level, at 0 for a level without a round text
// and at 220 otherwise (0 without a match), and only rises: a root tree adds the depth of the
// target root, a child its anchor's depth plus its row's own depth. Min_Target_Z is the nearest
// depth of a real target, 0 while there is none.
//
// One manager is current at a time. It is held by shared pointer, so whoever kept the manager
// of an earlier match still reads a live (if stale) registry. The shooting view makes one per
// match (`Instance(mediator)`); the shooter and the rest of the match read the current one
// (`Instance()`). Tests and the shooting test range use one with no match, filled by hand
// (`Instance(nullptr)`, `AddTarget`). The current one is reset with the game's state. Main
// thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "data/TableDefines.h"
#include "data/progress/PlayerParameter.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Handle.h"
#include "frame/res/CachedManager.h"

class IBaseField;
class MissCollider;
class RandomGenerator;
class ShootMediator;
class TargetObject;

namespace km {
class Transform;
}

class AutoRotation;

class TargetManager : public CachedManager {
public:
    using TargetList = std::vector<TargetObject*>;

    explicit TargetManager(ShootMediator* mediator = nullptr);
    ~TargetManager() override;
    TargetManager(const TargetManager&) = delete;
    TargetManager& operator=(const TargetManager&) = delete;

    // The current manager; one without a match is made when there is none.
    static std::shared_ptr<TargetManager> Instance();
    // A new manager for `mediator`'s match (none: a manager without a match, to fill by hand),
    // now the current one.
    static std::shared_ptr<TargetManager> Instance(ShootMediator* mediator);

    // ---- fields ----
    // Every target of the match, in load order; later spawns are appended.
    TargetList targets;
    // The targets of each round; round -1 holds the distance marks.
    std::map<int32_t, TargetList> roundTargets;
    // Per round, its show-one-at-random targets; there is a list (maybe empty) for every round of
    // roundTargets.
    std::map<int32_t, TargetList> roundRandomTargets;
    // Position of the random-one target shown last; shared by every round.
    int32_t mCurRandomIdx = 0;
    // Emptied by ClearAll; nothing else uses it.
    std::unordered_map<TargetObject*, int32_t> dicCurrTargrts;
    // The match that owns the manager; none for a manager made without a match.
    ShootMediator* mediator = nullptr;
    // The field's plugin, kept for the shadows of targets spawned after the load; the field object
    // outlives the match.
    IBaseField* mFieldEnv = nullptr;
    // Nothing makes it; ClearAll empties it when it is there.
    std::optional<std::map<std::string, int32_t>> crownTargetsDic;
    // The miss object, taken by the load.
    km::Handle<MissCollider> missColl;

    float Max_Target_Z() const { return maxTargetZ_; }
    void Max_Target_Z(float z) { maxTargetZ_ = z; }
    float Min_Target_Z() const { return minTargetZ_; }
    void Min_Target_Z(float z) { minTargetZ_ = z; }
    // Max_Target_Z + 20: the follow camera's farthest depth.
    float Max_Tractor_Z() const { return maxTargetZ_ + 20.0f; }

    // ---- the load ----
    // Builds the level's targets from the TargetGroup rows of group `roundFactGroupID` (the field
    // row's RoundFactorGroupID, which is also the Level row of the round text), the field row's
    // mark text and the field plugin. Only target practice spawns anything; the miss object is
    // placed for it even when no target loads.
    void load(int32_t roundFactGroupID, std::string_view markable, IBaseField* field_env, GameType gameType);
    // Spawns the row as one target with its children into `round` (under the target root when
    // `parentTrans` is none) and registers it; none when the row cannot be spawned.
    TargetObject* LoadTree(TargetObject* father, const corvane::TargetDataDefine& Root,
                           km::Transform* parentTrans, int32_t round, std::string_view markable);
    // LoadTree, then the row's successor chain in the same round and place.
    void smartLoadTree(TargetObject* father, const corvane::TargetDataDefine& targetCfg,
                       km::Transform* parent, int32_t round, std::string_view markable);
    // The signs of the distances 30, 50, 70, … up to the largest distance of the mark text, the
    // sign at +d then the one at -d where the table has them, in round -1.
    void LoadMarkTargets(std::string_view markable);
    // The TargetGroup rows, in table order, of the group the text names: one integer, or a
    // ","-list of which the pre-drawn value at `index` picks one. None for an empty text or a
    // piece that is not an integer.
    std::optional<std::vector<corvane::TargetGroupDefine>> GetTargetIDs(std::string_view strGroupId,
                                                                        RandomGenerator& random_gen,
                                                                        int32_t index) const;
    // The level is one whose key target can drop its key: its id modulo 10 is 1, 4 or 7.
    bool CheckLevelKey() const;
    // The anchor of child `i` of `curTarget`'s row: the target's node named by the i-th entry of
    // the row's cNode, else the target root.
    km::Transform* parentTransNode(const corvane::TargetDataDefine& curTarget, TargetObject* to,
                                   int32_t i) const;
    // Shadows and grey marks of every target, and the successor links.
    void postProcessIfLoadFinished(std::string_view markable, IBaseField* field_env);
    // Shuffles every round's random-one list and starts the shared index at 0.
    void sortRandomTargets();
    // The shadow plane of the current level; 0 without a match, its player or the row.
    float GetGroundHeight() const;
    // The shadow and grey-mark treatment of a target spawned after the load.
    void PostProcessTargetReborn(TargetObject* specTo, std::string_view markable);
    // Takes the target out of `targets` and out of the round's lists; nothing when it is not in
    // `targets`. The record itself lives on with the manager.
    void RemoveTree(int32_t round, TargetObject* to);

    // Registers a record made by hand as a target of `round` (0 or more; other rounds refuse it
    // with one error line and null), raising the depth range by its world depth. The manager owns
    // it from now on; its mTargetMgr becomes this.
    TargetObject* AddTarget(int32_t round, std::unique_ptr<TargetObject> target);

    // ---- showing and round state ----
    // Activates the round's targets in order, then takes out the dead DieRule-4 ones that have
    // just spawned their replacement; then moves the shared random index on and lets every
    // random-one target of the round but the one there wait.
    void showRoundTarget(int32_t round);
    // Round 0 only: activates its first Woman target.
    void ActiveCoadjutress(int32_t round);
    // The round is cleared: none of its real targets without a controller, or with one of type
    // None or CSMonster, is living or a dead DieRule-4 target waiting to be replaced.
    bool checkRoundTarget(int32_t round) const;
    // False while the round has a living real target of controller type None whose behaviour is
    // a physics-play enemy.
    bool CheckRoundEnemy(int32_t round) const;
    // False while the round has a living monster (CSMonster of type Enemy, Boss, Zombie or
    // ZombieBoss) or monster bullet.
    bool CheckAllMonsterAndBullets(int32_t round) const;
    // Moves the living targets of every earlier round behind the round's own; the earlier rounds
    // keep only their dead. A round without an entry is logged and nothing changes.
    void ResetRoundTargets(int32_t round);
    // Every living target of the round that still has its object is destroyed at once, left in
    // the registry.
    void KillPhysicPlayTargetByRound(int32_t round);

    // ---- colliders for the shooter ----
    // open: switches the score zones of the round's targets on. Switching off is not done: `false`
    // changes nothing, so the zones stay on for the rest of the round.
    void roundCollision(int32_t round, bool open);
    // Switches the score zones of the round's targets that let projectiles through.
    void roundInteractiveCollision(int32_t round, bool open);
    // The round has a target that lets projectiles through (TargetObject::IsStopArrowMoving false).
    bool isInteractive(int32_t round) const;

    // ---- clips and timers of a round's living targets, in list order ----
    void StopRoundAnim(int32_t round);
    void PauseRoundAnim(int32_t round);
    void ChangeRoundAnimSpeed(int32_t round, float ratio);
    void SetDestroyDelay(int32_t round);
    // pauseFactor 0 pauses, 1 resumes; either way the real targets' countdowns are switched off
    // (the HUD's markers switch theirs back on), and a Woman's behaviour takes the factor.
    void OnPauseOrStart(int32_t round, float pauseFactor);
    void PlayFlashAni();

    // ---- finders ----
    // The first target of the round one of whose score zones is the collider.
    TargetObject* foundTarget(int32_t round, const km::Collider* col) const;
    // The first target of the round whose ID is `id`.
    TargetObject* FindObject(int32_t round, int32_t id) const;
    // The registry's own list of the round (callers that change it change the registry), or a
    // fresh empty list for a round without an entry.
    TargetList& GetRoundTargets(int32_t round);
    TargetList& GetAllTargets() { return targets; }
    // New lists of the round's targets: living real ones; those with a prompt; obstacles
    // (controller type neither None nor CSMonster).
    TargetList foundRealTarget(int32_t round) const;
    // The living real targets into `out` (cleared first), which keeps its capacity: no allocation
    // once it has grown to the round's size (the aim assist's search).
    void foundRealTarget(int32_t round, TargetList& out) const;
    TargetList FoundPromptTarget(int32_t round) const;
    TargetList FoundObstacleTarget(int32_t round) const;
    // The monsters (CSMonster of type Enemy, Boss, Zombie or ZombieBoss) of rounds 0 to maxRound,
    // round by round; the bosses among them.
    TargetList FoundCurRoomEnemys(int32_t maxRound) const;
    TargetList FoundCurRoomBoss(int32_t maxRound) const;
    int32_t GetRemainEnemys(int32_t round) const;
    int32_t GetRemainBoss(int32_t round) const;
    TargetList GetRemainEnemyList(int32_t round) const;

    // ---- dropped pick-ups ----
    // The pick-ups waiting to be collected; nothing in the game adds one.
    std::vector<km::Handle<AutoRotation>> dropItems;
    void AddDropItem(AutoRotation* item);
    // PickUp on every listed item still there, then the list is empty.
    void PickUpItem();
    // Removes the first entry of that item.
    void RemoveDropItem(const AutoRotation* item);
    void PrintRoundTargets() const {}

    // ---- clean-up ----
    // Every monster and monster bullet's object is hidden and destroyed.
    void DestroyAllMonster();
    // Destroys the scene object "RoomBuildList" when there is one.
    void DestroyAllBuild();
    // Monsters destroyed, every target cleared (TargetObject::ClearAll), `targets` and `roundTargets`
    // emptied, the room's build list destroyed. The match flow never calls it.
    void ClearAll();

private:
    // The target root of the match's shooting view; none without one.
    km::Transform* TargetRoot() const;
    const TargetList* Round(int32_t round) const;
    // Registers a spawned record in `round` and raises the depth range by `depth`.
    TargetObject* Register(int32_t round, std::unique_ptr<TargetObject> target, float depth);
    // The shadow and grey-mark treatment of one target.
    void ApplyLooks(TargetObject& to, std::string_view markable, IBaseField* field_env,
                    float groundHeight) const;

    std::vector<std::unique_ptr<TargetObject>> owned_;
    float maxTargetZ_ = 0.0f;
    float minTargetZ_ = 0.0f;
};
