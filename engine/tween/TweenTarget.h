#pragma once
// TweenTarget: what a tween animates, for two purposes only: identity (kill, pause and resume
// by target) and liveness (a tween whose target has died is dropped without a word: no setter
// call, no completion callback). A null target is "free": it is always alive and no by-target
// call reaches it.
//
// A GameObject converts implicitly (`Tweens::Kill(obj)`); a destroyed object reads as dead from
// the moment Destroy is called. Other owners (a UI widget, a test fixture) make a Custom target
// from their own key and liveness check. A tween that writes into a component should target the
// component's object and keep a Handle to the component in its setter.

#include <cstdint>

namespace km {

class GameObject;

struct TweenTarget {
    using AliveFn = bool (*)(uint64_t key);

    uint64_t key = 0;
    AliveFn alive = nullptr;  // null: always alive

    TweenTarget() = default;
    // The object's identity; null for a null pointer.
    TweenTarget(const GameObject* object);  // NOLINT: implicit on purpose
    static TweenTarget Custom(uint64_t key, AliveFn alive) {
        TweenTarget t;
        t.key = key;
        t.alive = alive;
        return t;
    }

    bool IsNull() const { return key == 0 && alive == nullptr; }
    bool IsAlive() const { return alive == nullptr || alive(key); }
    friend bool operator==(const TweenTarget&, const TweenTarget&) = default;
};

}  // namespace km
