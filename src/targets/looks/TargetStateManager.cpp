#include "targets/looks/TargetStateManager.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(TargetStateManager, "TargetStateManager");
