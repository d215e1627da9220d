#pragma once
// LevelBattleFieldLoader: loads the shoot-root screen and the distance signs of a field.
// Main thread only.

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"

namespace corvane {

class LevelBattleFieldLoader {
public:
    // The sign of distance d is "Prefabs/Targets/cmsdistancesign@<d>".
    static constexpr const char* kDistanceSign = "Prefabs/Targets/cmsdistancesign@";
    static constexpr int kFirstSign = 30;
    static constexpr int kSignStep = 20;
    static constexpr int kLastSign = 130;

    // An instance of "UnPack/ShootRoot"; null when there is no such template.
    static km::GameObject* LoadUI();
    // Loads "UnPack/ShootRoot" asynchronously and makes an instance when it arrives (not kept).
    static km::RoutineHandle LoadUIAsync();
    // One entry per sign at 30, 50, 70, ... up to min(130, km): an instance of the sign's
    // template, or an empty entry when there is none.
    static std::vector<km::Handle<km::GameObject>> LoadDistanceSigns(int km);
};

}  // namespace corvane
