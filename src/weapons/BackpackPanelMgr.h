#pragma once
// BackpackPanelMgr: the weapon backpack and shop ("UnPack/BackpackPanelNew"). So far a stand-in
// whose close button destroys the screen; opened in the menu scene, where it replaced the menu
// root, the close first builds the menu root again (Game::OpenMenuRoot). `curItemUI` is the
// selected weapon cell (none so far), which the gain-weapon screen updates. Main thread only.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "weapons/BackpackItemUI.h"

class BackpackPanelMgr : public km::Component {
public:
    km::Handle<km::Button> btnClose;
    km::Handle<BackpackItemUI> curItemUI;

    void OnClickClose();

    void Awake() override;
};
