// The spare threads the table load reads the rows on: the work runs once, on whichever thread gets
// to it first, and is never left running past its owner; the threads are kept for later work.
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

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

// Work that a spare thread has begun, handed to it with the latch pattern above; the id of the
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

// Hands over kCount pieces of work that wait until every one of them has begun: they can only all
// begin when each runs on a spare thread of its own, side by side. The threads' ids.
std::set<std::thread::id> OccupyEverySpareThread() {
    std::latch started(SpareThread::kCount);
    std::mutex mutex;
    std::set<std::thread::id> ids;
    std::vector<std::unique_ptr<SpareThread>> work;
    for (int i = 0; i < SpareThread::kCount; ++i) {
        work.push_back(std::make_unique<SpareThread>([&] {
            {
                std::lock_guard lock(mutex);
                ids.insert(std::this_thread::get_id());
            }
            started.arrive_and_wait();
        }));
    }
    started.wait();  // every piece has begun, so none is taken back below
    for (auto& w : work)
        w->Finish();
    return ids;
}

TEST(SpareThreadTest, TheThreadsRunWorkSideBySideAndServeLaterWorkUntilTheResetEndsThem) {
    const std::set<std::thread::id> pool = OccupyEverySpareThread();
    ASSERT_EQ(pool.size(), static_cast<size_t>(SpareThread::kCount));
    EXPECT_FALSE(pool.contains(std::this_thread::get_id()));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(pool.contains(RunOnSpare()));
    EXPECT_EQ(OccupyEverySpareThread(), pool);
    km::ServiceRegistry::ResetAll();  // joins the threads; the next work starts others
    EXPECT_NE(RunOnSpare(), std::this_thread::get_id());
}

TEST(SpareThreadTest, WorkHandedOverWhileEveryThreadIsBusyRunsOnItsCaller) {
    std::latch started(SpareThread::kCount), go(1);
    std::vector<std::unique_ptr<SpareThread>> busy;
    for (int i = 0; i < SpareThread::kCount; ++i) {
        busy.push_back(std::make_unique<SpareThread>([&] {
            started.count_down();
            go.wait();
        }));
    }
    started.wait();
    std::thread::id ranOn;
    SpareThread last([&] { ranOn = std::this_thread::get_id(); });
    last.Finish();  // at once, without waiting for the busy ones
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    go.count_down();
    for (auto& b : busy)
        b->Finish();
}

}  // namespace
