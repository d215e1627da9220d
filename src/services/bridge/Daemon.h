#pragma once
// Daemon: the main-thread dispatcher of the platform bridge. Callbacks of the SDK arrive on its
// threads and are queued here (Invoke, from any thread, a mutex-guarded first-in-first-out
// queue made with the process); every frame the dispatcher component runs at most one queued
// action, so a burst of callbacks is spread over as many frames, in arrival order. An action
// that throws is logged (one error line) and dropped; the next frame runs the next one. Nothing
// clears the queue but the reset.
//
// It also watches a hidden gesture: while exactly eight fingers touch the screen the frame's
// game time step is added up; when the sum exceeds 5.0 s (beyond the clock's due tolerance) it starts again
// from 0 and the SDK's ad debug screen opens (RaveltProxy::DebugAds). Any other number of touches sets it
// back to 0; frozen game time does not advance it.
//
// Init (RaveltProxy::Init calls it before starting the SDK) makes the one dispatcher, on an
// object "__MAIN_THREAD_DISPATCHER__" kept across scene loads; a second Init does nothing.
// Main thread but Invoke. A frame with nothing queued allocates nothing.

#include <cstddef>
#include <functional>

#include "engine/scene/Component.h"

class Daemon : public km::Component {
public:
    static constexpr const char* kObjectName = "__MAIN_THREAD_DISPATCHER__";
    static constexpr int kGestureTouches = 8;
    static constexpr double kGestureSeconds = 5.0;

    static void Init();
    // The dispatcher component; null before Init.
    static Daemon* Instance();
    // Queues an action for the main thread (an empty one is ignored). Any thread.
    static void Invoke(std::function<void()> action);
    // Actions queued and not run yet.
    static size_t Pending();

    void Awake() override;
    void Update() override;
    // One frame of the gesture: `touches` on the screen over `dt` seconds of game time.
    void StepGesture(int touches, double dt);
    double TouchDuration() const { return _touchDuration; }

private:
    double _touchDuration = 0.0;
};
