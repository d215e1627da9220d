#include "shooting/hud/UIProgressTip.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(UIProgressTip, "UIProgressTip");
