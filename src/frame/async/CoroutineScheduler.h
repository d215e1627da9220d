#pragma once
// A small scheduler of resumable routines stepped by the main-thread queue once per frame (battle
// code uses it for timed sequences). Routines are `Fiber` coroutines that say what to wait for
// with co_yield; only these waits exist, so an unexpected yield cannot be written:
//
//   Fiber EndSequence() {
//       co_yield nullptr;   // the next update (one frame)
//       co_yield 3;         // 3 frames later
//       co_yield 1.5f;      // 1.5 s of game time later (double works too)
//       co_yield other;     // until the node `other` has finished
//       co_yield Fiber::Pending{"BundleRequest"};  // logged; stepped again at the next update
//   }
//   std::shared_ptr<CoroutineNode> node = scheduler.StartCoroutine(EndSequence());
//
// StartCoroutine does not run the body; a new node waits for nothing and is stepped at the next
// update. An update walks the nodes from the most recently started one. For each node the first
// rule that applies: its frame wait is due (waitForFrame > 0 and <= frame); its time wait is due
// (waitForTime > 0 and reached, with the engine's due tolerance); the node it waits for has
// finished; it waits for nothing. A due node is stepped: its routine runs to the next co_yield,
// or to its end, where the node is marked finished and leaves the list. A routine that throws
// ends there (one error line). Main thread only.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

class CoroutineNode;

class Fiber {
public:
    // A pending request the routine is waiting on (for instance a bundle-file load): the type
    // name is logged and no wait is set.
    struct Pending {
        std::string_view typeName;
    };

    enum class WaitKind { Frames, Seconds, Node, None };

    struct promise_type {
        WaitKind kind = WaitKind::Frames;
        int frames = 1;
        double seconds = 0;
        std::shared_ptr<CoroutineNode> node;
        std::string_view pendingName;
        bool failed = false;

        Fiber get_return_object() { return Fiber(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always yield_value(std::nullptr_t) { return Set(WaitKind::Frames, 1, 0); }
        std::suspend_always yield_value(int n) { return Set(WaitKind::Frames, n, 0); }
        std::suspend_always yield_value(float s) { return Set(WaitKind::Seconds, 0, s); }
        std::suspend_always yield_value(double s) { return Set(WaitKind::Seconds, 0, s); }
        std::suspend_always yield_value(std::shared_ptr<CoroutineNode> other) {
            Set(WaitKind::Node, 0, 0);
            node = std::move(other);
            return {};
        }
        std::suspend_always yield_value(Pending p) {
            Set(WaitKind::None, 0, 0);
            pendingName = p.typeName;
            return {};
        }
        // Not a wait: a boolean would silently count as frames.
        std::suspend_always yield_value(bool) = delete;

    private:
        std::suspend_always Set(WaitKind k, int n, double s) {
            kind = k;
            frames = n;
            seconds = s;
            node.reset();
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Fiber() = default;
    explicit Fiber(Handle h) : h_(h) {}
    Fiber(Fiber&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Fiber& operator=(Fiber&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Fiber(const Fiber&) = delete;
    Fiber& operator=(const Fiber&) = delete;
    ~Fiber() {
        if (h_) h_.destroy();
    }

    bool IsValid() const { return static_cast<bool>(h_); }
    // Runs to the next co_yield; false once the routine has ended.
    bool Resume();
    promise_type& Promise() { return h_.promise(); }

private:
    Handle h_;
};

class CoroutineNode {
public:
    bool finished() const { return finished_; }

    int64_t waitForFrame = -1;  // -1: none
    double waitForTime = -1.0;  // -1: none
    std::shared_ptr<CoroutineNode> waitForCoroutine;

private:
    friend class CoroutineScheduler;
    CoroutineNode* listPrevious = nullptr;
    std::shared_ptr<CoroutineNode> listNext;
    Fiber fiber;
    bool finished_ = false;
    bool linked_ = false;
};

class CoroutineScheduler {
public:
    static constexpr double Approximate = 0.001;

    CoroutineScheduler() = default;
    ~CoroutineScheduler();
    CoroutineScheduler(const CoroutineScheduler&) = delete;
    CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

    // Null for an empty fiber; otherwise a new node at the head of the list.
    std::shared_ptr<CoroutineNode> StartCoroutine(Fiber fiber);
    // Drops every node (none of them runs again).
    void StopAllCoroutines();
    bool HasCoroutines() const { return first != nullptr; }
    void UpdateAllCoroutines(int64_t frame, double time);

private:
    void Step(const std::shared_ptr<CoroutineNode>& node);
    void Unlink(CoroutineNode& node);

    std::shared_ptr<CoroutineNode> first;
    int64_t currentFrame = 0;
    double currentTime = 0;
};
