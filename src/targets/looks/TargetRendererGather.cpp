#include "targets/looks/TargetRendererGather.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(TargetRendererGather, "TargetRendererGather");
