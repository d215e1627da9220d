#pragma once
// AsyncOperation: something that finishes over several frames (a scene load, a file read, a
// resource load). Other modules implement it; routines can wait on one (`WaitAsync`, see
// Routine.h), which checks IsDone once per frame from the frame after the wait began.

namespace km {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    // 0..1, readable every frame.
    virtual float Progress() const = 0;
    virtual bool IsDone() const = 0;
};

}  // namespace km
