#pragma once
// AdRewardPanel: the watch-ads-for-a-weapon screen ("UnPack/AdRewardPanel"). So far a stand-in:
// OnShow records the weapon it was opened on (a negative id: the first weapon of its list) and
// the close button destroys the screen (opened in the menu scene, where it replaced the menu
// root, it first builds the menu root again: Game::OpenMenuRoot). Main thread only.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"

class AdRewardPanel : public km::Component {
public:
    km::Handle<km::Button> btnClose;

    // The weapon the screen was opened on: -1 for the first of its list, 0 before OnShow.
    int32_t weaponId = 0;

    void OnShow(int32_t weapon);
    void OnClickClose();

    void Awake() override;
};
