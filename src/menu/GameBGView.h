#pragma once
// GameBGView: the menu background's currency display. Refresh shows the player's dollars and
// talent points. The live one (the last created) is Current(), for screens that change the
// currency while it shows. Main thread only.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

class GameBGView : public km::Component {
public:
    km::Handle<km::Text> dollarText;
    km::Handle<km::Text> talentPointText;

    void Refresh();
    // The live view; none when no menu background exists.
    static GameBGView* Current();

    void Awake() override;
    void OnDestroy() override;
};
