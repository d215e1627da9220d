#include "services/ads/AdPerception.h"

#include "engine/prefs/Preferences.h"

bool AdPerception::isOverNoAdLevel() {
    return km::Preferences::Instance().GetInt(kCurrMaxLevelKey, 0) > 0;
}
