#include "targets/monsters/Zombie.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(Zombie, "Zombie");
