#pragma once
// DungonController: the dungeon map screen ("Prefabs/UI/DungonCanvas"). So far a stand-in for
// the map: its back button leaves for the menu's combat tab. Leaving (OnPressBackBtn and
// QuitToMain, identical): "UI_BUTTON", a new tab bar from "Prefabs/UI/UIBookMarkPanel" built
// (OnInit) and its combat tab opened (OnClickBtnTargetPractice: a menu root and "ready"), then
// the map screen destroyed. Main thread only.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"

class DungonController : public km::Component {
public:
    km::Handle<km::Button> btnBack;

    void OnPressBackBtn();
    void QuitToMain();

    void Start() override;
};
