#pragma once
// PrventMultipleCall: the one level-entry guard. Every level-entry action asks entry() first and
// gives up when it answers true; the first entry() closes the guard and reset() opens it again.
// The shooting view resets it when it starts loading a battle, and the battle loader when a load
// ends without reaching a shooting view (its time-limit ending, or a game type that loads
// nothing), so one failed load does not lock every level entry for the rest of the run. There is
// no time-out. Main thread only.

class PrventMultipleCall {
public:
    enum class RunningStatus { NotEntry = 0, Running = 1 };

    // True when an entry is already under way (the caller must not enter); else closes the
    // guard and answers false.
    static bool entry();
    static void reset();
    static RunningStatus status();
};
