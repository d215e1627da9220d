#pragma once
// UIProgressTip: the ring of dots of the shoot screen that fills clockwise while the arm prepares
// a rifle shot and empties quickly when the shot is cancelled. It is meant for the first levels of
// a guided edition: it opens (Open) only with a battle view whose player is on level 3 or lower
// while UIManager::showPrepareProgress allows it (the guide-version switch, off in this build) and
// while the best level, read when the tip is made, is below 4; shut, its calls change nothing.
//
// When made, the ring is goPoint's image followed by maxCount - 1 copies of goPoint under
// parentTrans, copy i turned about z by -30 x (i + 1) degrees. OnPrepareShoot(length) shows the
// holder and fills for `length` seconds of game time: each frame the first
// n = ceiling(maxCount x timer / length) dots are lit (opaque white); at the end the ring resets
// (OnReset: every dot dark, that is transparent white, the holder hidden, the counters 0). Times
// are compared within km::Time::kDueTolerance, so frame-time sums land on their dots. A length
// of 0 or less resets at once. OnCancelPrepare stops the filling and, over 0.1 s, darkens the lit
// dots from the last one backwards, then resets. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"

class ShootView;

class UIProgressTip : public km::Component {
public:
    static constexpr float kEmptyingSeconds = 0.1f;

    // Seconds since the preparation started (in double, as every clock).
    double timer = 0.0;
    bool startTiming = false;
    float length = 0.0f;
    km::Handle<km::GameObject> parentTrans;
    km::Handle<km::GameObject> goPoint;
    std::vector<km::Handle<km::Image>> pointList;
    float progress = 0.0f;
    int32_t maxCount = 12;
    km::Handle<ShootView> view;
    // The best level when the tip was made.
    int32_t maxValue = 0;

    bool Open() const;
    // Shows the tip for `seconds` of preparation.
    void OnPrepareShoot(float seconds);
    void OnCancelPrepare();
    void OnReset();
    void PlayRotateAni(float progress, bool isCancel);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    km::TweenHandle emptying_;
};
