#include "targets/behaviours/TargetHoneyFlyingEffect.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(TargetHoneyFlyingEffect, "TargetHoneyFlyingEffect");
