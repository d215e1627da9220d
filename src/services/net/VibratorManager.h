#pragma once
// Hands out the device's vibrator: the VibratorAndroid component singleton, made on first use.

#include "services/net/IVibrator.h"

class VibratorManager {
public:
    static IVibrator* obtain();
};
