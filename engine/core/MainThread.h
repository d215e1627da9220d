#pragma once
// The process's main thread: the thread that ran the program's static initialisation (the one
// that runs main, the frame loop and the tests). Work that blocks for seconds checks this to
// refuse running there.

namespace km {

// True on the main thread.
bool IsMainThread();

}  // namespace km
