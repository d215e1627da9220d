/*
 * Registers the BoomController component by name, with no fields to fill.
 */
#include "targets/behaviours/BoomController.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(BoomController, "BoomController");
