// The one add/remove-during-dispatch mechanism every engine list uses.
#include "engine/core/PhaseList.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/CallbackList.h"

namespace {

using km::SlotId;

// Ids as a slot map hands them out: `index` names the slot, `generation` its use.
SlotId Id(uint32_t index, uint32_t generation = 1) {
    return SlotId{index, generation};
}

std::vector<uint32_t> Collect(km::PhaseList<SlotId>& list) {
    std::vector<uint32_t> seen;
    list.ForEach([&](SlotId v) { seen.push_back(v.index); });
    return seen;
}

TEST(PhaseList, OrdersByPriorityThenInsertion) {
    km::PhaseList<SlotId> list;
    list.Add(Id(1));
    list.Add(Id(2), 5);
    list.Add(Id(3), -1);
    list.Add(Id(4));
    list.Add(Id(5), 5);
    EXPECT_EQ(Collect(list), (std::vector<uint32_t>{3, 1, 4, 2, 5}));
}

TEST(PhaseList, AdditionsDuringAPassJoinAfterItAndRemovalsAreTombstones) {
    km::PhaseList<SlotId> list;
    for (uint32_t i = 1; i <= 4; ++i)
        list.Add(Id(i));
    std::vector<uint32_t> seen;
    list.ForEach([&](SlotId v) {
        seen.push_back(v.index);
        if (v.index == 1) {
            list.Add(Id(10));    // not seen by this pass
            list.Remove(Id(3));  // not yet visited: skipped
            list.Remove(Id(1));  // itself: harmless
        }
        if (v.index == 2) list.Add(Id(0), -5);  // ordered place, next pass
    });
    EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 4}));
    EXPECT_EQ(Collect(list), (std::vector<uint32_t>{0, 2, 4, 10}));
    EXPECT_EQ(list.Size(), 4u);
}

TEST(PhaseList, NestedPassesSettleOnlyAtTheOutermost) {
    km::PhaseList<SlotId> list;
    list.Add(Id(1));
    list.Add(Id(2));
    std::vector<uint32_t> inner;
    list.ForEach([&](SlotId v) {
        if (v.index != 1) return;
        list.Add(Id(3));
        list.Remove(Id(2));
        list.ForEach([&](SlotId w) { inner.push_back(w.index); });
    });
    EXPECT_EQ(inner, (std::vector<uint32_t>{1}));
    EXPECT_EQ(Collect(list), (std::vector<uint32_t>{1, 3}));
}

TEST(PhaseList, RemovingAPendingAdditionDropsIt) {
    km::PhaseList<SlotId> list;
    list.Add(Id(1));
    list.ForEach([&](SlotId) {
        list.Add(Id(2));
        EXPECT_TRUE(list.Remove(Id(2)));
    });
    EXPECT_EQ(Collect(list), (std::vector<uint32_t>{1}));
}

TEST(PhaseList, ForEachRemovingDropsEntriesInPlace) {
    km::PhaseList<SlotId> list;
    for (uint32_t i = 1; i <= 5; ++i)
        list.Add(Id(i));
    list.ForEachRemoving([&](SlotId v) {
        if (v.index == 2) list.Remove(Id(2));  // removed twice in one step: counted once
        return v.index % 2 == 0;
    });
    EXPECT_EQ(Collect(list), (std::vector<uint32_t>{1, 3, 5}));
    EXPECT_EQ(list.Size(), 3u);
}

TEST(PhaseList, AnIdIsListedOnceAndANewerIdOfItsSlotReplacesTheStaleOne) {
    km::PhaseList<SlotId> list;
    list.Add(Id(1));
    list.Add(Id(2));
    EXPECT_FALSE(list.Add(Id(1)));  // already listed: stays where it is
    EXPECT_EQ(Collect(list), (std::vector<uint32_t>{1, 2}));
    // Slot 1 freed and given anew: the new id joins at the end, the stale one is gone.
    EXPECT_TRUE(list.Add(Id(1, 2)));
    std::vector<SlotId> seen;
    list.ForEach([&](SlotId v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<SlotId>{Id(2), Id(1, 2)}));
    EXPECT_FALSE(list.Contains(Id(1)));
    EXPECT_FALSE(list.Remove(Id(1)));
    EXPECT_TRUE(list.Contains(Id(1, 2)));
    EXPECT_EQ(list.Size(), 2u);
}

TEST(PhaseList, ManyRemovalsInAndOutsideAPassKeepTheRestInOrder) {
    // Thousands of components disabled and enabled again, the way a level clears a field.
    constexpr uint32_t kCount = 5000;
    km::PhaseList<SlotId> list;
    list.Add(Id(kCount), -1);  // one entry with its own order, ahead of the rest
    for (uint32_t i = 0; i < kCount; ++i)
        list.Add(Id(i));
    for (uint32_t i = 0; i < kCount; i += 2)
        EXPECT_TRUE(list.Remove(Id(i)));  // outside a pass
    EXPECT_FALSE(list.Remove(Id(0)));
    EXPECT_EQ(list.Size(), kCount / 2 + 1);
    // During a pass: every third one left goes, the first half removed comes back after it.
    list.ForEach([&](SlotId v) {
        if (v.index != kCount) return;
        for (uint32_t i = 1; i < kCount; i += 6)
            list.Remove(Id(i));
        for (uint32_t i = 0; i < kCount / 2; i += 2)
            list.Add(Id(i, 2));
    });
    std::vector<uint32_t> expected{kCount};
    for (uint32_t i = 1; i < kCount; i += 2)
        if (i % 6 != 1) expected.push_back(i);
    for (uint32_t i = 0; i < kCount / 2; i += 2)
        expected.push_back(i);
    EXPECT_EQ(Collect(list), expected);
    EXPECT_EQ(list.Size(), expected.size());
    for (uint32_t i = 0; i < kCount; ++i) {
        const bool listed = (i % 2 == 1 && i % 6 != 1) || (i % 2 == 0 && i < kCount / 2);
        ASSERT_EQ(list.Contains(Id(i, i % 2 == 0 ? 2 : 1)), listed) << i;
    }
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
