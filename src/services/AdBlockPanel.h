#pragma once
// AdBlockPanel: the ad-free weapon packs ("UnPack/AdBlockPanel"), opened by the menu
// background's gift-bag button in place of the menu root. So far a stand-in: its back button
// (btn_Back) builds the menu root again (Game::OpenMenuRoot) and destroys the screen. Main thread
// only.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"

class AdBlockPanel : public km::Component {
public:
    km::Handle<km::Button> btn_Back;

    void Back();

    void Start() override;
};
