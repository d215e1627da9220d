/*
 * Starts the core before binding start-up, whose commands read the core's fields.
 */
#include "frame/mvc/OrvexFacade.h"

#include "frame/core/Core.h"
#include "frame/mvc/Notifications.h"
#include "frame/mvc/StartupCommand.h"

void OrvexFacade::Initialize() {
    QelCore::Core::Initialize();
    RegisterCommand<StartupCommand>(EventsEnum::STARTUP);
}
