#pragma once
// Display: the size of the (headless) screen in pixels, as a setting. Nothing is read from the
// machine; the runner or a test sets it. Cameras and screen-space canvases read it every time
// they convert a point, so a change takes effect at once. Main thread only.
// Registered with the ServiceRegistry ("km.display"): a reset restores the default.

namespace km {

struct DisplaySettings {
    int width = 1280;
    int height = 720;
};

class Display {
public:
    static DisplaySettings& Settings();
    static int Width() { return Settings().width; }
    static int Height() { return Settings().height; }
    // Sizes below 1 pixel are one log line and change nothing.
    static bool SetSize(int width, int height);
    static void Reset();
};

}  // namespace km
