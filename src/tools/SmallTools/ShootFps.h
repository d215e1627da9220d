#pragma once
// ShootFps: a frame-rate sampler over real time (no caller in the game). Start begins a
// sampling: the counters and the list are emptied and the first 0.5 s period ends 0.5 s of real
// time later. Each Update (nothing before Start) counts a frame; when real time passes the
// period's end the current rate becomes the count x 2, the count restarts and the period moves
// on 0.5 s; then the current rate is appended to allFps. End answers 0 without a Start, else
// ends the sampling and answers the average of allFps rounded half up, 0 when no Update came.
// One instance for the process (reset layer Game).

#include <vector>

class ShootFps {
public:
    static constexpr float fpsMeasurePeriod = 0.5f;

    static ShootFps& Instance();

    void Start();
    void Update();
    int End();

    std::vector<int> allFps;
    int m_FpsAccumulator = 0;
    float m_FpsNextPeriod = 0;
    int m_CurrentFps = 0;
    bool inited = false;
};
