#include "shooting/aim/AimController.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(AimController, "AimController", km::Field("m_aimTrans", &AimController::m_aimTrans),
             km::Field("m_parentTrans", &AimController::m_parentTrans),
             km::Field("m_3dCamera", &AimController::m_3dCamera));
