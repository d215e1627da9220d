/*
 * Keeps the screen settings in one shared object, created on first use and reached through
 * Settings().
 */
#include "engine/input/Screen.h"

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"

namespace km {

ScreenSettings& Screen::Settings() {
    static Resettable<ScreenSettings> settings("km.input.screen", ResetLayer::Systems);
    return *settings;
}

// A refused size changes nothing; an accepted one overwrites a custom safe area, so set that
// afterwards.
bool Screen::SetResolution(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Errorf("Screen: resolution must be positive (got {}x{})", width, height);
        return false;
    }
    auto& s = Settings();
    s.width = width;
    s.height = height;
    s.safeArea = ScreenRect{0, 0, static_cast<float>(width), static_cast<float>(height)};
    return true;
}

void Screen::Reset() {
    Settings() = ScreenSettings{};
}

}  // namespace km
