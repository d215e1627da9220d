#pragma once
// TweenHandle: a generation-checked reference to one tween, delayed call or sequence of the
// tween library (engine/tween/Tweens.h). It reads as dead once the tween finished or was
// killed, even after its slot is reused. Every call is null-safe: on a null or dead handle the
// setters do nothing and the queries read false.
//
// The setters return the handle, so a tween is configured where it is made:
//
//   km::Tweens::Move(obj, {0, 2, 0}, 0.5).SetEase(km::Ease::OutCubic).SetDelay(0.2).OnComplete(f);
//
// Settings take effect from the next tick; SetDelay only counts before the tween has started.

#include <functional>

#include "engine/core/SlotMap.h"
#include "engine/tween/Ease.h"

namespace km {

enum class LoopType : uint8_t {
    Restart,  // every cycle runs from the start value to the end value
    Yoyo,     // cycles alternate: forward, then back along the same curve
};

// Ids are chosen by the caller; kNoTweenId (the default) matches no KillById / PauseById call.
inline constexpr int kNoTweenId = -1;

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(SlotId id) : id_(id) {}
    SlotId Id() const { return id_; }
    bool IsNull() const { return id_.IsNull(); }
    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

    // ---- configuration ----
    TweenHandle& SetEase(Ease ease);
    // Seconds to wait (on the tween's clock) before it starts and reads its start value.
    TweenHandle& SetDelay(double seconds);
    // `count` cycles in all (1 = play once), -1 = forever. Sequences do not loop.
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    TweenHandle& SetId(int id);
    // Real (unscaled) time instead of scaled game time; a time scale of 0 does not hold it.
    TweenHandle& SetRealTime(bool realTime = true);
    // Runs once after the setter has received exactly the end value. Not run when killed
    // (unless killed with complete = true) nor when the target died.
    TweenHandle& OnComplete(std::function<void()> callback);
    // After every update: a value tween passes its value, every other tween its eased progress.
    TweenHandle& OnUpdate(std::function<void(float)> callback);

    // ---- sequences (this handle must be a sequence; a step must be a fresh tween that has
    // not been ticked and is in no other sequence) ----
    // The step starts when everything added so far has ended.
    TweenHandle& Append(TweenHandle step);
    // The step starts together with the step added last.
    TweenHandle& Join(TweenHandle step);
    // The step starts `at` seconds after the sequence starts.
    TweenHandle& Insert(double at, TweenHandle step);
    TweenHandle& AppendInterval(double seconds);
    TweenHandle& AppendCallback(std::function<void()> callback);

    // ---- control ----
    void Kill(bool complete = false) const;
    void Pause() const;
    void Resume() const;
    // Not finished and not killed (paused tweens are alive).
    bool IsAlive() const;
    // Alive and not paused.
    bool IsRunning() const;
    bool IsPaused() const;

private:
    SlotId id_;
};

}  // namespace km
