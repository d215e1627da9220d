#pragma once
// The framework facade: commands registered by notification name and mediators with interests.
//
// SendNotification(name, body, type) delivers synchronously on the caller's thread: first the
// command registered for the name runs (a new instance from its factory), then every mediator
// interested in the name, in registration order, over a copy of the interest list taken when
// delivery to mediators starts (a mediator registered during delivery waits for the next send;
// one removed before its turn, or whose name now belongs to another mediator, is skipped). A
// notification sent from a command or a mediator is delivered, nested, before that send
// returns. Every send writes a `notify <name>` trace line (details: the body when it is a text
// or a number, then the type).
//
// Mediators are shared: the facade keeps its own reference until RemoveMediator. A game facade
// derives from this class and adds its set-up; Reset() empties it. Main thread only.

#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/mvc/Command.h"
#include "engine/mvc/Mediator.h"
#include "engine/mvc/Notification.h"

namespace km {

class Facade {
public:
    Facade() = default;
    virtual ~Facade() = default;
    Facade(const Facade&) = delete;
    Facade& operator=(const Facade&) = delete;

    // Registers (or replaces) the command of a notification name.
    void RegisterCommand(const std::string& name, CommandFactory factory);
    template <class T>
    void RegisterCommand(const std::string& name) {
        RegisterCommand(name, MakeCommandFactory<T>());
    }
    bool HasCommand(std::string_view name) const;
    void RemoveCommand(std::string_view name);

    // Registers the mediator: subscribes its interests, then calls its OnRegister. False (and
    // nothing changes) for a null mediator or a name already registered.
    bool RegisterMediator(std::shared_ptr<Mediator> mediator);
    // Unsubscribes the mediator and calls its OnRemove; null when no mediator has the name.
    std::shared_ptr<Mediator> RemoveMediator(std::string_view name);
    std::shared_ptr<Mediator> RetrieveMediator(std::string_view name) const;
    bool HasMediator(std::string_view name) const;

    void SendNotification(const std::string& name, std::any body = {}, const std::string& type = {});
    void NotifyObservers(const Notification& notification);

    // No commands, no mediators (OnRemove is not called).
    void Reset();

private:
    std::map<std::string, CommandFactory, std::less<>> commands_;
    std::map<std::string, std::shared_ptr<Mediator>, std::less<>> mediators_;
    // Interested mediators per notification name, in registration order.
    std::map<std::string, std::vector<std::shared_ptr<Mediator>>, std::less<>> observers_;
};

}  // namespace km
