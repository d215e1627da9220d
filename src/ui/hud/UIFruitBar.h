#pragma once
// UIFruitBar: the fruit and score bar of the in-round HUD. So far the score text: UpdateCurrentScore
// shows "{0}/{1}" of the score given and the bar's maximum score.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

class UIFruitBar : public km::Component {
public:
    km::Handle<km::Text> crownScoreText;
    int32_t maxScore = 0;

    void UpdateCurrentScore(int32_t currentScore);
};
