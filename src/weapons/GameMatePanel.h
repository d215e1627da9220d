#pragma once
// GameMatePanel: the root component of the mate scene "Game_Mate". So far a stand-in for the mate
// screen: on its first frame it builds its own tab bar (`boolMark`, made from
// "Prefabs/UI/UIBookMarkPanel" when the scene gives none) without the entry clip and selects the
// mate tab; its back button plays "UI_BUTTON" and loads the menu scene "Game". The bar's combat
// tab leads back the same way (UIBookMarkPanel::CheckOfSceneXChange). Main thread only.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"

class UIBookMarkPanel;

class GameMatePanel : public km::Component {
public:
    km::Handle<km::Button> btn_Back;
    km::Handle<UIBookMarkPanel> boolMark;

    void OnClickBack();

    void Start() override;
};
