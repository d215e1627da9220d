/*
 * Keeps one process-wide flag that lets a single caller through until it is reset.
 */
#include "ui/PrventMultipleCall.h"

#include "engine/core/Resettable.h"

namespace {

PrventMultipleCall::RunningStatus& Status() {
    // Value-initialised: NotEntry.
    static km::Resettable<PrventMultipleCall::RunningStatus> status("PrventMultipleCall",
                                                                    km::ResetLayer::Game);
    return *status;
}

}  // namespace

bool PrventMultipleCall::entry() {
    // The check and the set are two plain steps, so this holds only while calls come from one
    // thread.
    if (Status() == RunningStatus::Running) return true;
    Status() = RunningStatus::Running;
    return false;
}

void PrventMultipleCall::reset() {
    Status() = RunningStatus::NotEntry;
}

PrventMultipleCall::RunningStatus PrventMultipleCall::status() {
    return Status();
}
