#include "menu/QuitMediator.h"

#include "engine/scene/Transform.h"

QuitMediator::QuitMediator(std::string name, km::GameObject* view)
    : km::Mediator(std::move(name), view), view_(view ? view->GetHandle() : km::Handle<km::GameObject>()) {}

void QuitMediator::HandleNotification(const km::Notification& notification) {
    if (notification.GetName() != "quit") return;
    km::GameObject* view = view_.Get();
    if (!view) return;
    for (int i = 0; i < view->GetTransform().GetChildCount(); ++i)
        view->GetTransform().GetChild(i)->GetGameObject()->SetActive(true);
    shown_ = true;
}
