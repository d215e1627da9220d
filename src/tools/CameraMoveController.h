#pragma once
// CameraMoveController: the developer tools' camera mover. What the game uses of it is the depth
// factor that fits target positions to a level's field of view.

class CameraMoveController {
public:
    // 9.326154 / (20 * tan(destFov / 2)), the field of view in degrees; 1 for a field of view of
    // 0. About 1.0 at 50 degrees, so a level made for 50 degrees keeps its depths.
    static float GetAspectFromFov(float destFov);
};
