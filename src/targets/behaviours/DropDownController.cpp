/*
 * Registers the behaviour by name, with no fields to fill.
 */
#include "targets/behaviours/DropDownController.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(DropDownController, "DropDownController");
