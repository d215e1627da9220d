#pragma once
// QuitMediator: the quit and pause dialog's mediator (the dialog "UnPack/QuitRootPaneNew" carries
// a MediatorPlug set to Quit). Interest "quit": shows the dialog (activates the view's children).

#include <string>

#include "engine/mvc/Mediator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class QuitMediator : public km::Mediator {
public:
    QuitMediator(std::string name, km::GameObject* view);

    std::vector<std::string> ListNotificationInterests() const override { return {"quit"}; }
    void HandleNotification(const km::Notification& notification) override;

    bool Shown() const { return shown_; }

private:
    km::Handle<km::GameObject> view_;
    bool shown_ = false;
};
