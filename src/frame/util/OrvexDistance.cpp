/*
 * Registers OrvexDistance as a component under its own name.
 */
#include "frame/util/OrvexDistance.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(OrvexDistance, "OrvexDistance");
