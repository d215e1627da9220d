#pragma once
// Tweens: the tween library. A tween moves a value of a target from its start value to an end
// value over a duration, shaped by an easing curve (engine/tween/Ease.h). Records live in one
// pooled array and are addressed by TweenHandle (engine/tween/TweenHandle.h).
//
//   km::Tweens::Move(arrow, target, 0.5).SetEase(km::Ease::InBack).OnComplete([] { ... });
//   km::Tweens::RotateAroundLocal(spinner, {0, 0, 1}, -36000, 100);   // 100 turns in 100 s
//   km::Tweens::RotateAroundLocal(glow, {0, 0, 1}, 360, 5).SetLoops(-1);  // endless
//   km::Tweens::Value(0, 60, 0.87, [&](float v) { text = int(v); });
//   km::Tweens::DelayedCall(obj, 1.0, [] { ... });        // dies with obj
//   km::TweenHandle s = km::Tweens::Sequence();
//   s.Append(km::Tweens::Scale(a, glm::vec3(1.1f), 0.2)).Append(km::Tweens::Scale(a, glm::vec3(1), 0.1));
//   km::Tweens::Kill(obj);                                  // every tween and delayed call of obj
//
// Rules:
// - Clock: scaled game time by default (time scale 0 holds the tween); SetRealTime() runs it on
//   real time. One Tick per frame, in the frame loop's tween phase: the library registers itself
//   there (FramePhase::Tweens, engine/core/FrameSystems.h) when its first tween is made, and ticks
//   with (Time::DeltaTime(), Time::UnscaledDeltaTime()). Tools without the frame loop call Tick.
// - First frame: a tween made before a Tick is advanced by that Tick's whole dt (nothing is
//   dropped): a 1 s tween made in Update is at t = 1/60 after that frame's tween phase. A tween
//   made during a Tick (in a callback) waits for the next Tick. A delay is consumed first; what
//   is left of the frame's dt after the delay runs the tween in the same tick. Delayed calls
//   (DelayedCall) are the exception: they follow the frame loop's delayed-call rule (below).
// - Start values (position, rotation, scale, getter) are read when the tween starts: at its first
//   tick after the delay, or, inside a sequence, when its step starts.
// - End: the setter receives exactly the end value (not start + (end - start) * 1), then the
//   tween is removed (its handle reads dead), then its completion callback runs. A yoyo with an
//   even number of cycles ends exactly on its start value. A duration of 0 (or less) ends at the
//   first tick. Completion compares times with Time::kDueTolerance, like every timer.
// - Default ease: Ease::Linear.
// - A tween whose target died (destroyed object, dead custom target) is dropped at its next tick
//   without any call. Free tweens (no target) and free delayed calls are reached only through
//   their handle, their id or KillAll.
// - Callbacks (setters, OnUpdate, OnComplete) may make, kill, pause and resume tweens freely,
//   including their own.
// - These delayed calls are tween records without a setter; they are separate from the timer
//   host (engine/schedule/Timers.h): KillAll here never touches Timers.
// - Main thread only.

#include <cstddef>
#include <functional>

#include <glm/glm.hpp>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTarget.h"

namespace km {

class GameObject;

class Tweens {
public:
    using Getter = std::function<glm::vec4()>;
    using Setter = std::function<void(const glm::vec4&)>;

    // ---- transform tweens (the target is the object; a null object is one log line and a
    // null handle). Axis arguments: 0 = x, 1 = y, 2 = z. ----
    static TweenHandle Move(GameObject* object, const glm::vec3& worldPosition, double seconds);
    static TweenHandle MoveLocal(GameObject* object, const glm::vec3& localPosition, double seconds);
    // One world / local coordinate; the other two are left as they are on every update.
    static TweenHandle MoveAxis(GameObject* object, int axis, float value, double seconds);
    static TweenHandle MoveLocalAxis(GameObject* object, int axis, float value, double seconds);
    static TweenHandle MoveX(GameObject* o, float v, double s) { return MoveAxis(o, 0, v, s); }
    static TweenHandle MoveY(GameObject* o, float v, double s) { return MoveAxis(o, 1, v, s); }
    static TweenHandle MoveZ(GameObject* o, float v, double s) { return MoveAxis(o, 2, v, s); }
    static TweenHandle MoveLocalX(GameObject* o, float v, double s) { return MoveLocalAxis(o, 0, v, s); }
    static TweenHandle MoveLocalY(GameObject* o, float v, double s) { return MoveLocalAxis(o, 1, v, s); }
    static TweenHandle MoveLocalZ(GameObject* o, float v, double s) { return MoveLocalAxis(o, 2, v, s); }

