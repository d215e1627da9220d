#include "battle/view/PauseCtrl.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(PauseCtrl, "PauseCtrl");
