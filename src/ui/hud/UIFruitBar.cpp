#include "ui/hud/UIFruitBar.h"

#include <fmt/format.h>

#include "engine/content/ComponentRegistry.h"

void UIFruitBar::UpdateCurrentScore(int32_t currentScore) {
    if (km::Text* t = crownScoreText.Get()) t->SetText(fmt::format("{0}/{1}", currentScore, maxScore));
}

KM_COMPONENT(UIFruitBar, "UIFruitBar", km::Field("crownScoreText", &UIFruitBar::crownScoreText),
             km::Field("maxScore", &UIFruitBar::maxScore));
