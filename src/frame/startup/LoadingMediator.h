#pragma once
// LoadingMediator: the loading curtain's mediator (MediatorPlug set to Loading). "loading" plays
// the curtain's fade for the notification's type; "loadpro" carries the fraction loaded (a float;
// any other body is ignored) and changes nothing on the view; "loadmute" does nothing.

#include <string>

#include "engine/mvc/Mediator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class LoadingView;

class LoadingMediator : public km::Mediator {
public:
    LoadingMediator(std::string name, km::GameObject* view);

    std::vector<std::string> ListNotificationInterests() const override {
        return {"loading", "loadpro", "loadmute"};
    }
    void HandleNotification(const km::Notification& notification) override;

    LoadingView* view() const;
    // The last fraction "loadpro" carried (-1 before the first).
    float LastProgress() const { return lastProgress_; }

private:
    km::Handle<LoadingView> view_;
    float lastProgress_ = -1.0f;
};
