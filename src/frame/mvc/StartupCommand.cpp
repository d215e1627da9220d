/*
 * Start-up splits in two: one action goes to the worker to mark the data ready and announce it,
 * and a receiver is registered for device states. That receiver later uses the same worker for
 * saves, so the quit path has to save first, then end the worker, then join it.
 */
#include "frame/mvc/StartupCommand.h"

#include <chrono>

#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/core/Log.h"
#include "frame/async/AsyncTask.h"
#include "frame/core/Core.h"
#include "frame/mvc/Notifications.h"
#include "frame/mvc/OrvexFacade.h"
#include "frame/state/DeviceFSM.h"

using QelCore::Core;

void StartupCommand::InitializeMacroCommand() {
    AddSubCommand<ReadCfgCommand>();
    AddSubCommand<DeviceStateCommand>();
}

void ReadCfgCommand::Execute(const km::Notification&) {
    AsyncTask& worker = Core::ThreadTask ? *Core::ThreadTask : AsyncTask::Instance();
    // Read here on the main thread and captured by value, so the worker does not touch Core's
    // field.
    Qel::Data::DataCore* data = Core::DCore;
    const bool accepted = worker.RunAsync([data] {
        if (data) data->DataReady(true);
        // Posted after DataReady, so handlers of "cred" run with the data marked; it is sent even
        // without a data core.
        AsyncTask::PostToMainThread([] { OrvexFacade::Instance().SendNotification(Notify::kCred); });
    });
    if (!accepted) km::Log::Error("ReadCfgCommand: the worker has ended; \"cred\" will not come");
}

void DeviceStateCommand::Execute(const km::Notification&) {
    // Registers a new instance, not this one, so the receiver's life does not depend on the
    // command's.
    if (Core::DevFSM) Core::DevFSM->registerStateReceiver(std::make_shared<DeviceStateCommand>());
}

void DeviceStateCommand::OnGameLaunched(const Qel::FSM::StateParam<Qel::FSM::DeviceState>&) {}

void DeviceStateCommand::OnResume(const Qel::FSM::StateParam<Qel::FSM::DeviceState>&) {}

namespace {

Qel::Data::PlayerProxy* Progress() {
    return Core::DCore ? Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
}

}  // namespace

void DeviceStateCommand::OnPaused(const Qel::FSM::StateParam<Qel::FSM::DeviceState>&) {
    if (Qel::Data::PlayerProxy* proxy = Progress()) proxy->asyncSave(nullptr);
}

void DeviceStateCommand::OnQuit(const Qel::FSM::StateParam<Qel::FSM::DeviceState>&) {
    Qel::Data::PlayerProxy* proxy = Progress();
    if (!proxy) return;
    AsyncTask* worker = Core::ThreadTask;
    // Quit sits in the save's completion, so the worker is not told to end before the save is
    // done.
    proxy->asyncSave([worker] {
        if (worker) worker->Quit();
    });
    if (!worker) return;
    // The save and the end it asks for both run on the worker; wait for them here, then join.
    const std::chrono::milliseconds wait(kQuitWaitMs);
    // Order matters: IsQuitting is tested once the worker is idle, and Join is skipped if either
    // test fails. Both waits get the full 5000 ms.
    if (!worker->WaitIdle(wait) || !worker->IsQuitting() || !worker->Join(wait))
        km::Log::Errorf("DeviceStateCommand: the worker did not end within {} ms of the quit save",
                        kQuitWaitMs);
}
