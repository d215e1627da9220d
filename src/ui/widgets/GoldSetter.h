#pragma once
// GoldSetter: each time its object is enabled, `textGold` shows the player's dollars (below
// 1,000,000 the plain number, else thousands with "K").

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

class GoldSetter : public km::Component {
public:
    km::Handle<km::Text> textGold;

    void OnEnable() override;
};
