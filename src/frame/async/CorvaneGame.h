#pragma once
// The game's timer host: delayed calls and calls that wait for a condition, run as routines on
// the persistent corvane::Game object (made on the first call, kept across scene loads).
//
//   km::RoutineHandle h = corvane::Game::DelayedCall([this] { Close(); }, 2.0f, this);
//   corvane::Game::CancelCall(h);
//   corvane::Game::WaitCallUntil([] { return ready; }, [] { Go(); });
//
// DelayedCall waits `delaySec` seconds of scaled game time, then calls back once; never inside
// the call itself, even for a delay of 0 (the earliest is the next frame's routine phase).
// WaitCallUntil evaluates the predicate once per frame from the next frame on and calls back in
// the first frame it returns true; one that never does stays until cancelled.
// A missing callback (or predicate) makes no call: a null handle comes back.
// Owner: a call may name the component or object it belongs to; once that is destroyed the call
// is skipped (and a waiting predicate is no longer evaluated). A call without an owner survives
// scene loads and fires even after the screen that made it is gone; only CancelCall stops it.
// CancelCall is null-safe and idempotent; after the call fired it does nothing. Main thread only.

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "frame/core/CorvaneSingleton.h"

namespace corvane {

// What a timed call belongs to: nothing, a component or an object.
class CallOwner {
public:
    CallOwner() = default;
    CallOwner(std::nullptr_t) {}
    CallOwner(const km::Component* component);
    CallOwner(const km::GameObject* object);
    bool HasOwner() const { return kind_ != Kind::None; }
    // True without an owner, else while the owner lives.
    bool Alive() const;

private:
    enum class Kind { None, Component, Object };
    Kind kind_ = Kind::None;
    km::Handle<km::Component> component_;
    km::Handle<km::GameObject> object_;
};

class Game : public PersistentSingleton<Game> {
public:
    static km::RoutineHandle DelayedCall(std::function<void()> callback, float delaySec,
                                         CallOwner owner = {});
    static void CancelCall(km::RoutineHandle handle);
    static km::RoutineHandle WaitCallUntil(std::function<bool()> predicate, std::function<void()> callback,
                                           CallOwner owner = {});
    // The instance form of DelayedCall on this Game.
    void CallCoroutine(std::function<void()> callback, float delaySec, km::RoutineHandle& handle,
                       CallOwner owner = {});
};

}  // namespace corvane
