/*
 * Turns the quit notification into a call on the dialog's view, which is looked up once at
 * construction; an object without a QuitView leaves the handle empty and the notification does
 * nothing.
 */
#include "menu/QuitMediator.h"

#include "engine/mvc/Notification.h"
#include "frame/mvc/Notifications.h"
#include "menu/QuitView.h"

QuitMediator::QuitMediator(std::string name, km::GameObject* view) : km::Mediator(std::move(name), view) {
    if (QuitView* v = view ? view->GetComponent<QuitView>() : nullptr) view_ = v->GetHandleAs<QuitView>();
}

void QuitMediator::HandleNotification(const km::Notification& notification) {
    if (notification.GetName() != Notify::kQuit) return;
    if (QuitView* v = view_.Get()) v->showQuit_View();
}
