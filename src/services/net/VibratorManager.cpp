/*
 * Gives callers the Android vibrator singleton through the IVibrator interface.
 */
#include "services/net/VibratorManager.h"

#include "services/net/VibratorAndroid.h"

IVibrator* VibratorManager::obtain() {
    return VibratorAndroid::Instance();
}
