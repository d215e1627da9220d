/*
 * Holds one screen size for the whole program, changed through SetSize and put back to its
 * defaults by Reset.
 */
#include "engine/camera/Display.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceRegistry.h"

namespace km {

DisplaySettings& Display::Settings() {
    static DisplaySettings settings;
    // A static initialiser runs once, so the first call to Settings, from whichever method,
    // registers the reset exactly once.
    static const bool registered = [] {
        ServiceRegistry::RegisterReset("km.display", [] { Display::Reset(); });
        return true;
    }();
    (void)registered;
    return settings;
}

bool Display::SetSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Errorf("display size {}x{} is not a screen size", width, height);
        return false;
    }
    Settings().width = width;
    Settings().height = height;
    return true;
}

void Display::Reset() {
    Settings() = DisplaySettings{};
}

}  // namespace km
