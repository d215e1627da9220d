/*
 * Registers the component under its name, with no fields to fill.
 */
#include "ui/widgets/GoldPromptAnimation.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(GoldPromptAnimation, "GoldPromptAnimation");
