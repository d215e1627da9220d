/*
 * Supplies the time and random numbers through three replaceable functions, falling back to the
 * engine's own sources. The setters and readers share one State, so a replacement affects every
 * later caller until it is set again or reset.
 */
#include "frame/util/UtilitySources.h"

#include <chrono>
#include <utility>

#include "engine/core/Random.h"
#include "engine/core/Resettable.h"
#include "engine/time/Time.h"

namespace corvane {
namespace {

// An empty function means the engine's source is used; each reader tests for that at call time.
struct State {
    UtilitySources::WallClock clock;
    UtilitySources::IntDraw intDraw;
    UtilitySources::FloatDraw floatDraw;
};

// The static local is built on first use, so no set-up call has to come first.
State& GetState() {
    static km::Resettable<State> state("corvane::UtilitySources", km::ResetLayer::Game);
    return *state;
}

// The engine's wall clock (fixed in headless runs and tests).
double SystemUtcSeconds() {
    return km::Time::Wall().UtcNow();
}

}  // namespace

void UtilitySources::SetWallClock(WallClock clock) {
    GetState().clock = std::move(clock);
}
void UtilitySources::SetIntDraw(IntDraw draw) {
    GetState().intDraw = std::move(draw);
}
void UtilitySources::SetFloatDraw(FloatDraw draw) {
    GetState().floatDraw = std::move(draw);
}

double UtilitySources::NowUtcSeconds() {
    auto& s = GetState();
    return s.clock ? s.clock() : SystemUtcSeconds();
}

// A replacement's result is returned unchecked, so it must keep to [min, max) itself.
int32_t UtilitySources::Range(int32_t min, int32_t max) {
    auto& s = GetState();
    if (s.intDraw) return s.intDraw(min, max);
    return km::Random::Global().Range(min, max);
}

float UtilitySources::Range(float min, float max) {
    auto& s = GetState();
    if (s.floatDraw) return s.floatDraw(min, max);
    return km::Random::Global().Range(min, max);
}

void UtilitySources::Reset() {
    auto& s = GetState();
    s.clock = {};
    s.intDraw = {};
    s.floatDraw = {};
}

}  // namespace corvane
