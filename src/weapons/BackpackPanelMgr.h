#pragma once
// BackpackPanelMgr: the weapon backpack and shop ("UnPack/BackpackPanelNew"). So far a stand-in
// whose close button destroys the screen; opened in the menu scene, where it replaced the menu
// root, the close first builds the menu root again (Game::OpenMenuRoot). Main thread only.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"

class BackpackPanelMgr : public km::Component {
public:
    km::Handle<km::Button> btnClose;

    void OnClickClose();

    void Awake() override;
};
