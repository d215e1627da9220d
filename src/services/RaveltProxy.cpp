/*
 * Keeps the bridge's started flag and last A/B group id in state of the Game reset layer.
 * LogABTesting stores the id and writes a debug line; it does not check that Init ran.
 */
#include "services/RaveltProxy.h"

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"

namespace {
struct BridgeState {
    bool initialized = false;
    std::string abTesting;
};
BridgeState& St() {
    static km::Resettable<BridgeState> state("RaveltProxy", km::ResetLayer::Game);
    return *state;
}
}  // namespace

void RaveltProxy::Init() {
    St().initialized = true;
}

bool RaveltProxy::IsInitialized() {
    return St().initialized;
}

void RaveltProxy::LogABTesting(const std::string& id) {
    St().abTesting = id;
    km::Log::Debugf("RaveltProxy.LogABTesting {}", id);
}

const std::string& RaveltProxy::LastABTesting() {
    return St().abTesting;
}
