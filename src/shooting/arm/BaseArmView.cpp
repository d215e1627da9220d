#include "shooting/arm/BaseArmView.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(BaseArmView, "BaseArmView", km::Field("armAnimator", &BaseArmView::armAnimator),
             km::Field("gunAnimator", &BaseArmView::gunAnimator));
