#pragma once
// Easing functions (Robert Penner's equations) with clamped progress, plus out-in variants that
// run the out-curve over the first half and the in-curve over the second.
//
// Every function takes (variation c, elapsed, delay = the duration d, offset b) and gives b at the
// start and b + c at the end (the exponential curves miss by c / 1024 at their flat end).
// Progress is t = clamp(elapsed / d, 0, 1); the two-part curves use p = clamp(elapsed / (d / 2), 0, 2)
// and half the change for each half. A zero duration counts as finished.

class Ease {
public:
    static float CalcProgress(float elapsed, float delay);
    static float CalcProgressInHalf(float elapsed, float delay);

    static float Linear(float variation, float elapsed, float delay, float offset);
    static float Swing(float variation, float elapsed, float delay, float offset);
    static float QuadIn(float variation, float elapsed, float delay, float offset);
    static float QuadOut(float variation, float elapsed, float delay, float offset);
    static float CubicIn(float variation, float elapsed, float delay, float offset);
    static float CubicOut(float variation, float elapsed, float delay, float offset);
    static float QuartIn(float variation, float elapsed, float delay, float offset);
    static float QuartOut(float variation, float elapsed, float delay, float offset);
    static float QuintIn(float variation, float elapsed, float delay, float offset);
    static float QuintOut(float variation, float elapsed, float delay, float offset);
    static float SineIn(float variation, float elapsed, float delay, float offset);
    static float SineOut(float variation, float elapsed, float delay, float offset);
    static float ExpoIn(float variation, float elapsed, float delay, float offset);
    static float ExpoOut(float variation, float elapsed, float delay, float offset);
    static float CircIn(float variation, float elapsed, float delay, float offset);
    static float CircOut(float variation, float elapsed, float delay, float offset);
    static float QuadInOut(float variation, float elapsed, float delay, float offset);
    static float CubicInOut(float variation, float elapsed, float delay, float offset);
    static float QuartInOut(float variation, float elapsed, float delay, float offset);
    static float QuintInOut(float variation, float elapsed, float delay, float offset);
    static float ExpoInOut(float variation, float elapsed, float delay, float offset);
    static float CircInOut(float variation, float elapsed, float delay, float offset);
    static float SineInOut(float variation, float elapsed, float delay, float offset);
    static float QuadOutIn(float variation, float elapsed, float delay, float offset);
    static float SineOutIn(float variation, float elapsed, float delay, float offset);
    static float CubicOutIn(float variation, float elapsed, float delay, float offset);
    static float QuartOutIn(float variation, float elapsed, float delay, float offset);
    static float QuintOutIn(float variation, float elapsed, float delay, float offset);
    static float ExpoOutIn(float variation, float elapsed, float delay, float offset);
    static float CircOutIn(float variation, float elapsed, float delay, float offset);
};
