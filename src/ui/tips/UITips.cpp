/*
 * Shows one of two fixed messages with a slowed clip.
 */
#include "ui/tips/UITips.h"

#include "engine/content/ComponentRegistry.h"

void UITips::PlayAnimation(TipType type) {
    km::ClipPlayer* player = mAnimation.Get();
    // Checked before the text is set, so a running toast keeps its first message and a call made
    // meanwhile is dropped, not queued.
    if (player && player->IsPlaying("TipsAnimation")) return;
    if (km::Text* text = tipWords.Get()) {
        if (type == TipType::NoAds) text->SetText("PLEASE TRY AGAIN LATER");
        if (type == TipType::NoCoins) text->SetText("NO ENOUGH COINS");
    }
    if (player && player->Play("TipsAnimation"))
        if (km::AnimationState* state = player->GetState("TipsAnimation")) state->SetSpeed(0.3f);
}

KM_COMPONENT(UITips, "UITips", km::Field("mAnimation", &UITips::mAnimation),
             km::Field("goPoint", &UITips::goPoint), km::Field("tipWords", &UITips::tipWords));
