#pragma once
// Screen facts as settings: a headless run has no display, so the size (pixels), the safe area
// (the part not covered by notches or rounded corners; the whole screen by default) and the
// pixel density are plain values the runner or a test may change. Main thread only.

#include <glm/glm.hpp>

namespace km {

struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

struct ScreenSettings {
    int width = 1080;
    int height = 1920;
    ScreenRect safeArea{0, 0, 1080, 1920};
    float dpi = 440.0f;
};

class Screen {
public:
    static ScreenSettings& Settings();
    static int Width() { return Settings().width; }
    static int Height() { return Settings().height; }
    static glm::vec2 Size() { return {static_cast<float>(Width()), static_cast<float>(Height())}; }
    static const ScreenRect& SafeArea() { return Settings().safeArea; }
    static float Dpi() { return Settings().dpi; }
    // Sets the size (both > 0, else one log line) and makes the safe area the whole screen.
    static bool SetResolution(int width, int height);
    static void SetSafeArea(const ScreenRect& area) { Settings().safeArea = area; }
    static void Reset();
};

}  // namespace km
