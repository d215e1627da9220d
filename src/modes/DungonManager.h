#pragma once
// DungonManager: the dungeon expedition's state. So far only whether it is active.

#include "frame/core/Singleton.h"

class DungonManager : public Singleton<DungonManager> {
public:
    static DungonManager& GetInstance() { return Instance(); }
    // True while the dungeon expedition is active.
    bool IsDungon = false;

private:
    friend class Singleton<DungonManager>;
    DungonManager() = default;
};
