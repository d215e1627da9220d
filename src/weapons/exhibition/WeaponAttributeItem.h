#pragma once
// WeaponAttributeItem: one attribute cell of the practice hub, in its least form: it shows no
// attribute (SetAttributeState does nothing) and no upgrade costs anything (both costs are 0).
// RefreshTipState hides the cost tip and greys the upgrade button; OnSetAdState(true) shows the
// watch-ad button in place of the upgrade button, false the reverse.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"

namespace corvane {
struct WeaponDefine;
}

class WeaponAttributeItem : public km::Component {
public:
    km::Handle<km::Button> btnUpgrade;
    km::Handle<km::Button> btnAd;
    km::Handle<km::GameObject> goCostTip;

    void SetAttributeState(const corvane::WeaponDefine* /*weapon*/) {}
    void RefreshTipState();
    int32_t GetCostGoldNumber() const { return 0; }
    int32_t GetUpgradeCost() const { return 0; }
    void OnSetAdState(bool showAd);
};
