/*
 * Registers the marker component by name, with no fields to fill.
 */
#include "targets/behaviours/BlastingPromptCtrl.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(BlastingPromptCtrl, "BlastingPromptCtrl");
