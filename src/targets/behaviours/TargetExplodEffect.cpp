#include "targets/behaviours/TargetExplodEffect.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(TargetExplodEffect, "TargetExplodEffect");
