#include "shooting/crosshair/CrosshairObject.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(CrosshairObject, "CrosshairObject");
