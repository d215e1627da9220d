#pragma once
// Commands run when their notification is sent. The facade makes a new instance from the
// registered factory for every execution, so a command keeps no state between two sends.
// `SimpleCommand` does its work in Execute. `MacroCommand` runs its sub-commands in the order
// they were added, each a new instance made by its factory, all given the same notification;
// a subclass adds them in InitializeMacroCommand, which runs once, at the start of Execute.

#include <functional>
#include <memory>
#include <vector>

#include "engine/mvc/Notification.h"

namespace km {

class Command {
public:
    virtual ~Command() = default;
    virtual void Execute(const Notification& notification) = 0;
};

using CommandFactory = std::function<std::unique_ptr<Command>()>;

template <class T>
CommandFactory MakeCommandFactory() {
    return [] { return std::make_unique<T>(); };
}

class SimpleCommand : public Command {};

class MacroCommand : public Command {
public:
    void Execute(const Notification& notification) final;

protected:
    virtual void InitializeMacroCommand() = 0;
    void AddSubCommand(CommandFactory factory) { subCommands_.push_back(std::move(factory)); }
    template <class T>
    void AddSubCommand() {
        AddSubCommand(MakeCommandFactory<T>());
    }

private:
    std::vector<CommandFactory> subCommands_;
    bool initialized_ = false;
};

}  // namespace km
