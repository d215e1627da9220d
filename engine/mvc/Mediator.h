#pragma once
// A mediator stands between the framework and one view. It has a name (one mediator per name in
// a facade), an optional view object, the notification names it is interested in, and hooks
// called when the facade registers and removes it.

#include <any>
#include <string>
#include <utility>
#include <vector>

#include "engine/mvc/Notification.h"

namespace km {

class Mediator {
public:
    explicit Mediator(std::string name, std::any view = {})
        : name_(std::move(name)), view_(std::move(view)) {}
    virtual ~Mediator() = default;

    const std::string& GetMediatorName() const { return name_; }
    const std::any& GetViewComponent() const { return view_; }
    void SetViewComponent(std::any view) { view_ = std::move(view); }

    // Read once, when the facade registers the mediator.
    virtual std::vector<std::string> ListNotificationInterests() const { return {}; }
    virtual void HandleNotification(const Notification& notification) {}
    virtual void OnRegister() {}
    virtual void OnRemove() {}

private:
    std::string name_;
    std::any view_;
};

}  // namespace km
