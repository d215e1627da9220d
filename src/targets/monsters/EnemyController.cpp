#include "targets/monsters/EnemyController.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(EnemyController, "EnemyController");
