/*
 * Keeps one shared DeviceSettings record, built on first use, and checks a quality index against
 * the level names before storing it.
 */
#include "engine/platform/Device.h"

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"

namespace km {

DeviceSettings& Device::Settings() {
    static Resettable<DeviceSettings> settings("km.platform.device", ResetLayer::Core);
    return *settings;
}

bool Device::SetQualityLevel(int index) {
    auto& s = Settings();
    if (index < 0 || index >= static_cast<int>(s.qualityLevelNames.size())) {
        Log::Errorf("quality level {} is not one of the {} levels", index, s.qualityLevelNames.size());
        return false;
    }
    s.qualityLevel = index;
    return true;
}

void Device::Reset() {
    // Assigned in place, so references from Settings() see the defaults.
    Settings() = DeviceSettings{};
}

}  // namespace km
