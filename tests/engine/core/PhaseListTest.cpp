// The one add/remove-during-dispatch mechanism every engine list uses.
#include "engine/core/PhaseList.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/CallbackList.h"

namespace {

std::vector<int> Collect(km::PhaseList<int>& list) {
    std::vector<int> seen;
    list.ForEach([&](int v) { seen.push_back(v); });
    return seen;
}

TEST(PhaseList, OrdersByPriorityThenInsertion) {
    km::PhaseList<int> list;
    list.Add(1);
    list.Add(2, 5);
    list.Add(3, -1);
    list.Add(4);
    list.Add(5, 5);
    EXPECT_EQ(Collect(list), (std::vector<int>{3, 1, 4, 2, 5}));
}

TEST(PhaseList, AdditionsDuringAPassJoinAfterItAndRemovalsAreTombstones) {
    km::PhaseList<int> list;
    for (int i = 1; i <= 4; ++i)
        list.Add(i);
    std::vector<int> seen;
    list.ForEach([&](int v) {
        seen.push_back(v);
        if (v == 1) {
            list.Add(10);    // not seen by this pass
            list.Remove(3);  // not yet visited: skipped
            list.Remove(1);  // itself: harmless
        }
        if (v == 2) list.Add(0, -5);  // ordered place, next pass
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(Collect(list), (std::vector<int>{0, 2, 4, 10}));
    EXPECT_EQ(list.Size(), 4u);
}

TEST(PhaseList, NestedPassesSettleOnlyAtTheOutermost) {
    km::PhaseList<int> list;
    list.Add(1);
    list.Add(2);
    std::vector<int> inner;
    list.ForEach([&](int v) {
        if (v != 1) return;
        list.Add(3);
        list.Remove(2);
        list.ForEach([&](int w) { inner.push_back(w); });
    });
    EXPECT_EQ(inner, (std::vector<int>{1}));
    EXPECT_EQ(Collect(list), (std::vector<int>{1, 3}));
}

TEST(PhaseList, RemovingAPendingAdditionDropsIt) {
    km::PhaseList<int> list;
    list.Add(1);
    list.ForEach([&](int) {
        list.Add(2);
        EXPECT_TRUE(list.Remove(2));
    });
    EXPECT_EQ(Collect(list), (std::vector<int>{1}));
}

TEST(PhaseList, ForEachRemovingDropsEntriesInPlace) {
    km::PhaseList<int> list;
    for (int i = 1; i <= 5; ++i)
        list.Add(i);
    list.ForEachRemoving([&](int v) {
        if (v == 2) list.Remove(2);  // removed twice in one step: counted once
        return v % 2 == 0;
    });
    EXPECT_EQ(Collect(list), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(list.Size(), 3u);
}

TEST(CallbackList, SubscribersMayUnsubscribeAndSubscribeWhileCalled) {
    km::CallbackList<int> list;
    std::vector<int> calls;
    km::CallbackToken self;
    self = list.Add([&](int v) {
        calls.push_back(100 + v);
        list.Remove(self);  // removes itself while running
        list.Add([&](int w) { calls.push_back(200 + w); });
    });
    list.Add([&](int v) { calls.push_back(300 + v); });
    list.Invoke(1);
    list.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{101, 301, 302, 202}));
    list.Remove(self);  // twice: nothing
    EXPECT_EQ(list.Size(), 2u);
}

}  // namespace
