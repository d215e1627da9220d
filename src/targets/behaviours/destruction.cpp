#include "targets/behaviours/destruction.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(destruction, "destruction");
