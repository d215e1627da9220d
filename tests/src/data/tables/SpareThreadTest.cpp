// The spare thread the table load reads the rows on: the work runs once, on whichever thread gets
// to it first, and is never left running past its owner; the thread is kept for later work.
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

#include "data/tables/SpareThread.h"
#include "engine/core/ServiceRegistry.h"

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

// Work that the spare thread has begun, handed to it with the latch pattern above; the id of the
// thread it ran on.
std::thread::id RunOnSpare() {
    std::latch started(1);
    std::thread::id ranOn;
    SpareThread spare([&] {
        ranOn = std::this_thread::get_id();
        started.count_down();
    });
    started.wait();
    spare.Finish();
    return ranOn;
}

TEST(SpareThreadTest, OneThreadServesLaterWorkUntilTheResetEndsIt) {
    const std::thread::id first = RunOnSpare();
    EXPECT_NE(first, std::this_thread::get_id());
    EXPECT_EQ(RunOnSpare(), first);
    km::ServiceRegistry::ResetAll();  // joins the thread; the next work starts another
    EXPECT_NE(RunOnSpare(), std::this_thread::get_id());
}

TEST(SpareThreadTest, WorkHandedOverWhileTheThreadIsBusyRunsOnItsCaller) {
    std::latch started(1), go(1);
    SpareThread busy([&] {
        started.count_down();
        go.wait();
    });
    started.wait();
    std::thread::id ranOn;
    SpareThread second([&] { ranOn = std::this_thread::get_id(); });
    second.Finish();  // at once, without waiting for `busy`
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    go.count_down();
    busy.Finish();
}

}  // namespace
