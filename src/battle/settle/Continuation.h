#pragma once
// The continuation of a settlement panel (the match's game-over step): it runs once, however
// many of the continue button, the advert's close and a late timer ask for it. Main thread.

#include <functional>
#include <utility>

namespace settle {

// A panel's continuation: Run invokes it the first time only (an empty one counts as run).
class Continuation {
public:
    void Set(std::function<void()> callBack) { callBack_ = std::move(callBack); }
    bool HasRun() const { return ran_; }
    void Run() {
        if (ran_) return;
        ran_ = true;
        if (auto cb = std::move(callBack_)) cb();
    }

private:
    std::function<void()> callBack_;
    bool ran_ = false;
};

}  // namespace settle
