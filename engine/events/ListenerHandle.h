#pragma once
// A messenger listener's handle. Cancel is null-safe and idempotent; a handle reads as stale
// once its listener was removed (by Cancel, RemoveListener, Cleanup or a reset).
// `Subscription` owns a handle and cancels it when destroyed: keep one as a member to tie a
// listener to an object's lifetime.

#include <utility>

#include "engine/core/SlotMap.h"

namespace km {

struct ListenerHandle {
    SlotId id;

    bool IsNull() const { return id.IsNull(); }
    explicit operator bool() const { return !id.IsNull(); }
    // Whether the listener is still registered.
    bool IsActive() const;
    // Removes the listener (when still registered) and clears the handle.
    void Cancel();
    friend bool operator==(const ListenerHandle&, const ListenerHandle&) = default;
};

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(ListenerHandle handle) : handle_(handle) {}
    ~Subscription() { handle_.Cancel(); }
    Subscription(Subscription&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            handle_.Cancel();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    const ListenerHandle& Handle() const { return handle_; }
    void Cancel() { handle_.Cancel(); }
    // Gives the handle up without cancelling it.
    ListenerHandle Release() { return std::exchange(handle_, {}); }

private:
    ListenerHandle handle_;
};

}  // namespace km
