#include "modes/physicplay/PhysicPlayBreakCtrl.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(PhysicPlayBreakCtrl, "PhysicPlayBreakCtrl");
