#pragma once
// PauseManager: the pause button of the battle HUD. Its button (`btn`, on the same object when
// not set) sends the notification "quit" with no body and no type, which opens the quit and
// pause dialog over the match; bound when the object first runs. The shooting view also hands
// QuitGame to the touch tip as its quit action. No state. Main thread only.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"

class PauseManager : public km::Component {
public:
    km::Handle<km::Button> btn;

    void QuitGame();
    void Start() override;
};
