/*
 * Registers the ClownController component by name, with no fields to fill.
 */
#include "targets/behaviours/ClownController.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(ClownController, "ClownController");
