#pragma once
// A device vibration service: OnVibrate makes the device vibrate for msTime milliseconds.

#include <cstdint>

class IVibrator {
public:
    virtual ~IVibrator() = default;
    virtual void OnVibrate(int64_t msTime) = 0;
};
