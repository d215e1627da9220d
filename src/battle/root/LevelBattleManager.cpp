/*
 * Registers the empty battle scene component under the name "LevelBattleManager".
 */
#include "battle/root/LevelBattleManager.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(corvane::LevelBattleManager, "LevelBattleManager");
