/*
 * Registers BuffManager as a component, with no fields or operations.
 */
#include "modes/rooms/BuffManager.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(BuffManager, "BuffManager");
