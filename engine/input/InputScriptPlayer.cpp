/*
 * Turns script actions into one InputFrame per sampled frame. Actions act on an emulated touch
 * surface and on the frame's event lists; work for later is stored, either in pending_ with a
 * frame number or in waiting_ until a resolver or handler answers. Sample drains these stores and
 * the due actions in a fixed order, then lets the surface turn finger states into touches. The
 * first error is kept in error_ and stops further script work.
 */
#include "engine/input/InputScriptPlayer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace km {
namespace {

// The point at fraction u (0..1) of the polyline's length.
glm::vec2 AlongPath(const std::vector<glm::vec2>& path, double u) {
    // Worked example: (100,100), (100,300), (300,300) has length 400. u = 0.25 wants 100 and gives
    // (100,200); u = 0.75 wants 300, takes off the first segment's 200 and stops halfway along the
    // second, at (200,300). The path must hold at least one point.
    double total = 0;
    for (size_t i = 1; i < path.size(); ++i)
        total += glm::length(path[i] - path[i - 1]);
    if (u >= 1.0 || total <= 0) return path.back();
    double want = u * total;
    for (size_t i = 1; i < path.size(); ++i) {
        double seg = glm::length(path[i] - path[i - 1]);
        // The seg > 0 test skips repeated points, which could otherwise divide by zero.
        if (want <= seg && seg > 0) {
            float f = static_cast<float>(want / seg);
            return path[i - 1] + (path[i] - path[i - 1]) * f;
        }
        want -= seg;
    }
    // Rounding in the subtractions can leave want slightly above the last segment.
    return path.back();
}

}  // namespace

// done_ takes its size from script_, not from the moved-from parameter, so script_ must stay
// declared before done_.
InputScriptPlayer::InputScriptPlayer(InputScript script)
    : script_(std::move(script)), done_(script_.Actions().size(), false) {}

InputScriptPlayer::~InputScriptPlayer() {
    DetachFromFrameLoop();
}

void InputScriptPlayer::Fail(int line, const std::string& what) {
    // The first error wins: a later failure neither replaces it nor logs again.
    if (HasError()) return;
    error_ = "input script " + script_.Name() + " line " + std::to_string(line) + ": " + what;
    Log::Error(error_);
}

void InputScriptPlayer::TapAt(const InputAction& a, int64_t frame, const glm::vec2& p) {
    std::string why;
    if (!surface_.Down(a.finger, p, &why)) {
        Fail(a.line, why);
        return;
    }
    // A tap in frame 5 reports Began in 5 and Ended in 6. The surface still holds the finger
    // during frame 6, so the same finger can go down again from frame 7 on.
    pending_.push_back(Pending{frame + 1, a.line, Pending::Op::Up, a.finger, 0, p});
}

void InputScriptPlayer::Run(const InputAction& a, int64_t frame, double time) {
    std::string why;
    auto check = [&](bool ok) {
        if (!ok) Fail(a.line, why);
    };
    auto tapAt = [&](const glm::vec2& p) { TapAt(a, frame, p); };
    switch (a.type) {
        case InputAction::Type::Down:
            check(surface_.Down(a.finger, a.points[0], &why));
            break;
        case InputAction::Type::Move:
            check(surface_.Move(a.finger, a.points[0], &why));
            break;
        case InputAction::Type::Up:
            if (!a.points.empty()) check(surface_.Move(a.finger, a.points[0], &why));
            if (!HasError()) check(surface_.Up(a.finger, &why));
            break;
        case InputAction::Type::Cancel:
            check(surface_.Cancel(a.finger, &why));
            break;
        case InputAction::Type::Drag:
            check(surface_.Down(a.finger, a.points[0], &why));
            if (HasError()) break;
            // With frame 10 and N = 4 the moves fall in frames 11 to 14, the last at u = 1, and
            // the lift in frame 15.
            for (int j = 1; j <= a.frames; ++j) {
                glm::vec2 p = AlongPath(a.points, double(j) / a.frames);
                pending_.push_back(Pending{frame + j, a.line, Pending::Op::Move, a.finger, 0, p});
            }
            pending_.push_back(Pending{frame + a.frames + 1, a.line, Pending::Op::Up, a.finger, 0, {}});
            break;
        case InputAction::Type::Tap:
            tapAt(a.points[0]);
            break;
        case InputAction::Type::TapButton: {
            std::optional<glm::vec2> p;
            if (resolver_) p = resolver_(a.path);
            if (!p) {
                Fail(a.line, "no single button at path \"" + a.path + "\"");
                break;
            }
            tapAt(*p);
            break;
        }
        case InputAction::Type::TapWait:
        case InputAction::Type::GuiPress:
            // The index comes from a pointer difference, so a must be an element of
            // script_.Actions(), not a copy. The wait counts from this frame's sampled time, not
            // from the line's WHEN.
            waiting_.push_back(Waiting{static_cast<size_t>(&a - script_.Actions().data()), time});
            break;
        case InputAction::Type::Key:
            // Press passes this test and the last one: key down now, key up queued for the next
            // frame.
            if (a.keyAct != InputAction::KeyAct::Up) frame_.keys.push_back(KeyEvent{a.key, true});
            if (a.keyAct == InputAction::KeyAct::Up) frame_.keys.push_back(KeyEvent{a.key, false});
            if (a.keyAct == InputAction::KeyAct::Press)
                pending_.push_back(Pending{frame + 1, a.line, Pending::Op::KeyUp, 0, a.key, {}});
            break;
        case InputAction::Type::Pause:
            frame_.appPause.push_back(true);
            break;
        case InputAction::Type::Resume:
            frame_.appPause.push_back(false);
            break;
        case InputAction::Type::DumpUi:
            frame_.dumpUi = true;
            break;
    }
}

