/*
 * Drives the event messenger through its static calls: listeners are added under a name with a
 * typed signature, a broadcast hands its arguments to them in registration order, and handles or
 * Subscription objects take them out again. The tests pin down what happens when a listener adds,
 * removes, broadcasts or cleans up in the middle of a delivery, which events survive Cleanup, and
 * that a mismatched signature is logged and skipped. Listeners note their calls in calls_, whose
 * whole content is then compared. The last tests cover trace texts, handle lifetime and
 * allocation.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/events/Messenger.h"
#include "support/AllocCounter.h"
#include "support/EngineTest.h"

// A game-side class with a trace text, outside the engine's namespace as the game's are.
namespace tracetext_fixture {
struct Row {
    int id = 0;
};
// Nothing registers this function: it sits in Row's own namespace, so an unqualified call with a
// Row finds it by argument-dependent lookup.
std::string TraceText(const Row& row) {
    return "row" + std::to_string(row.id);
}
}  // namespace tracetext_fixture

namespace km {
namespace {

enum class UIEnum { Splash = 0, Start = 1, Store = 6 };

inline constexpr EventId kTargetDead{"TARGET_DEAD"};

class MessengerTest : public test::EngineTest {
protected:
    std::vector<std::string> calls_;
};

TEST_F(MessengerTest, TypedListenersOfZeroToThreeArgumentsInRegistrationOrder) {
    Messenger::AddListener("START", [&] { calls_.push_back("start-1"); });
    Messenger::AddListener("START", [&] { calls_.push_back("start-2"); });
    Messenger::AddListener<int>("BATTLE_END",
                                [&](int level) { calls_.push_back("end " + std::to_string(level)); });
    Messenger::AddListener<int, bool>("SET_MATE_EQUIPMENT", [&](int id, bool done) {
        calls_.push_back("mate " + std::to_string(id) + (done ? " done" : " open"));
    });
    Messenger::AddListener<int, int, std::string>("SHOW_GUN_TIP", [&](int a, int b, const std::string& s) {
        calls_.push_back(std::to_string(a + b) + s);
    });

    Messenger::Broadcast("START");
    Messenger::Broadcast("BATTLE_END", 12);
    Messenger::Broadcast("SET_MATE_EQUIPMENT", 7, true);
    // The types are spelled out because "x" alone would be deduced as a character pointer, which
    // is another signature than std::string.
    Messenger::Broadcast<int, int, std::string>("SHOW_GUN_TIP", 1, 2, "x");
    Messenger::Broadcast("NOBODY_LISTENS", 1.5f);
    EXPECT_EQ(calls_, (std::vector<std::string>{"start-1", "start-2", "end 12", "mate 7 done", "3x"}));
    EXPECT_EQ(CountLog(""), 0);
}

// A broadcast calls the listeners that were there when it began, less those removed before their
// turn. In the first one "added" comes too late and "removed" is cancelled in time, which leaves a
// and b; the second one reaches "added" as well.
TEST_F(MessengerTest, DeliveryWorksFromASnapshot) {
    ListenerHandle later;
    ListenerHandle third;
    Messenger::AddListener("E", [&] {
        calls_.push_back("a");
        // The handle guards against a second registration when the event is broadcast again.
        if (!later) later = Messenger::AddListener("E", [&] { calls_.push_back("added"); });
        third.Cancel();  // registered after us: skipped in this broadcast
    });
    Messenger::AddListener("E", [&] { calls_.push_back("b"); });
    third = Messenger::AddListener("E", [&] { calls_.push_back("removed"); });

    Messenger::Broadcast("E");
    EXPECT_EQ(calls_, (std::vector<std::string>{"a", "b"}));
    calls_.clear();
    Messenger::Broadcast("E");
    EXPECT_EQ(calls_, (std::vector<std::string>{"a", "b", "added"}));
    EXPECT_EQ(Messenger::ListenerCount("E"), 3u);
}

TEST_F(MessengerTest, ListenersMayBroadcastAddAndRemoveDuringDelivery) {
    // Physics events nest: a hit opens bodies, which reports a boom, heard by the same listeners.
    int depth = 0;
    // The handle is declared before the listener is added, so that the lambda can capture it by
    // reference and cancel itself later.
    ListenerHandle self;
    self = Messenger::AddListener<int>("OPEN_ALL_RIGIBODY", [&](int n) {
        calls_.push_back("open " + std::to_string(n) + " depth " + std::to_string(depth));
        ++depth;
        if (n > 0) Messenger::Broadcast("OPEN_ALL_RIGIBODY", n - 1);
        Messenger::Broadcast("BOOM_DESTROY", 2.5f);
        --depth;
        if (n == 0) self.Cancel();  // removes itself while still being called
    });
    Messenger::AddListener<float>("BOOM_DESTROY", [&](float r) {
        calls_.push_back("boom");
        // Adds one silent listener for each boom. Two booms are heard, so the event ends with 1 +
        // 2 = 3 listeners.
        Messenger::AddListener<float>("BOOM_DESTROY", [](float) {});
    });
    Messenger::AddListener<int>("OPEN_ALL_RIGIBODY",
                                [&](int n) { calls_.push_back("second " + std::to_string(n)); });

    // The outer call gets n = 1 and broadcasts 0 before it reports its own boom. The inner
    // broadcast therefore finishes with "second 0" before the outer one goes on to "boom" and
    // "second 1". The first listener cancels itself at n = 0, but its outer call still runs to its
    // end.
    Messenger::Broadcast("OPEN_ALL_RIGIBODY", 1);
    EXPECT_EQ(calls_, (std::vector<std::string>{"open 1 depth 0", "open 0 depth 1", "boom", "second 0",
                                                "boom", "second 1"}));
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(Messenger::ListenerCount("OPEN_ALL_RIGIBODY"), 1u);
    EXPECT_EQ(Messenger::ListenerCount("BOOM_DESTROY"), 3u);
}

TEST_F(MessengerTest, RemovingTheLastListenerRemovesTheEvent) {
    auto a = Messenger::AddListener("FRUIT_TIME_OVER", [] {});
    auto b = Messenger::AddListener("FRUIT_TIME_OVER", [] {});
    EXPECT_TRUE(Messenger::HasEvent("FRUIT_TIME_OVER"));
    EXPECT_TRUE(Messenger::RemoveListener(a));
    EXPECT_FALSE(Messenger::RemoveListener(a));  // stale
    EXPECT_TRUE(Messenger::HasEvent("FRUIT_TIME_OVER"));
    b.Cancel();
    // Cancelling twice has no effect: the first call already left the handle null.
    b.Cancel();
    EXPECT_TRUE(b.IsNull());
    EXPECT_FALSE(Messenger::HasEvent("FRUIT_TIME_OVER"));
    ListenerHandle none;
    none.Cancel();
    EXPECT_FALSE(Messenger::RemoveListener(none));

    // With no listeners the event forgets its signature.
    EXPECT_TRUE(Messenger::AddListener<int>("FRUIT_TIME_OVER", [](int) {}));
    // Removing the last listener from inside its own broadcast.
    Messenger::Reset();
    ListenerHandle h;
    h = Messenger::AddListener("X", [&] {
        // The event is gone at once, not at the end of the broadcast that is still running.
        h.Cancel();
        EXPECT_FALSE(Messenger::HasEvent("X"));
    });
    Messenger::Broadcast("X");
    EXPECT_FALSE(Messenger::HasEvent("X"));
    EXPECT_EQ(CountLog(""), 0);
}

TEST_F(MessengerTest, CleanupKeepsPermanentEventsOnly) {
    Messenger::MarkAsPermanent("UPDATE_PLAYER_SCORE");
    Messenger::AddListener<bool>("UPDATE_PLAYER_SCORE", [&](bool) { calls_.push_back("score"); });
    auto gone = Messenger::AddListener("GET_CROWN", [&] { calls_.push_back("crown"); });
    // The mark belongs to the event's name, so it can come before there is a listener and the
    // event has to keep it until one is added.
    Messenger::MarkAsPermanent(kTargetDead);  // marked before any listener
    Messenger::AddListener(kTargetDead, [&] { calls_.push_back("dead"); });

    Messenger::Cleanup();  // a scene load
    EXPECT_TRUE(Messenger::HasEvent("UPDATE_PLAYER_SCORE"));
    EXPECT_TRUE(Messenger::HasEvent(kTargetDead));
    EXPECT_FALSE(Messenger::HasEvent("GET_CROWN"));
    // Cleanup also makes the handles of the dropped listeners stale.
    EXPECT_FALSE(gone.IsActive());
    Messenger::Broadcast("GET_CROWN");
    Messenger::Broadcast("UPDATE_PLAYER_SCORE", true);
    Messenger::Broadcast(kTargetDead);
    EXPECT_EQ(calls_, (std::vector<std::string>{"score", "dead"}));

    // Marks outlive the clean-up; a later listener of a non-permanent event goes at the next one.
    Messenger::AddListener("GET_CROWN", [] {});
    Messenger::Cleanup();
    EXPECT_TRUE(Messenger::IsPermanent("UPDATE_PLAYER_SCORE"));
    EXPECT_FALSE(Messenger::HasEvent("GET_CROWN"));
    EXPECT_TRUE(Messenger::HasEvent("UPDATE_PLAYER_SCORE"));
}

TEST_F(MessengerTest, CleanupDuringABroadcastSkipsTheDroppedListeners) {
    Messenger::AddListener("LOAD", [&] {
        calls_.push_back("loader");
        // The second listener is in the running broadcast's snapshot, yet it must not be called
        // once Cleanup has dropped it.
        Messenger::Cleanup();
    });
    Messenger::AddListener("LOAD", [&] { calls_.push_back("dropped"); });
    Messenger::Broadcast("LOAD");
    EXPECT_EQ(calls_, std::vector<std::string>{"loader"});
    EXPECT_FALSE(Messenger::HasEvent("LOAD"));
}

TEST_F(MessengerTest, SignatureMismatchLogsOneLineAndSkips) {
    // Three listeners show that a mismatch is logged once for the broadcast and not once for each
    // listener.
    for (int i = 0; i < 3; ++i)
        Messenger::AddListener<int>("ENTER_LEVEL", [&](int) { calls_.push_back("x"); });

    // The listeners already there fix the signature, so the newcomer is refused with a null handle
    // and they stay.
    auto refused = Messenger::AddListener<int, int>("ENTER_LEVEL", [](int, int) {});
    EXPECT_TRUE(refused.IsNull());
    EXPECT_EQ(CountLog("\"ENTER_LEVEL\": listener takes (int, int) but the event's listeners take (int)"), 1);

    ClearLog();
    Messenger::Broadcast("ENTER_LEVEL", 3.0f);
    Messenger::Broadcast("ENTER_LEVEL");
    // A long is not converted to int, even when the value would fit: the types must match exactly.
    Messenger::Broadcast("ENTER_LEVEL", 3L);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(CountLog("\"ENTER_LEVEL\": broadcast with (float)", LogLevel::Error), 1);
    EXPECT_EQ(CountLog("\"ENTER_LEVEL\": broadcast with ()", LogLevel::Error), 1);
    EXPECT_EQ(CountLog("\"ENTER_LEVEL\": broadcast with (long)", LogLevel::Error), 1);
    EXPECT_EQ(LogLines().size(), 3u);

    // Qualifiers and references do not make another signature; an enum is its own type.
    Messenger::Broadcast<const int&>("ENTER_LEVEL", 4);
    EXPECT_EQ(calls_.size(), 3u);
    Messenger::AddListener<UIEnum>("UI_OPEN", [&](UIEnum) { calls_.push_back("ui"); });
    // 6 is the value of UIEnum::Store, but a plain int does not match the enum's signature, so the
    // count stays at 3.
    Messenger::Broadcast("UI_OPEN", 6);
    EXPECT_EQ(calls_.size(), 3u);
}

TEST_F(MessengerTest, BroadcastsWriteEventTraceLinesWithSimpleArgumentTexts) {
    std::vector<std::string> trace;
    Trace::Enable([&](std::string_view line) { trace.emplace_back(line); });
    struct Target {};
    Target t;
    Messenger::Broadcast("START");
    Messenger::Broadcast("UI_OPEN", UIEnum::Store);
    Messenger::Broadcast<int, bool, std::string>("MIX", 3, false, "go");
    // 2.0 prints as 2, without a fraction. Target has no TraceText, so the pointer to it prints as
    // a question mark.
    Messenger::Broadcast("BOOM_DESTROY", 1.5f, 2.0, &t);
    EXPECT_EQ(trace, (std::vector<std::string>{"f0 event START", "f0 event UI_OPEN 6",
                                               "f0 event MIX 3 false go", "f0 event BOOM_DESTROY 1.5 2 ?"}));
}

TEST_F(MessengerTest, ClassArgumentsWithATraceTextPrintItThroughPointersAndSharedPointers) {
    std::vector<std::string> trace;
    Trace::Enable([&](std::string_view line) { trace.emplace_back(line); });
    using tracetext_fixture::Row;
    Row row{304};
    const Row* none = nullptr;
    auto shared = std::make_shared<Row>(Row{5});
    Messenger::Broadcast("BY_VALUE", row);
    // Both pointer types print the Row they point to, const or not, and a null pointer prints null
    // instead of being followed. The empty shared pointer below does the same.
    Messenger::Broadcast<Row*, const Row*>("BY_POINTER", &row, none);
    Messenger::Broadcast("BY_SHARED", shared, std::shared_ptr<Row>());
    EXPECT_EQ(trace, (std::vector<std::string>{"f0 event BY_VALUE row304", "f0 event BY_POINTER row304 null",
                                               "f0 event BY_SHARED row5 null"}));
}

TEST_F(MessengerTest, SubscriptionRemovesItsListenerWhenDestroyed) {
    {
        Subscription s(Messenger::AddListener("TIPS_OF_NOAD", [] {}));
        EXPECT_TRUE(Messenger::HasEvent("TIPS_OF_NOAD"));
        // The move hands over the removal duty: the listener stays until moved leaves the block,
        // and the emptied s must not remove it.
        Subscription moved = std::move(s);
        EXPECT_TRUE(Messenger::HasEvent("TIPS_OF_NOAD"));
    }
    EXPECT_FALSE(Messenger::HasEvent("TIPS_OF_NOAD"));
    // Handles from before a reset stay stale, also once their slots are reused.
    auto old = Messenger::AddListener("A", [] {});
    Messenger::Reset();
    // The new listener may get the slot that old still names. Removing through old must fail and
    // leave fresh in place.
    auto fresh = Messenger::AddListener("B", [] {});
    EXPECT_FALSE(old.IsActive());
    EXPECT_FALSE(Messenger::RemoveListener(old));
    EXPECT_TRUE(fresh.IsActive());
}

TEST_F(MessengerTest, TenThousandBroadcastsToTenListenersAllocateNothing) {
    int sum = 0;
    // A text of 100 characters does not fit in a string's own buffer, so a broadcast that copied
    // its listeners would allocate and be counted.
    std::string big(100, 'x');
    for (int i = 0; i < 10; ++i)
        Messenger::AddListener<int>(kTargetDead,
                                    [&sum, big](int v) { sum += v + static_cast<int>(big.size()); });
    // Whatever the first broadcast has to set up is left out of the count. Its sum of 10 * 100 is
    // cleared too.
    Messenger::Broadcast(kTargetDead, 0);  // warm-up
    sum = 0;
    test::AllocScope scope;
    for (int i = 0; i < 5000; ++i)
        Messenger::Broadcast(kTargetDead, 1);
    // The second half looks the event up by its text instead of the ready-made EventId, which must
    // not allocate either.
    std::string_view byName = "TARGET_DEAD";
    for (int i = 0; i < 5000; ++i)
        Messenger::Broadcast(byName, 1);
    EXPECT_EQ(scope.Count(), 0u);
    // Each call adds 1 + 100, for ten listeners and 2 * 5000 broadcasts. The sum shows that the
    // calls were really made.
    EXPECT_EQ(sum, 10000 * 10 * 101);
}

}  // namespace
}  // namespace km
