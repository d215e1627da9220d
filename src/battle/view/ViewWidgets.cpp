#include "battle/view/ViewWidgets.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(GameCountDown, "GameCountDown");
KM_COMPONENT(CountDownStart, "CountDownStart");
KM_COMPONENT(PauseManager, "PauseManager");
KM_COMPONENT(ObstacleInfo, "ObstacleInfo");
