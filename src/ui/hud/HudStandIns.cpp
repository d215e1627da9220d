/*
 * Registers the guide panel component under the name UIGuidePanel.
 */
#include "ui/hud/HudStandIns.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(UIGuidePanel, "UIGuidePanel");
