#include "targets/monsters/ZombieBeAttackContrl.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(ZombieBeAttackContrl, "ZombieBeAttackContrl");
