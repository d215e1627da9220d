#include "modes/physicplay/PhysicPlayEnemyCtrl.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(PhysicPlayEnemyCtrl, "PhysicPlayEnemyCtrl");
