/*
 * Registers the ExplodSpreadEffect component by name, with no fields to fill.
 */
#include "targets/behaviours/ExplodSpreadEffect.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(ExplodSpreadEffect, "ExplodSpreadEffect");
