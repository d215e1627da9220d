#include "modes/physicplay/PhysicPlayGavelockCtrl.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(PhysicPlayGavelockCtrl, "PhysicPlayGavelockCtrl");
