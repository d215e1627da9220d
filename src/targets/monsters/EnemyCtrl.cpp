#include "targets/monsters/EnemyCtrl.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(EnemyCtrl, "EnemyCtrl");
