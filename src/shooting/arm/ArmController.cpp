#include "shooting/arm/ArmController.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(ArmController, "ArmController", km::Field("ZoomInCallDelay", &ArmController::ZoomInCallDelay),
             km::Field("bulletSpeed", &ArmController::bulletSpeed),
             km::Field("hasScope", &ArmController::hasScope), km::Field("armView", &ArmController::armView),
             km::Field("muzzleEffectPos", &ArmController::muzzleEffectPos),
             km::Field("scopeScreen", &ArmController::scopeScreen));
