#pragma once
// Fixture for the web client's tests: a clean engine with a persistent folder, and frames run
// until every web request has been answered (bounded by the transfers' own time-out).

#include <chrono>
#include <string>
#include <thread>

#include "engine/loop/FrameLoop.h"
#include "engine/net/WebRequests.h"
#include "src/frame/FrameFixture.h"
#include "support/LoopbackServer.h"

namespace nettest {

inline std::string Fixture(const std::string& name) {
    return std::string(KM_SOURCE_DIR) + "/tests/src/services/net/fixtures/" + name;
}

class NetTest : public frametest::FrameTest {
protected:
    // Steps frames until no request is pending; false when that takes longer than the time-out.
    bool RunUntilAnswered() {
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(km::WebRequests::kTimeoutMs + 1000);
        do {
            km::FrameLoop::Step(1);
            if (km::WebRequests::Pending() == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }
};

}  // namespace nettest
