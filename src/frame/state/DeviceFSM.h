#pragma once
// The device state machine: tells its receivers that the app was launched, paused, resumed or is
// quitting. Each change builds a StateParam (previous and current state, no body) and calls the
// matching operation of every receiver in registration order; transitions are not checked, so
// any state may follow any other. A receiver that throws ends the walk for that change (one
// error line; the later receivers are not told). Reached as DeviceFSM::Instance() and
// QelCore::Core::DevFSM. Main thread only.

#include <memory>

#include "engine/platform/Application.h"
#include "frame/core/Singleton.h"
#include "frame/state/StateParam.h"
#include "frame/state/StateReceivers.h"

namespace Qel::FSM {

class DeviceFSM : public Singleton<DeviceFSM> {
public:
    // Kept alive by the machine (a command registering itself, for one).
    void registerStateReceiver(std::shared_ptr<IDeviceState> receiver) { Owner.Add(std::move(receiver)); }
    // A component receiver, skipped once destroyed.
    template <class C>
    void registerStateReceiver(C* component) {
        Owner.Add(component);
    }

    void handleStateChg(DeviceState now);

    DeviceState PreState() const { return mPreState; }
    DeviceState NowState() const { return mNowState; }
    size_t ReceiverCount() const { return Owner.Count(); }

    // The runtime platform, taken at construction (the configuration base reads it).
    km::RuntimePlatform rtPlatform;

private:
    friend class Singleton<DeviceFSM>;
    DeviceFSM();

    DeviceState mPreState = DeviceState::None;
    DeviceState mNowState = DeviceState::None;
    StateReceivers<IDeviceState> Owner;
};

}  // namespace Qel::FSM
