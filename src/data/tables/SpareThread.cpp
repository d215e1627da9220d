#include "data/tables/SpareThread.h"

#include <system_error>
#include <utility>

namespace tabfile {

SpareThread::SpareThread(std::function<void()> work) : work_(std::move(work)) {
    try {
        thread_ = std::thread([this] {
            if (Claim()) work_();
        });
    } catch (const std::system_error&) {
        // No thread: Finish() runs the work.
    }
}

SpareThread::~SpareThread() {
    Claim();
    if (thread_.joinable()) thread_.join();
}

void SpareThread::Finish() {
    if (Claim()) work_();
    if (thread_.joinable()) thread_.join();
}

}  // namespace tabfile
