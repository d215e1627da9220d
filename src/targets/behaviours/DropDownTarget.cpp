/*
 * Registers the behaviour by name, with no fields to fill.
 */
#include "targets/behaviours/DropDownTarget.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(DropDownTarget, "DropDownTarget");
