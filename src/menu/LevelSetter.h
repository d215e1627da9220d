#pragma once
// LevelSetter: a level caption. When its object is made, `levelText` (when set) shows "Level "
// and the level of the battle parameters (the level whose field is loaded). A caption on a screen
// that lives on (the level selecter) would keep the level it was made on, so while shown it
// follows that level: the text is written again whenever the level differs from the one shown.
// Main thread only.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

class LevelSetter : public km::Component {
public:
    km::Handle<km::Text> levelText;

    void Awake() override;
    void Update() override;

private:
    void Show(int32_t level);
    int32_t shown_ = -1;
};
