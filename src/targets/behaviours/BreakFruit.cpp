/*
 * Registers the BreakFruit component by name, with no fields to fill.
 */
#include "targets/behaviours/BreakFruit.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(BreakFruit, "BreakFruit");
