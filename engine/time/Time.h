#pragma once
// Time: the engine's clock set, advanced only by the frame loop (engine/loop/FrameLoop.h), so
// tests drive it with FrameLoop::Step(frames, dt) and runs are deterministic.
//
//   real time    sum of the unscaled frame times given to Step (seconds since start)
//   game time    sum of dt * time scale (time scale 0 pauses it, fixed steps and animation)
//   fixed time   fixedDeltaTime per fixed step run (steps come from an accumulator on game time)
//   frame count  0 before the first frame; frame 1 is the first Step
//   wall clock   UTC now / local offset / local date from an injectable WallClock; tests and
//                headless runs use a FixedWallClock (a set start that moves with real time)
//
// All times accumulate in double. A due time counts as reached when `now + kDueTolerance >= due`
// (1 microsecond), so sums of frame times that land a rounding error short of a due time still
// fire in that frame: a 2 s game-time wait begun at time 0, at time scale 0.5 with 1/60 s frames,
// is reached in frame 240.

#include <cstdint>
#include <memory>
#include <string>

namespace km {

struct LocalDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    friend bool operator==(const LocalDate&, const LocalDate&) = default;
};

class WallClock {
public:
    virtual ~WallClock() = default;
    // Seconds since 1970-01-01T00:00:00Z.
    virtual double UtcNow() const = 0;
    // Local time = UTC + offset.
    virtual int LocalOffsetMinutes() const = 0;
    LocalDate LocalToday() const;
    // Civil date of a UTC instant shifted by the local offset.
    static LocalDate DateOf(double utcSeconds, int offsetMinutes);
    // Seconds since 1970 of a UTC instant written "YYYY-MM-DDTHH:MM:SSZ"; false (and `utcSeconds`
    // untouched) for any other text or an impossible date or time.
    static bool ParseUtc(const std::string& text, double& utcSeconds);
};

// A wall clock that starts at a given instant and moves with the engine's real time (or not at
// all when `advance` is false).
class FixedWallClock : public WallClock {
public:
    // Default start: 2024-01-01T00:00:00Z, offset 0.
    static constexpr double kDefaultStart = 1704067200.0;
    explicit FixedWallClock(double utcStart = kDefaultStart, int offsetMinutes = 0, bool advance = true)
        : start_(utcStart), offset_(offsetMinutes), advance_(advance) {}
    double UtcNow() const override;
    int LocalOffsetMinutes() const override { return offset_; }
    void Set(double utcStart, int offsetMinutes) {
        start_ = utcStart;
        offset_ = offsetMinutes;
    }

private:
    double start_;
    int offset_;
    bool advance_;
};

// The machine's clock and time zone.
class SystemWallClock : public WallClock {
public:
    double UtcNow() const override;
    int LocalOffsetMinutes() const override;
};

class Time {
public:
    static constexpr double kDueTolerance = 1e-6;
    static constexpr double kDefaultFixedDeltaTime = 0.02;
    static constexpr int kDefaultMaxFixedSteps = 8;

    // Scaled seconds of the current frame (the fixed step inside the fixed phase).
    static double DeltaTime();
    static double UnscaledDeltaTime();
    // Game time at the start of this frame (fixed time inside the fixed phase).
    static double GameTime();
    // Game time of the current frame, inside the fixed phase too: the clock every delayed call
    // counts on (the rule is in engine/loop/FrameLoop.h).
    static double FrameGameTime();
    static double RealTime();
    static double FixedDeltaTime();
    static void SetFixedDeltaTime(double seconds);  // > 0, else one log line
    static double FixedTime();
    static bool InFixedStep();
    // At most this many fixed steps per frame; the accumulator drops what is left beyond that.
    static int MaxFixedStepsPerFrame();
    static void SetMaxFixedStepsPerFrame(int steps);
    static double TimeScale();
    static void SetTimeScale(double scale);  // >= 0, else one log line
    // While held, frames add no game time (the time step is 0, whatever the time scale, which
    // keeps its value); real time and the frame count go on. What a phone does while a
    // full-screen overlay covers the game. Off by default and after a reset.
    static void SetGameClockHeld(bool held);
    static bool GameClockHeld();
    static int64_t FrameCount();

    static bool Reached(double now, double due) { return now + kDueTolerance >= due; }

    static const WallClock& Wall();
    static void SetWallClock(std::unique_ptr<WallClock> clock);

    // Frame loop only.
    static void BeginFrame(double unscaledDt);
    static bool NextFixedStep();  // true while another fixed step is due this frame
    static void EndFixedSteps();

    static void Reset();
};

}  // namespace km
