/*
 * Registers TimeBombTarget as a component by name, listing no fields.
 */
#include "targets/behaviours/TimeBombTarget.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(TimeBombTarget, "TimeBombTarget");
