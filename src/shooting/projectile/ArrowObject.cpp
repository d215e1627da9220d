#include "shooting/projectile/ArrowObject.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(ArrowObject, "ArrowObject");
