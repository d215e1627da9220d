#pragma once
// BtnEnterEvent: the menu's enter button hook. A template's button or clip event calls
// OnBtnEnter, which hands the press to the menu's GameEnterCtrl (OnEnter, which does nothing);
// without a controller nothing happens.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class GameEnterCtrl;

class BtnEnterEvent : public km::Component {
public:
    km::Handle<GameEnterCtrl> gameEnterCtrl;

    void OnBtnEnter();
};
