/*
 * Turns plain callbacks into coroutines on one persistent object, each tied to an optional owner
 * tracked by handle. The static calls look up that object, start a routine on it and return its
 * handle, which CancelCall takes to stop it. The owner is tested when the wait ends, not when the
 * call is made.
 */
#include "frame/async/CorvaneGame.h"

#include <utility>

namespace corvane {
namespace {

// Parameters are by value because the coroutine outlives its caller; references would dangle after
// the first suspension.
km::Routine DelayedRoutine(std::function<void()> callback, double delay, CallOwner owner) {
    co_await km::WaitSeconds{delay};
    if (owner.Alive()) callback();
}

km::Routine WaitUntilRoutine(std::function<bool()> predicate, std::function<void()> callback,
                             CallOwner owner) {
    // The owner is tested first, so a predicate that captures it is not run once it is gone.
    co_await km::WaitUntil{[&] { return !owner.Alive() || predicate(); }};
    // A dead owner also ends the wait, so this tells the two outcomes apart.
    if (owner.Alive()) callback();
}

}  // namespace

CallOwner::CallOwner(const km::Component* component) {
    if (!component) return;
    kind_ = Kind::Component;
    component_ = component->GetHandle();
}

CallOwner::CallOwner(const km::GameObject* object) {
    if (!object) return;
    kind_ = Kind::Object;
    object_ = object->GetHandle();
}

bool CallOwner::Alive() const {
    switch (kind_) {
        case Kind::Component:
            return component_.Get() != nullptr;
        case Kind::Object:
            return object_.Get() != nullptr;
        default:
            return true;
    }
}

km::RoutineHandle Game::DelayedCall(std::function<void()> callback, float delaySec, CallOwner owner) {
    km::RoutineHandle handle;
    if (Game* game = instance()) game->CallCoroutine(std::move(callback), delaySec, handle, owner);
    return handle;
}

void Game::CallCoroutine(std::function<void()> callback, float delaySec, km::RoutineHandle& handle,
                         CallOwner owner) {
    // Cleared first, so an empty callback cannot leave an older handle with the caller.
    handle = {};
    if (!callback) return;
    handle = km::Routines::Start(GetGameObject(), DelayedRoutine(std::move(callback), delaySec, owner));
}

void Game::CancelCall(km::RoutineHandle handle) {
    if (handle.IsNull()) return;
    km::Routines::Stop(handle);
}

km::RoutineHandle Game::WaitCallUntil(std::function<bool()> predicate, std::function<void()> callback,
                                      CallOwner owner) {
    if (!predicate || !callback) return {};
    Game* game = instance();
    if (!game) return {};
    return km::Routines::Start(game->GetGameObject(),
                               WaitUntilRoutine(std::move(predicate), std::move(callback), owner));
}

}  // namespace corvane
