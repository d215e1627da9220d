#pragma once
// CollectFruit: the scene's fruit collector, made on first use in a scene
// (corvane::Singleton<CollectFruit>::instance(), on a new unnamed object). While it exists it
// listens to "TARGET_DEAD" (the target and its hit; marked permanent, so scene loads keep the event) and
// counts the fruit targets that die against the running level's fruit goals; a level without fruit goals
// counts nothing. Its listener goes with its object, so scene loads never pile listeners up. So far no level
// has fruit goals: the fruit levels set them. Main thread only.

#include "engine/events/ListenerHandle.h"
#include "frame/core/CorvaneSingleton.h"

class ShootResult;
class TargetObject;

class CollectFruit : public corvane::Singleton<CollectFruit> {
public:
    // Fruit to collect in the running level (0: none).
    int fruitGoals = 0;
    // Fruit targets died so far.
    int collected = 0;

    void OnTargetDead(TargetObject* target, const ShootResult* hit);
    // The running level has fruit goals (false while no collector exists) / none is pending and
    // one is complete. No level has fruit goals yet, so both answer false in play.
    static bool IsCollectFruitChallenge();
    static bool IsAllComplete() { return false; }

    void Awake() override;
    void OnDestroy() override;

private:
    km::Subscription listener_;
};
