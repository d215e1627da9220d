#pragma once
// StaticObjectManager: the battle loader. So far the entry of every battle, which writes the
// trace line `battle load <level> <gameType> <isReplay>` (isReplay as True/False), and the kept
// field object. Main thread only.

#include <cstdint>

#include "data/progress/PlayerParameter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class StaticObjectManager {
public:
    // The loaded field object, or none.
    static km::Handle<km::GameObject>& goField();

    // The entry of every battle; returns at once.
    static void LoadBattleField(int32_t levelId, GameType gametype, bool isReplay);
    // Forgets the kept field object (the object itself is not destroyed).
    static void safeFree();
    // How many battle loads were requested in this process.
    static int LoadRequests();
};
