#include "modes/physicplay/PhysicPlayBottleCtrl.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(PhysicPlayBottleCtrl, "PhysicPlayBottleCtrl");
