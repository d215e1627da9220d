#pragma once
// LevelSetter: a level caption. When its object is made, `levelText` (when set) shows "Level "
// and the level of the battle parameters (the level whose field is loaded). Main thread only.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

class LevelSetter : public km::Component {
public:
    km::Handle<km::Text> levelText;

    void Awake() override;
};
