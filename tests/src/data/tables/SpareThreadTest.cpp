// The spare thread the table load hashes the body on: the work runs once, on whichever thread
// gets to it first, and the thread is joined on every path.
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

#include "data/tables/SpareThread.h"

namespace {

using tabfile::SpareThread;

TEST(SpareThreadTest, WorkBegunOnTheSpareThreadIsDoneThereAndFinishWaitsForIt) {
    std::latch started(1), go(1);
    std::thread::id ranOn;
    int runs = 0;
    SpareThread spare([&] {
        started.count_down();
        go.wait();
        ranOn = std::this_thread::get_id();
        ++runs;
    });
    started.wait();
    go.count_down();
    spare.Finish();
    EXPECT_EQ(runs, 1);
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(SpareThreadTest, TheWorkRunsOnceWhicheverThreadGetsToIt) {
    for (int i = 0; i < 200; ++i) {
        int runs = 0;
        SpareThread spare([&] { ++runs; });
        if (i % 2) std::this_thread::yield();  // now and then give the spare thread a head start
        spare.Finish();
        ASSERT_EQ(runs, 1) << i;
    }
}

TEST(SpareThreadTest, DroppedUnfinishedItWaitsForBegunWorkAndStartsNoOther) {
    std::latch started(1), go(1);
    std::atomic<bool> done{false};
    {
        SpareThread spare([&] {
            started.count_down();
            go.wait();
            done = true;
        });
        started.wait();
        go.count_down();
    }  // an unjoined thread would end the process here
    EXPECT_TRUE(done);

    for (int i = 0; i < 50; ++i) {
        std::atomic<int> runs{0};
        {
            SpareThread spare([&] { ++runs; });
        }
        EXPECT_LE(runs, 1);  // joined at once, the work run by the spare thread or not at all
    }
}

}  // namespace
