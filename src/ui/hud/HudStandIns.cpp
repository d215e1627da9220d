#include "ui/hud/HudStandIns.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(LevelKeyInfo, "LevelKeyInfo");
KM_COMPONENT(TouchTipsManager, "TouchTipsManager");
KM_COMPONENT(UIGuidePanel, "UIGuidePanel");
