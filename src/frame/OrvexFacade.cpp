/*
 * Starts the core first, then binds the STARTUP event to StartupCommand.
 */
#include "frame/OrvexFacade.h"

#include "frame/Core.h"
#include "frame/Notifications.h"
#include "frame/StartupCommand.h"

void OrvexFacade::Initialize() {
    QelCore::Core::Initialize();
    RegisterCommand<StartupCommand>(EventsEnum::STARTUP);
}
