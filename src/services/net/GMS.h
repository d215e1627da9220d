#pragma once
// GMS: the game-service client. Dormant in this game: Init only marks it initialised.

#include "frame/core/Singleton.h"

class GMS : public Singleton<GMS> {
public:
    void Init() { initialized_ = true; }
    bool IsInitialized() const { return initialized_; }

private:
    friend class Singleton<GMS>;
    GMS() = default;
    bool initialized_ = false;
};
