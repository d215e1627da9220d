/*
 * Routes notifications through three maps: command factories by name, mediators by name, and
 * interested mediators by notification name. Registering and removing a mediator update the last
 * two together. NotifyObservers writes the trace line, runs the command, then walks a copy of the
 * observer list, so handlers may register, remove or send again while a delivery runs.
 */
#include "engine/mvc/Facade.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Trace.h"

namespace km {
namespace {

// The body's text for the trace when it is a text or a number.
void AppendBodyText(const std::any& body, std::string& out) {
    if (!body.has_value()) return;
    // any_cast matches only the exact stored type, so a body holding a long or a string_view adds
    // no text.
    if (auto* s = std::any_cast<std::string>(&body)) {
        out += *s;
    } else if (auto* c = std::any_cast<const char*>(&body)) {
        out += *c ? *c : "";
    } else if (auto* f = std::any_cast<float>(&body)) {
        out += fmt::format("{}", *f);
    } else if (auto* d = std::any_cast<double>(&body)) {
        out += fmt::format("{}", *d);
    } else if (auto* i = std::any_cast<int>(&body)) {
        out += fmt::format("{}", *i);
    } else if (auto* b = std::any_cast<bool>(&body)) {
        out += *b ? "true" : "false";
    }
}

}  // namespace

void Facade::RegisterCommand(const std::string& name, CommandFactory factory) {
    commands_[name] = std::move(factory);
}

// A name registered with an empty factory still counts here, although NotifyObservers runs nothing
// for it.
bool Facade::HasCommand(std::string_view name) const {
    return commands_.find(name) != commands_.end();
}

void Facade::RemoveCommand(std::string_view name) {
    if (auto it = commands_.find(name); it != commands_.end()) commands_.erase(it);
}

bool Facade::RegisterMediator(std::shared_ptr<Mediator> mediator) {
    if (!mediator) return false;
    const std::string& name = mediator->GetMediatorName();
    if (mediators_.find(name) != mediators_.end()) return false;
    mediators_.emplace(name, mediator);
    for (auto& interest : mediator->ListNotificationInterests()) {
        // The first interest in a name creates its list. The search keeps a mediator that names
        // the same interest twice from being called twice.
        auto& list = observers_[interest];
        if (std::find(list.begin(), list.end(), mediator) == list.end()) list.push_back(mediator);
    }
    // Called last, so a notification sent from OnRegister can already reach this mediator.
    mediator->OnRegister();
    return true;
}

std::shared_ptr<Mediator> Facade::RemoveMediator(std::string_view name) {
    auto it = mediators_.find(name);
    if (it == mediators_.end()) return nullptr;
    // This reference keeps the mediator alive after the map entry goes, for the unsubscribing,
    // OnRemove and the return value.
    auto mediator = it->second;
    mediators_.erase(it);
    for (auto o = observers_.begin(); o != observers_.end();) {
        // Searches all the lists instead of asking for the interests again, since that virtual
        // call could answer differently now. Lists left empty are erased too.
        std::erase(o->second, mediator);
        o = o->second.empty() ? observers_.erase(o) : std::next(o);
    }
    mediator->OnRemove();
    return mediator;
}

std::shared_ptr<Mediator> Facade::RetrieveMediator(std::string_view name) const {
    auto it = mediators_.find(name);
    return it == mediators_.end() ? nullptr : it->second;
}

bool Facade::HasMediator(std::string_view name) const {
    return mediators_.find(name) != mediators_.end();
}

void Facade::SendNotification(const std::string& name, std::any body, const std::string& type) {
    NotifyObservers(Notification(name, std::move(body), type));
}

void Facade::NotifyObservers(const Notification& n) {
    if (Trace::Enabled()) {
        std::string details;
        AppendBodyText(n.GetBody(), details);
        if (!n.GetType().empty()) {
            if (!details.empty()) details += ' ';
            details += n.GetType();
        }
        Trace::Emit("notify", n.GetName(), details);
    }
    if (auto it = commands_.find(n.GetName()); it != commands_.end() && it->second) {
        CommandFactory factory = it->second;  // the command may re-register its own name
        if (auto command = factory()) command->Execute(n);
    }
    // Looked up only after the command has run, so mediators the command registered take part in
    // this delivery.
    auto o = observers_.find(n.GetName());
    if (o == observers_.end()) return;
    // The copied pointers also keep each mediator alive while its handler runs, even if it removes
    // itself.
    const std::vector<std::shared_ptr<Mediator>> copy = o->second;
    for (auto& mediator : copy) {
        // Removed (or replaced under its name) by an earlier handler of this delivery: skipped.
        auto current = mediators_.find(mediator->GetMediatorName());
        if (current == mediators_.end() || current->second != mediator) continue;
        mediator->HandleNotification(n);
    }
}

void Facade::Reset() {
    commands_.clear();
    mediators_.clear();
    observers_.clear();
}

}  // namespace km
