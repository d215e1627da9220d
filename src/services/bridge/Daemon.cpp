/*
 * Moves work from other threads to the frame loop: Invoke appends to a locked queue and Update
 * takes from its front, then steps the touch gesture. The queue is kept apart from the component,
 * so actions queued before Init wait for the first Update.
 */
#include "services/bridge/Daemon.h"

#include <deque>
#include <exception>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "services/bridge/RaveltProxy.h"

namespace {

struct ActionQueue {
    std::mutex lock;
    std::deque<std::function<void()>> actions;
};

ActionQueue& Actions() {
    // A reset empties the queue in place and under its lock, so the mutex itself is never replaced
    // while another thread may hold it.
    static km::Resettable<ActionQueue> queue("Daemon._actions", km::ResetLayer::Game, [](ActionQueue& q) {
        std::lock_guard lock(q.lock);
        q.actions.clear();
    });
    return *queue;
}

km::Handle<Daemon>& Slot() {
    static km::Resettable<km::Handle<Daemon>> slot("Daemon.Instance", km::ResetLayer::Game);
    return *slot;
}

}  // namespace

void Daemon::Init() {
    if (Instance()) return;
    km::GameObject* obj = km::GameObject::Create(kObjectName);
    if (!obj) return;
    km::SceneManager::KeepAcrossLoads(obj);
    if (Daemon* d = obj->AddComponent<Daemon>()) Slot() = d->GetHandleAs<Daemon>();
}

Daemon* Daemon::Instance() {
    return Slot().Get();
}

void Daemon::Invoke(std::function<void()> action) {
    // Update takes an empty function to mean that nothing was queued, so none may enter the queue.
    if (!action) return;
    ActionQueue& q = Actions();
    std::lock_guard lock(q.lock);
    q.actions.push_back(std::move(action));
}

size_t Daemon::Pending() {
    ActionQueue& q = Actions();
    std::lock_guard lock(q.lock);
    return q.actions.size();
}

void Daemon::Awake() {
    km::GameObject* obj = GetGameObject();
    if (obj->GetTransform().GetParent() == nullptr) km::SceneManager::KeepAcrossLoads(obj);
}

void Daemon::Update() {
    std::function<void()> action;
    {
        // The lock covers only the removal. Running the action under it would deadlock as soon as
        // the action called Invoke, since std::mutex is not recursive.
        ActionQueue& q = Actions();
        std::lock_guard lock(q.lock);
        if (!q.actions.empty()) {
            action = std::move(q.actions.front());
            q.actions.pop_front();
        }
    }
    if (action) {
        // Catching here lets the gesture step below still run in this frame.
        try {
            action();
        } catch (const std::exception& e) {
            km::Log::Errorf("Daemon: a queued action failed: {}", e.what());
        } catch (...) {
            km::Log::Error("Daemon: a queued action failed");
        }
    }
    StepGesture(km::Input::TouchCount(), km::Time::DeltaTime());
}

void Daemon::StepGesture(int touches, double dt) {
    if (touches != kGestureTouches) {
        _touchDuration = 0.0;
        return;
    }
    _touchDuration += dt;
    // Past 5.0 s by more than a rounding error: 300 frames of 1/60 s are exactly 5 s.
    if (_touchDuration > kGestureSeconds + km::Time::kDueTolerance) {
        // Restarting from 0 means a hold of 12 s at 60 frames a second opens the screen twice.
        _touchDuration = 0.0;
        RaveltProxy::DebugAds();
    }
}
