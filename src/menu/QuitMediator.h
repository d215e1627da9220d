#pragma once
// QuitMediator: the quit and pause dialog's mediator (the overlay "UnPack/QuitRootPaneNew" carries
// a MediatorPlug set to Quit). It takes the overlay's QuitView when it is made; its one interest,
// "quit" (the HUD's pause button, the settings panels' quit buttons), opens the dialog
// (QuitView::showQuit_View). Other names are ignored.

#include <string>
#include <vector>

#include "engine/mvc/Mediator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "menu/QuitView.h"

class QuitMediator : public km::Mediator {
public:
    QuitMediator(std::string name, km::GameObject* view);

    std::vector<std::string> ListNotificationInterests() const override { return {"quit"}; }
    void HandleNotification(const km::Notification& notification) override;

    QuitView* View() const { return view_.Get(); }

private:
    km::Handle<QuitView> view_;
};
