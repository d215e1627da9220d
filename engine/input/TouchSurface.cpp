/*
 * Emulates a touch screen: calls between frames change finger states, and EndFrame turns them into
 * one touch per finger and moves the states on. A finger must be seen as Began before it can end,
 * so a lift or cancel in its first frame is held over to the next. A finished finger stays as Gone
 * until the next EndFrame or a new Down with its number clears it.
 */
#include "engine/input/TouchSurface.h"

#include <algorithm>

namespace km {

// Down refuses a number that is found here, so at most one live entry has it. The pointer goes
// stale once fingers_ grows or shrinks.
TouchSurface::Finger* TouchSurface::Find(int finger) {
    for (Finger& f : fingers_)
        if (f.id == finger && f.state != State::Gone) return &f;
    return nullptr;
}

const TouchSurface::Finger* TouchSurface::Find(int finger) const {
    return const_cast<TouchSurface*>(this)->Find(finger);
}

bool TouchSurface::IsDown(int finger) const {
    const Finger* f = Find(finger);
    // A finger with a lift held over counts as up at once, though its Ended touch is still to
    // come.
    return f && (f->state == State::Fresh || f->state == State::Down) && !f->upPending;
}

bool TouchSurface::Down(int finger, const glm::vec2& position, std::string* error) {
    if (Find(finger)) {
        if (error) *error = "finger " + std::to_string(finger) + " is already down";
        return false;
    }
    std::erase_if(fingers_, [&](const Finger& f) { return f.id == finger; });  // a Gone one
    Finger f;
    f.id = finger;
    f.position = position;
    // reported is the position last shown to the outside; EndFrame measures deltaPosition from it.
    f.reported = position;
    fingers_.push_back(f);
    return true;
}

bool TouchSurface::Move(int finger, const glm::vec2& position, std::string* error) {
    Finger* f = Find(finger);
    if (!f || f->state == State::Lifting || f->state == State::Cancelling || f->upPending) {
        if (error) *error = "finger " + std::to_string(finger) + " is not down";
        return false;
    }
    // Several moves within one frame merge: 10 to 15 to 30 is reported as one Moved with a delta
    // of 20.
    f->position = position;
    if (f->state == State::Fresh) f->reported = position;
    return true;
}

bool TouchSurface::Up(int finger, std::string* error) {
    Finger* f = Find(finger);
    if (!f || f->state == State::Lifting || f->state == State::Cancelling || f->upPending) {
        if (error) *error = "finger " + std::to_string(finger) + " is not down";
        return false;
    }
    if (f->state == State::Fresh) {
        // Going straight to Lifting would lose the Began touch. The flag lets this frame report
        // Began and the next one Ended.
        f->upPending = true;
    } else {
        f->state = State::Lifting;
    }
    return true;
}

bool TouchSurface::Cancel(int finger, std::string* error) {
    Finger* f = Find(finger);
    // Unlike Up, this accepts a finger whose lift is held over; the cancel then replaces that
    // lift.
    if (!f || f->state == State::Lifting || f->state == State::Cancelling) {
        if (error) *error = "finger " + std::to_string(finger) + " is not down";
        return false;
    }
    if (f->state == State::Fresh) {
        f->upPending = true;  // seen once as Began, then Cancelled
        f->cancelled = true;
    } else {
        f->state = State::Cancelling;
    }
    return true;
}

// Call once per frame, with now not decreasing. The returned list is reused and holds until the
// next EndFrame or Clear.
const std::vector<Touch>& TouchSurface::EndFrame(double now) {
    std::erase_if(fingers_, [](const Finger& f) { return f.state == State::Gone; });
    touches_.clear();
    for (Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaPosition = f.position - f.reported;
        // Taken before lastChange is updated: a finger that moved at 1.0 s and then rests has
        // deltaTime 0.5 at 1.5 s.
        t.deltaTime = static_cast<float>(now - f.lastChange);
        switch (f.state) {
            case State::Fresh:
                t.phase = TouchPhase::Began;
                t.deltaPosition = glm::vec2(0.0f);
                t.deltaTime = 0.0f;
                f.lastChange = now;
                f.state = State::Down;
                break;
            case State::Down:
                // A lift or cancel held over from the Began frame is delivered here.
                if (f.upPending) {
                    t.phase = f.cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
                    f.state = State::Gone;
                } else if (t.deltaPosition != glm::vec2(0.0f)) {
                    t.phase = TouchPhase::Moved;
                    f.lastChange = now;
                } else {
                    t.phase = TouchPhase::Stationary;
                }
                break;
            case State::Lifting:
                t.phase = TouchPhase::Ended;
                f.state = State::Gone;
                break;
            case State::Cancelling:
                t.phase = TouchPhase::Cancelled;
                f.state = State::Gone;
                break;
            case State::Gone:
                break;
        }
        // Must follow the delta above, which needs the previous frame's position.
        f.reported = f.position;
        touches_.push_back(t);
    }
    return touches_;
}

// Drops the fingers without reporting Ended or Cancelled for them.
void TouchSurface::Clear() {
    fingers_.clear();
    touches_.clear();
}

}  // namespace km
