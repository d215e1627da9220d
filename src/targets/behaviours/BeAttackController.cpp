#include "targets/behaviours/BeAttackController.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(BeAttackController, "BeAttackController");
