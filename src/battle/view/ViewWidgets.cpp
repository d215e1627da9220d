/*
 * Makes ObstacleInfo known to the engine's component registry under that name.
 */
#include "battle/view/ViewWidgets.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(ObstacleInfo, "ObstacleInfo");
