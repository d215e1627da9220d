/*
 * Records a device state change and passes it to the registered receivers, the new state choosing
 * which of their operations runs.
 */
#include "frame/state/DeviceFSM.h"

#include <exception>

#include "engine/core/Log.h"

namespace Qel::FSM {

DeviceFSM::DeviceFSM() : rtPlatform(km::Application::Platform()) {}

void DeviceFSM::handleStateChg(DeviceState now) {
    // Shifted before the walk, so a receiver that asks the machine sees the new pair. Reporting
    // the same state twice leaves both values equal.
    mPreState = mNowState;
    mNowState = now;
    StateParam<DeviceState> param{mPreState, mNowState, {}};
    // The try encloses the whole walk, not each call; after a throw the recorded states stay
    // changed.
    try {
        Owner.ForEach([&](IDeviceState& r) {
            switch (now) {
                case DeviceState::GameLaunched:
                    r.OnGameLaunched(param);
                    break;
                case DeviceState::GamePaused:
                    r.OnPaused(param);
                    break;
                case DeviceState::GameResume:
                    r.OnResume(param);
                    break;
                case DeviceState::GameQuit:
                    r.OnQuit(param);
                    break;
                default:
                    break;
            }
        });
    } catch (const std::exception& e) {
        km::Log::Errorf("DeviceFSM.handleStateChg: a receiver failed: {}", e.what());
    } catch (...) {
        km::Log::Error("DeviceFSM.handleStateChg: a receiver failed with an unknown exception");
    }
}

}  // namespace Qel::FSM
