#pragma once
// A vibrator that does nothing. VibratorManager never hands it out.

#include "services/net/IVibrator.h"

class VibratorDefault : public IVibrator {
public:
    void OnVibrate(int64_t) override {}
};
