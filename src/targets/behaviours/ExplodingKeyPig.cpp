/*
 * Registers the ExplodingKeyPig component by name, with no fields to fill.
 */
#include "targets/behaviours/ExplodingKeyPig.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(ExplodingKeyPig, "ExplodingKeyPig");
