#pragma once
// Which events of a clip a step of playback crosses, in the order it crosses them.
//
// Playback time is "unwrapped": it keeps growing (or shrinking, at a negative speed) across loop
// cycles. A step from time `from` to `to` crosses an event when the event's time, placed in every
// cycle the step touches, lies in (from, to] going forwards or in [to, from) going backwards;
// with `includeStart` (the first step after a play began) the start point itself counts too, so
// an event at the time playback starts from fires once. A step of 0 crosses nothing.
//   Once / ClampForever / Default: one pass over [0, length]; times outside it hold no events.
//   Loop:      cycles of `length`; an event fires once in every cycle the step passes through,
//              so a long step fires it several times (at most kMaxCycles cycles per step).
//   PingPong:  cycles of 2 x `length` that run forwards then backwards; an event fires on the
//              way out and on the way back (an event at the turning point once).
// `fire` is called with each crossed event and returns false to stop (the player changed).

#include <cmath>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace km {

inline constexpr int kMaxEventCycles = 64;

template <class F>
void ForEachCrossedEvent(const std::vector<AnimationEvent>& events, double length, WrapMode wrap, double from,
                         double to, bool includeStart, F&& fire) {
    if (events.empty() || from == to) return;
    const bool forward = to > from;
    auto hit = [&](double t) {
        if (forward) return (t > from || (includeStart && t == from)) && t <= to;
        return (t < from || (includeStart && t == from)) && t >= to;
    };
    const bool cyclic = (wrap == WrapMode::Loop || wrap == WrapMode::PingPong) && length > 0;
    if (!cyclic) {
        if (forward) {
            for (size_t i = 0; i < events.size(); ++i)
                if (events[i].time <= length && hit(events[i].time) && !fire(events[i])) return;
        } else {
            for (size_t i = events.size(); i-- > 0;)
                if (events[i].time <= length && hit(events[i].time) && !fire(events[i])) return;
        }
        return;
    }
    const bool pingPong = wrap == WrapMode::PingPong;
    const double period = pingPong ? 2.0 * length : length;
    long long k0 = static_cast<long long>(std::floor(from / period));
    long long k1 = static_cast<long long>(std::floor(to / period));
    if (forward && k1 - k0 >= kMaxEventCycles) k0 = k1 - kMaxEventCycles + 1;
    if (!forward && k0 - k1 >= kMaxEventCycles) k0 = k1 + kMaxEventCycles - 1;
    const size_t n = events.size();
    // Positions of the events within one cycle, in ascending order: the forward half, then (for
    // ping-pong) the way back, skipping the turning point and the cycle's end (which is the next
    // cycle's start).
    auto localAt = [&](size_t idx, bool& valid) -> double {
        valid = true;
        if (idx < n) {
            const double t = events[idx].time;
            if (t > length) valid = false;
            return t;
        }
        const AnimationEvent& e = events[2 * n - 1 - idx];
        if (e.time >= length || e.time <= 0) valid = false;
        return 2.0 * length - e.time;
    };
    auto eventAt = [&](size_t idx) -> const AnimationEvent& {
        return idx < n ? events[idx] : events[2 * n - 1 - idx];
    };
    const size_t slots = pingPong ? 2 * n : n;
    for (long long k = k0; forward ? k <= k1 : k >= k1; k += forward ? 1 : -1) {
        const double base = static_cast<double>(k) * period;
        for (size_t s = 0; s < slots; ++s) {
            const size_t idx = forward ? s : slots - 1 - s;
            bool valid;
            const double local = localAt(idx, valid);
            if (!valid) continue;
            if (hit(base + local) && !fire(eventAt(idx))) return;
        }
    }
}

}  // namespace km
