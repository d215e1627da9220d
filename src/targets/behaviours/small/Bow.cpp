/*
 * Registers the marker component by name; no behaviour runs here.
 */
#include "targets/behaviours/small/Bow.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(Bow, "Bow");
