#include "targets/monsters/MonsterAnimController.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(MonsterAnimController, "MonsterAnimController");
