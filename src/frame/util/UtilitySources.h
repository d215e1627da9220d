#pragma once
// Where the shared helpers take "now" and their random draws from. Both are settable so tests
// can script them and so the game can hand them the engine's wall clock and its seeded random
// source; a reset (ServiceRegistry) puts the defaults back.
//
// Defaults: the engine's wall clock (km::Time::Wall(), UTC seconds) and the game's random source
// km::Random::Global().

#include <cstdint>
#include <functional>

namespace corvane {

class UtilitySources {
public:
    // Seconds since 1970-01-01 00:00 UTC, with fractions.
    using WallClock = std::function<double()>;
    // A uniform integer in [min, max) (max excluded); min when the range is empty.
    using IntDraw = std::function<int32_t(int32_t min, int32_t max)>;
    // A uniform float in [min, max], both ends included.
    using FloatDraw = std::function<float(float min, float max)>;

    // An empty function restores the default.
    static void SetWallClock(WallClock clock);
    static void SetIntDraw(IntDraw draw);
    static void SetFloatDraw(FloatDraw draw);

    static double NowUtcSeconds();
    static int32_t Range(int32_t min, int32_t max);
    static float Range(float min, float max);

    static void Reset();
};

}  // namespace corvane
