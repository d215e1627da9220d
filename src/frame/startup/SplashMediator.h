#pragma once
// SplashMediator: the splash panel's mediator. Made with the panel (its SplashView), it broadcasts
// "UI_OPEN" Splash; on "cred" (or at registration when the data was ready before the panel came)
// it starts the lobby music and the title sound, shows the start and enables it; "cred" also
// broadcasts "UI_OPEN" Start and repairs withdrawn weapons in the player record.

#include <string>

#include "engine/mvc/Mediator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class SplashView;

class SplashMediator : public km::Mediator {
public:
    SplashMediator(std::string name, km::GameObject* view);

    std::vector<std::string> ListNotificationInterests() const override { return {"cred"}; }
    void OnRegister() override;
    void HandleNotification(const km::Notification& notification) override;

    SplashView* splash() const;
    // The mediator's own battle start (kept in the view's login action; nothing invokes it).
    void JumpToBattle(bool isFirst);

    // What "cred" and the ready path of OnRegister share.
    static void DataReady(SplashView* view);

private:
    km::Handle<SplashView> splash_;
};
