// Callbacks from several SDK threads at once while the main thread subscribes and unsubscribes:
// every one arrives exactly once, each thread's in the order it raised them.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/jbridge/JObject.h"
#include "engine/loop/FrameLoop.h"
#include "services/bridge/AppProxy.h"
#include "services/bridge/Daemon.h"
#include "services/bridge/EventAgent.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

class CallbackThreadsTest : public EngineTest {};

// Each thread sends its own number as the network and a running index as the placement, so the
// receiver can sort arrivals by thread and check the order within each. No order between threads
// is required.
TEST_F(CallbackThreadsTest, FourThreadsTenThousandCallbacksEachOnceInEachThreadsOrder) {
    constexpr int kThreads = 4;
    constexpr int kEach = 2500;
    Daemon::Init();
    jni::Ref proxy = AppProxy::Make();
    // Written by the handler, which runs inside FrameLoop::Step on the main thread, so the vectors
    // need no lock although four threads raise the callbacks.
    std::vector<std::vector<int>> got(kThreads);
    EventAgent::onRewardedAdLoaded().Add([&got](const std::string& network, const std::string& placement) {
        got[static_cast<size_t>(std::stoi(network))].push_back(std::stoi(placement));
    });
    std::atomic<int> extra{0};

    std::vector<std::thread> threads;
    // The thread number is captured by value because the loop changes it, and each thread holds
    // its own reference to the proxy.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([proxy, t] {
            for (int i = 0; i < kEach; ++i) {
                const jni::Value args[] = {std::to_string(t), std::to_string(i)};
                proxy->Call("triggerRewardedAdLoaded", args);
            }
        });
    int frames = 0;
    size_t total = 0;
    // One callback runs per frame, so 10000 frames could suffice if the queue never ran dry. The
    // limit of 500000 keeps a lost callback from looping forever.
    while (total < static_cast<size_t>(kThreads * kEach) && frames < 50 * kThreads * kEach) {
        // Subscribe and unsubscribe around every frame while the threads raise.
        const auto token = EventAgent::onRewardedAdLoaded().Add(
            [&extra](const std::string&, const std::string&) { extra.fetch_add(1); });
        FrameLoop::Step(1);
        EventAgent::onRewardedAdLoaded().Remove(token);
        ++frames;
        total = 0;
        for (const auto& g : got)
            total += g.size();
    }
    // Joined before any assertion: a fatal one returns from the test, and destroying a joinable
    // std::thread ends the program.
    for (auto& th : threads)
        th.join();
    // Three more frames give a duplicated callback time to arrive and break the exact sizes below.
    FrameLoop::Step(3);

    for (int t = 0; t < kThreads; ++t) {
        SCOPED_TRACE("thread " + std::to_string(t));
        ASSERT_EQ(got[static_cast<size_t>(t)].size(), static_cast<size_t>(kEach));
        for (int i = 0; i < kEach; ++i)
            ASSERT_EQ(got[static_cast<size_t>(t)][static_cast<size_t>(i)], i);
    }
    // One temporary subscriber exists during each frame of the loop, so it counts each callback
    // once: 4 times 2500 is 10000.
    EXPECT_EQ(extra.load(), kThreads * kEach) << "the frame's own subscriber saw every one too";
    EXPECT_EQ(Daemon::Pending(), 0u);
}

}  // namespace
}  // namespace km::test
