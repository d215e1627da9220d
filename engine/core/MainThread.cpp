#include "engine/core/MainThread.h"

#include <thread>

namespace km {
namespace {

// Set during static initialisation, which runs on the main thread before main.
const std::thread::id kMainThread = std::this_thread::get_id();

}  // namespace

bool IsMainThread() {
    return std::this_thread::get_id() == kMainThread;
}

}  // namespace km
