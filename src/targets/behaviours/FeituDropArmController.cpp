/*
 * Registers the FeituDropArmController component by name, with no fields to fill.
 */
#include "targets/behaviours/FeituDropArmController.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(FeituDropArmController, "FeituDropArmController");
