/*
 * Registers the field-less marker component under the name FightFloatingWord.
 */
#include "ui/hud/FightFloatingWord.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(corvane::ui::FightFloatingWord, "FightFloatingWord");
