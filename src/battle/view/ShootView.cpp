#include "battle/view/ShootView.h"

#include "battle/view/PauseCtrl.h"
#include "engine/content/ComponentRegistry.h"
#include "shooting/hud/UIProgressTip.h"

KM_COMPONENT(ShootView, "ShootView", km::Field("transTarget", &ShootView::transTarget),
             km::Field("pauseCtrl", &ShootView::pauseCtrl), km::Field("weaponDepot", &ShootView::weaponDepot),
             km::Field("uiProgressTip", &ShootView::uiProgressTip));
