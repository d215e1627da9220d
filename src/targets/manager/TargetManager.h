#pragma once
// TargetManager: the registry of the targets of one match, by round. It owns its TargetObject
// records, which point at each other and at their manager by plain pointer for as long as the
// manager lives. So far what the shooting side asks of it: the current manager, the registry,
// the lookups by collider and id, the colliders switched for a shot, the round's animations
// paused for a rifle shot, and the depths the miss object and the follow camera use. Spawning a
// level's targets comes with the target load.
//
// One manager is current at a time (`Instance`); it is held by shared pointer, so whoever kept
// the manager of an earlier match still reads a live (if stale) registry. The current one is
// reset with the game's state. Main thread only.

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

class ShootMediator;
class TargetObject;

class TargetManager {
public:
    explicit TargetManager(ShootMediator* mediator = nullptr);
    ~TargetManager();
    TargetManager(const TargetManager&) = delete;
    TargetManager& operator=(const TargetManager&) = delete;

    // The current match's manager; one without a match is made when there is none.
    static std::shared_ptr<TargetManager> Instance();
    // A new manager for `mediator`'s match (none: a manager without a match), now the current one.
    static std::shared_ptr<TargetManager> Instance(ShootMediator* mediator);

    // The match that owns the manager; none for a manager made without a match.
    ShootMediator* mediator = nullptr;

    // ---- the registry ----
    // Registers the record as a target of `round` (0 or more; other rounds refuse it with one
    // error line and null). The manager owns it from now on; its mTargetMgr becomes this.
    TargetObject* AddTarget(int round, std::unique_ptr<TargetObject> target);
    // The round's targets in registration order; empty for a round without any.
    const std::vector<std::unique_ptr<TargetObject>>& RoundTargets(int round) const;
    int RoundCount() const { return static_cast<int>(rounds_.size()); }

    // The target of the round whose object is the collider's object or one of its ancestors.
    TargetObject* foundTarget(int round, const km::Collider* col) const;
    // The first target of the round whose ID is `id`.
    TargetObject* FindObject(int round, int id) const;
    // The round's real targets that are not dead, in registration order.
    std::vector<TargetObject*> foundRealTarget(int round) const;
    // The round has a target that lets projectiles through (TargetObject::IsStopArrowMoving
    // false), so the aim rays and the sweep agree on what is penetrable.
    bool isInteractive(int round) const;

    // open: every collider on the objects of the round's targets (and below them) is switched on.
    // Switching off is not done: `false` changes nothing.
    void roundCollision(int round, bool open);
    // Switches the colliders of the round's targets that let projectiles through on or off.
    void roundInteractiveCollision(int round, bool open);
    // Pauses the living targets of the round: a behaviour that handles its own pause does it,
    // otherwise the target's animator stops advancing (speed 0).
    void PauseRoundAnim(int round);

    // The largest world depth (z) of the registered targets; 0 without any.
    float Max_Target_Z() const;
    // Max_Target_Z + 20: the follow camera's farthest depth.
    float Max_Tractor_Z() const { return Max_Target_Z() + 20.0f; }
    // The nearest world depth of a real target; 0 without any.
    float Min_Target_Z() const;

private:
    std::vector<std::vector<std::unique_ptr<TargetObject>>> rounds_;
};