// Polls the waiting lines in order and compacts the list in place: a line that is answered or
// times out is dropped, the others move down to index kept.
void InputScriptPlayer::RunWaits(int64_t frame, double time) {
    size_t kept = 0;
    for (size_t i = 0; i < waiting_.size(); ++i) {
        if (HasError()) return;
        const Waiting w = waiting_[i];
        const InputAction& a = script_.Actions()[w.action];
        const bool gui = a.type == InputAction::Type::GuiPress;
        auto within = [&a] { return fmt::format(" within {:g} s", a.waitSeconds); };
        // Lateness is acted on after the resolver or handler is asked, so an answer in the
        // deadline frame still counts. Waiting since 2 s with a 60 s limit, a line times out at
        // about 62 s.
        const bool late = time - w.since >= a.waitSeconds - Time::kDueTolerance;
        if (gui) {
            if (guiPress_ && guiPress_(a.path)) continue;
            if (late) {
                Fail(a.line, "no GUI button \"" + a.path + "\" drawn" + within());
                continue;
            }
        } else {
            std::optional<glm::vec2> p;
            if (waitResolver_) p = waitResolver_(a.path);
            if (p) {
                TapAt(a, frame, *p);
                continue;
            }
            if (late) {
                Fail(a.line, "no single button to tap at path \"" + a.path + "\"" + within());
                continue;
            }
        }
        waiting_[kept++] = w;
    }
    waiting_.resize(kept);
}

void InputScriptPlayer::RunPending(const Pending& p) {
    std::string why;
    bool ok = true;
    switch (p.op) {
        case Pending::Op::Move:
            ok = surface_.Move(p.finger, p.point, &why);
            break;
        case Pending::Op::Up:
            ok = surface_.Up(p.finger, &why);
            break;
        case Pending::Op::KeyUp:
            frame_.keys.push_back(KeyEvent{p.key, false});
            break;
    }
    if (!ok) Fail(p.line, why);
}

const InputFrame& InputScriptPlayer::Sample(int64_t frame, double time) {
    frame_.Clear();
    if (!HasError()) {
        // Follow-up steps of earlier actions first, in the order they were made.
        size_t kept = 0;
        // A step runs once its frame is reached or passed, so after skipped frames several drag
        // moves collapse into one. A key pressed in frames 1 and 2 gets its up before its new down
        // in frame 2.
        for (size_t i = 0; i < pending_.size(); ++i) {
            if (!HasError() && pending_[i].frame <= frame) {
                RunPending(pending_[i]);
            } else {
                pending_[kept++] = pending_[i];
            }
        }
        pending_.resize(kept);
        const auto& actions = script_.Actions();
        for (size_t i = 0; i < actions.size() && !HasError(); ++i) {
            if (done_[i]) continue;
            const InputAction& a = actions[i];
            bool due = a.byTime ? Time::Reached(time, a.time) : a.frame <= frame;
            if (!due) continue;
            // Actions are scanned in line order, not sorted by time; this mark keeps one whose
            // WHEN has passed from running again in later frames.
            done_[i] = true;
            Run(a, frame, time);
        }
        // Waits come last, so a line that became due just above is already asked about in this
        // frame.
        RunWaits(frame, time);
    }
    // Runs in the error state too, so fingers still down go on being reported.
    frame_.touches = surface_.EndFrame(time);
    return frame_;
}

// An error can leave actions or steps unrun and this false for good, so a loop waiting on it must
// also check HasError().
bool InputScriptPlayer::IsDone() const {
    return pending_.empty() && waiting_.empty() &&
           std::all_of(done_.begin(), done_.end(), [](bool d) { return d; });
}

void InputScriptPlayer::AttachToFrameLoop() {
    DetachFromFrameLoop();
    system_ = FrameSystems::Add(FramePhase::Input, "input script", [this] {
        Sample(Time::FrameCount(), Time::RealTime());
        // Sample replaces the touch list, so these touches last one frame and do not enter
        // surface_.
        if (extraTouches_) {
            std::vector<Touch> more = extraTouches_();
            frame_.touches.insert(frame_.touches.end(), more.begin(), more.end());
        }
        const InputFrame& f = frame_;
        Input::BeginFrame(f);
        if (f.dumpUi && dumpHandler_) dumpHandler_();
        if (pauseHandler_) {
            for (bool paused : f.appPause)
                pauseHandler_(paused);
        }
    });
}

void InputScriptPlayer::DetachFromFrameLoop() {
    FrameSystems::Remove(system_);
    system_ = {};
}

}  // namespace km
