/*
 * Steps coroutines held in a linked list, one pass per update. UpdateAllCoroutines records the
 * frame and time and passes due nodes to Step, which resumes the fiber and turns the yielded
 * value, left in its promise, into the node's next wait. Ownership runs forward through `first`
 * and `listNext`; `listPrevious` is a plain pointer.
 */
#include "frame/async/CoroutineScheduler.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

void Fiber::promise_type::unhandled_exception() {
    // Returning normally takes the coroutine to its final suspend point, so Resume reports the end
    // and Step unlinks the node as usual.
    failed = true;
    km::Log::Error("CoroutineScheduler: an exception left a routine; the routine ends");
}

bool Fiber::Resume() {
    // Resuming a finished coroutine is undefined behaviour, hence the done() test first.
    if (!h_ || h_.done()) return false;
    h_.resume();
    return !h_.done();
}

CoroutineScheduler::~CoroutineScheduler() {
    StopAllCoroutines();
}

std::shared_ptr<CoroutineNode> CoroutineScheduler::StartCoroutine(Fiber fiber) {
    if (!fiber.IsValid()) return nullptr;
    auto node = std::make_shared<CoroutineNode>();
    node->fiber = std::move(fiber);
    node->linked_ = true;
    node->listNext = first;
    if (first) first->listPrevious = node.get();
    first = node;
    return node;
}

void CoroutineScheduler::StopAllCoroutines() {
    // Unlinked one by one so no chain of owners is left behind.
    std::shared_ptr<CoroutineNode> node = std::move(first);
    while (node) {
        std::shared_ptr<CoroutineNode> next = std::move(node->listNext);
        node->listPrevious = nullptr;
        node->linked_ = false;
        node = std::move(next);
    }
}

void CoroutineScheduler::UpdateAllCoroutines(int64_t frame, double time) {
    currentFrame = frame;
    currentTime = time;
    std::shared_ptr<CoroutineNode> node = first;
    while (node) {
        // Taken before the step, because Unlink empties `listNext`. Nodes started during the pass
        // go in at the head and wait for the next update; nodes stopped during it fail the
        // `linked_` test.
        std::shared_ptr<CoroutineNode> next = node->listNext;
        if (node->linked_) {
            CoroutineNode& n = *node;
            if (n.waitForFrame > 0 && n.waitForFrame <= frame) {
                // Cleared before the step, since Step sets only the new wait and an old one would
                // stay in force beside it.
                n.waitForFrame = -1;
                Step(node);
            } else if (n.waitForTime > 0 && km::Time::Reached(time, n.waitForTime)) {
                n.waitForTime = -1.0;
                Step(node);
            } else if (n.waitForCoroutine && n.waitForCoroutine->finished()) {
                n.waitForCoroutine.reset();
                Step(node);
            } else if (n.waitForFrame == -1 && std::abs(n.waitForTime + 1.0) < Approximate &&
                       !n.waitForCoroutine) {
                Step(node);
            }
        }
        node = std::move(next);
    }
}

void CoroutineScheduler::Step(const std::shared_ptr<CoroutineNode>& node) {
    if (!node->fiber.Resume()) {
        node->finished_ = true;
        Unlink(*node);
        return;
    }
    auto& p = node->fiber.Promise();
    switch (p.kind) {
        case Fiber::WaitKind::Frames:
            // A yield of 3 during frame 10 gives 13.
            node->waitForFrame = currentFrame + p.frames;
            break;
        case Fiber::WaitKind::Seconds:
            node->waitForTime = currentTime + p.seconds;
            break;
        case Fiber::WaitKind::Node:
            // A null node sets no wait, so the routine is stepped at the next update.
            node->waitForCoroutine = std::move(p.node);
            break;
        case Fiber::WaitKind::None:
            km::Log::Infof("CoroutineScheduler: {}", p.pendingName);
            break;
    }
}

void CoroutineScheduler::Unlink(CoroutineNode& node) {
    // A routine that calls StopAllCoroutines and then ends arrives here already unlinked.
    if (!node.linked_) return;
    std::shared_ptr<CoroutineNode> next = std::move(node.listNext);
    if (node.listPrevious) {
        // This drops the list's ownership of `node`; the reference held by UpdateAllCoroutines
        // keeps it alive for the writes below.
        node.listPrevious->listNext = next;
    } else {
        first = next;
    }
    if (next) next->listPrevious = node.listPrevious;
    node.listPrevious = nullptr;
    node.linked_ = false;
}
