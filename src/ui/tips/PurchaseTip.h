#pragma once
// PurchaseTip: the toast for not enough money, no ad available and a lottery still running, on
// the root of "UnPack/TipPurchase". The screen that needs it opens the template once, keeps the
// object and calls it again later; the object goes with its scene.
//
// Each call sets the text, then starts its clip only when no clip of the toast is playing, so a
// call during a running toast changes the running toast's text. The clips show and hide the
// toast by themselves.

#include <string>

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"
#include "frame/core/CurrencyType.h"

class PurchaseTip : public km::Component {
public:
    km::Handle<km::ClipPlayer> ani;
    km::Handle<km::Text> tips;
    std::string tipsShopAni = "NoEnoughStarAni";
    std::string tipsEnterAni = "TipsOfNoAdAni";

    // "NO ENOUGH COINS" for Coin and Dollar, "NO ENOUGH DIAMONDS", "PLEASE TRY AGAIN LATER" for
    // RewardAdView, an empty text for any other value; clip tipsShopAni. Without a clip player
    // nothing at all.
    void OnCoinInsufficient(CurrencyType type);
    // "PLEASE TRY AGAIN LATER", clip tipsEnterAni.
    void TipsOfNoAd();
    // "IN THE DRAWINGS", clip tipsEnterAni.
    void TipsOfDrawing();

private:
    void SetText(const char* text);
    void PlayUnlessRunning(const std::string& clip);
};
