/*
 * Keeps the engine's clocks in one TimeState and converts between day counts and calendar dates. A
 * frame calls BeginFrame once, then NextFixedStep until it returns false, then EndFixedSteps.
 * BeginFrame adds the scaled frame time to an accumulator, and each fixed step takes one fixedDt
 * out of it. While a step is running, the inFixed flag makes DeltaTime and GameTime report the
 * fixed clock. FixedWallClock reads RealTime back from here, so its date moves with the frames.
 */
#include "engine/time/Time.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"

namespace km {
namespace {

struct TimeState {
    double dt = 0;
    double unscaledDt = 0;
    double gameTime = 0;
    double realTime = 0;
    double fixedDt = Time::kDefaultFixedDeltaTime;
    double fixedTime = 0;
    // Game time not yet used up by fixed steps; it carries over from frame to frame.
    double accumulator = 0;
    int maxFixedSteps = Time::kDefaultMaxFixedSteps;
    int stepsThisFrame = 0;
    bool inFixed = false;
    double timeScale = 1.0;
    bool gameClockHeld = false;
    int64_t frame = 0;
    // Never null: it starts with a fixed clock, and SetWallClock puts one in place of a null
    // argument.
    std::unique_ptr<WallClock> wall = std::make_unique<FixedWallClock>();
};

TimeState& State() {
    static Resettable<TimeState> state("km.time.clock", ResetLayer::Core);
    return *state;
}

// Days from 1970-01-01 to a civil date and back (proleptic Gregorian).
LocalDate CivilFromDays(int64_t z) {
    // The shift counts days from 1 March of year 0, so a leap day falls at the end of its counting
    // year. Day 0 becomes 719468: era 4, year 1969 of the March count, day 306 of that year, which
    // comes out as 1 January 1970.
    z += 719468;
    // Integer division truncates toward zero; the subtraction makes it round down for days before
    // the shifted origin, so doe stays in 0..146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    // January and February end the March-based year, so their calendar year is one higher.
    return LocalDate{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// Days from 1970-01-01 of a civil date (the inverse of CivilFromDays).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // January and February are counted with the year before, to match the March-based count above.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the March-based year: 1 March gives 0 and 1 January gives 306. The day is not checked
    // here, so 31 April gives the same count as 1 May.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

LocalDate WallClock::DateOf(double utcSeconds, int offsetMinutes) {
    double local = std::floor(utcSeconds) + offsetMinutes * 60.0;
    // Rounding down keeps instants before 1970 on the right day: one second before the epoch is
    // day -1, 31 December 1969.
    auto days = static_cast<int64_t>(std::floor(local / 86400.0));
    return CivilFromDays(days);
}

bool WallClock::ParseUtc(const std::string& text, double& utcSeconds) {
    // Exactly "YYYY-MM-DDTHH:MM:SSZ": 20 characters, digits where the pattern has 9s.
    static constexpr char kPattern[] = "9999-99-99T99:99:99Z";
    if (text.size() != sizeof(kPattern) - 1) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A '9' in the pattern accepts any digit; every other character must match exactly.
        if (kPattern[i] == '9' ? !digit : text[i] != kPattern[i]) return false;
    }
    auto num = [&](size_t at, size_t len) {
        int64_t v = 0;
        for (size_t i = at; i < at + len; ++i)
            v = v * 10 + (text[i] - '0');
        return v;
    };
    const int64_t y = num(0, 4), mo = num(5, 2), d = num(8, 2);
    const int64_t h = num(11, 2), mi = num(14, 2), s = num(17, 2);
    // The day has no upper limit here, as the round trip below finds days past the month's end.
    // Second 60 is refused, so a leap second does not parse.
    if (mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || s > 59) return false;
    const int64_t days = DaysFromCivil(y, mo, d);
    // A day past the month's end (31 April, 29 February of a common year) comes back as another date.
    const LocalDate back = CivilFromDays(days);
    if (back.month != mo || back.day != d) return false;
    utcSeconds = static_cast<double>(days * 86400 + h * 3600 + mi * 60 + s);
    return true;
}

LocalDate WallClock::LocalToday() const {
    return DateOf(UtcNow(), LocalOffsetMinutes());
}

double FixedWallClock::UtcNow() const {
    // Follows real time, so neither the time scale nor a held game clock slows it.
    return advance_ ? start_ + Time::RealTime() : start_;
}

double SystemWallClock::UtcNow() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int SystemWallClock::LocalOffsetMinutes() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds east of UTC and includes daylight saving in force now.
    return static_cast<int>(local.tm_gmtoff / 60);
}

double Time::DeltaTime() {
    auto& s = State();
    return s.inFixed ? s.fixedDt : s.dt;
}
double Time::UnscaledDeltaTime() {
    return State().unscaledDt;
}
double Time::GameTime() {
    auto& s = State();
    return s.inFixed ? s.fixedTime : s.gameTime;
}
double Time::FrameGameTime() {
    return State().gameTime;
}
double Time::RealTime() {
    return State().realTime;
}
double Time::FixedDeltaTime() {
    return State().fixedDt;
}
void Time::SetFixedDeltaTime(double seconds) {
    if (!(seconds > 0)) {
        Log::Errorf("Time: fixed delta time must be above 0 (got {})", seconds);
        return;
    }
    State().fixedDt = seconds;
}
double Time::FixedTime() {
    return State().fixedTime;
}
bool Time::InFixedStep() {
    return State().inFixed;
}
int Time::MaxFixedStepsPerFrame() {
    return State().maxFixedSteps;
}
void Time::SetMaxFixedStepsPerFrame(int steps) {
    State().maxFixedSteps = steps < 1 ? 1 : steps;
}
double Time::TimeScale() {
    return State().timeScale;
}
void Time::SetTimeScale(double scale) {
    // The negated comparison catches NaN, which would otherwise spread into game time and the
    // accumulator for good.
    if (!(scale >= 0) || std::isinf(scale)) {
        Log::Errorf("Time: time scale must be 0 or more (got {})", scale);
        return;
    }
    State().timeScale = scale;
}
int64_t Time::FrameCount() {
    return State().frame;
}

const WallClock& Time::Wall() {
    return *State().wall;
}
void Time::SetWallClock(std::unique_ptr<WallClock> clock) {
    State().wall = clock ? std::move(clock) : std::make_unique<FixedWallClock>();
}

void Time::SetGameClockHeld(bool held) {
    State().gameClockHeld = held;
}

bool Time::GameClockHeld() {
    return State().gameClockHeld;
}

void Time::BeginFrame(double unscaledDt) {
    auto& s = State();
    ++s.frame;
    s.unscaledDt = unscaledDt;
    // A held clock gives a step of 0, so the accumulator gains nothing either, but what it already
    // holds remains.
    s.dt = s.gameClockHeld ? 0.0 : unscaledDt * s.timeScale;
    s.realTime += unscaledDt;
    s.gameTime += s.dt;
    s.accumulator += s.dt;
    s.stepsThisFrame = 0;
}

bool Time::NextFixedStep() {
    auto& s = State();
    if (s.stepsThisFrame >= s.maxFixedSteps) {
        // Capped: drop whole steps beyond the cap rather than catching up in a burst.
        s.accumulator = std::fmod(s.accumulator, s.fixedDt);
        // The remainder can land a rounding error short of a whole step, which would count as due
        // next frame. With a 0.5 s frame and 8 steps of 0.02, 0.34 is left, 17 whole steps, and
        // all of it must go.
        if (s.accumulator + kDueTolerance >= s.fixedDt) s.accumulator = 0;
        s.inFixed = false;
        return false;
    }
    if (s.accumulator + kDueTolerance < s.fixedDt) {
        s.inFixed = false;
        return false;
    }
    s.accumulator -= s.fixedDt;
    // A step accepted through the tolerance can leave the accumulator slightly negative.
    if (s.accumulator < 0) s.accumulator = 0;
    s.fixedTime += s.fixedDt;
    ++s.stepsThisFrame;
    s.inFixed = true;
    return true;
}

void Time::EndFixedSteps() {
    State().inFixed = false;
}

void Time::Reset() {
    auto& s = State();
    // Assigning a fresh state also replaces an installed wall clock with the default one, and
    // restores the time scale, fixed step and step cap.
    s = TimeState{};
}

}  // namespace km