    // To world / local Euler angles (degrees): each angle goes the short way (at most 180
    // degrees) from the object's angles at the start.
    static TweenHandle Rotate(GameObject* object, const glm::vec3& eulerDegrees, double seconds);
    static TweenHandle RotateLocal(GameObject* object, const glm::vec3& eulerDegrees, double seconds);
    // One local Euler angle from its value at the start to `degrees`, the long way if need be:
    // RotateLocalAxis(o, 2, -36000, 100) turns 100 times. The other two angles stay.
    static TweenHandle RotateLocalAxis(GameObject* object, int axis, float degrees, double seconds);
    static TweenHandle RotateX(GameObject* o, float d, double s) { return RotateLocalAxis(o, 0, d, s); }
    static TweenHandle RotateY(GameObject* o, float d, double s) { return RotateLocalAxis(o, 1, d, s); }
    static TweenHandle RotateZ(GameObject* o, float d, double s) { return RotateLocalAxis(o, 2, d, s); }
    // By `degrees` about an axis (world axis / the object's own axis), relative to the rotation at
    // the start; any angle, so endless spins loop a 360 turn.
    static TweenHandle RotateAround(GameObject* object, const glm::vec3& worldAxis, float degrees,
                                    double seconds);
    static TweenHandle RotateAroundLocal(GameObject* object, const glm::vec3& localAxis, float degrees,
                                         double seconds);

    // Local scale, all axes or one.
    static TweenHandle Scale(GameObject* object, const glm::vec3& localScale, double seconds);
    static TweenHandle ScaleAxis(GameObject* object, int axis, float value, double seconds);
    static TweenHandle ScaleX(GameObject* o, float v, double s) { return ScaleAxis(o, 0, v, s); }
    static TweenHandle ScaleY(GameObject* o, float v, double s) { return ScaleAxis(o, 1, v, s); }
    static TweenHandle ScaleZ(GameObject* o, float v, double s) { return ScaleAxis(o, 2, v, s); }

    // ---- value tweens: `onUpdate` gets the value after every update (and the exact `to` at
    // the end). Bound to a target, the tween dies with it. ----
    static TweenHandle Value(float from, float to, double seconds, std::function<void(float)> onUpdate,
                             TweenTarget target = {});
    // Any property of a target through a getter (read at the start) and a setter; vectors of up
    // to four floats (unused components ride along).
    static TweenHandle To(TweenTarget target, Getter get, Setter set, const glm::vec4& to, double seconds);
    static TweenHandle To(TweenTarget target, std::function<float()> get, std::function<void(float)> set,
                          float to, double seconds);

    // ---- delayed calls: `callback` once after `seconds`, counted on the frame clock like every
    // delayed call (engine/loop/FrameLoop.h): made during a frame, the wait starts with the next
    // frame's tick (this frame's time is already on the clock); made between frames or by a tool
    // that ticks by hand, with the next tick. Never inside the call, even for 0. With an owner
    // the call dies with it and Kill(owner) reaches it. ----
    static TweenHandle DelayedCall(double seconds, std::function<void()> callback);
    static TweenHandle DelayedCall(TweenTarget owner, double seconds, std::function<void()> callback);

    // ---- sequences: steps run on the sequence's clock (see TweenHandle::Append...). Without a
    // target the sequence takes the target of the first step that has one, so Kill(target) and
    // that target's death reach the whole sequence; a step whose own target dies is dropped and
    // the sequence goes on. ----
    static TweenHandle Sequence(TweenTarget target = {});

    // ---- kill (complete = true first gives each tween its end value and runs its completion
    // callback; an endless tween completes its current forward cycle). Return how many of the
    // tweens given were killed. ----
    static void Kill(TweenHandle handle, bool complete = false);
    static int Kill(TweenTarget target, bool complete = false);
    static int KillWithId(TweenTarget target, int id, bool complete = false);
    static int KillById(int id, bool complete = false);
    static int KillAll(bool complete = false);

    // ---- pause and resume (a step of a sequence pauses its whole sequence) ----
    static void Pause(TweenHandle handle);
    static void Resume(TweenHandle handle);
    static int Pause(TweenTarget target);
    static int Resume(TweenTarget target);
    static int PauseById(int id);
    static int ResumeById(int id);
    static void PauseAll();
    static void ResumeAll();

    static bool IsAlive(TweenHandle handle);
    static bool IsRunning(TweenHandle handle);
    static bool IsPaused(TweenHandle handle);
    // Some live tween or delayed call has this target.
    static bool IsTweening(TweenTarget target);
    // Live records (tweens, delayed calls, sequences and their pending steps).
    static size_t Count();

    // ---- frame ----
    // Advances every tween by its clock's dt. Not re-entrant (a nested call is one log line).
    static void Tick(double scaledDt, double realDt);
    // Grows the pool so that `count` records fit without allocating.
    static void Reserve(size_t count);
    static void Reset();
};

}  // namespace km
