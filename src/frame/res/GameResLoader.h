#pragma once
// GameResLoader: request and set-up counters of game resource loads (nothing updates them yet).

#include <cstdint>

#include "frame/core/Singleton.h"

class GameResLoader : public Singleton<GameResLoader> {
public:
    int32_t CurReqCount = 0;
    int32_t CurInitCount = 0;
};
