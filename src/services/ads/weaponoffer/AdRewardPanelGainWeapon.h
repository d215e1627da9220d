#pragma once
// AdRewardPanelGainWeapon: the ad-reward panel's gain screen. ShowWeapon writes the weapon's
// name, shows its flat picture and activates the screen; its button (btn) hides it. Main thread
// only.

#include "data/TableData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class AdRewardPanelGainWeapon : public km::Component {
public:
    km::Handle<km::Text> weaponName;
    km::Handle<km::Image> weaponUI;
    km::Handle<km::Button> btn;

    void ShowWeapon(const corvane::WeaponDefine& weapon);
    void Awake() override;
};
