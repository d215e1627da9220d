#pragma once
// The start-up commands of the notification "startup".
//
// StartupCommand (macro): for each "startup", a new ReadCfgCommand, then a new
//   DeviceStateCommand.
// ReadCfgCommand: hands one action to the worker; there it marks the data core's data ready and
//   posts to the main thread an action that sends "cred" (no body, no type), which the main-thread
//   queue runs in its next drain (the frame after the one that sent "startup").
// DeviceStateCommand: registers a device-state receiver with Core::DevFSM, which keeps it alive.
//   On pause it saves the level-progress record on the worker (when it changed); on quit it saves
//   it with a completion that ends the worker, then waits (bounded) for the worker to end and joins
//   it. Launch and resume do nothing; without a data core nothing is saved.

#include <memory>

#include "engine/mvc/Command.h"
#include "frame/state/StateParam.h"

class StartupCommand : public km::MacroCommand {
protected:
    void InitializeMacroCommand() override;
};

class ReadCfgCommand : public km::SimpleCommand {
public:
    void Execute(const km::Notification& notification) override;
};

class DeviceStateCommand : public km::SimpleCommand, public Qel::FSM::IDeviceState {
public:
    void Execute(const km::Notification& notification) override;

    void OnGameLaunched(const Qel::FSM::StateParam<Qel::FSM::DeviceState>& param) override;
    void OnPaused(const Qel::FSM::StateParam<Qel::FSM::DeviceState>& param) override;
    void OnResume(const Qel::FSM::StateParam<Qel::FSM::DeviceState>& param) override;
    void OnQuit(const Qel::FSM::StateParam<Qel::FSM::DeviceState>& param) override;

    // How long the quit path waits for the worker to finish the save and end. Default 5 s.
    static constexpr int kQuitWaitMs = 5000;
};
