#pragma once
// CurrencyAniCtrl: the menu's currency fly-in. PlayCurrencyAni(level, item), for a cell that
// exists (`level` is not used): the pending settlement currency (UIManager "TEMP_COINS",
// "TEMP_DIAMONDS") is credited to the player's dollars and diamonds and cleared at once, before
// any animation. 0.2 s later the popup `go` stands at the cell's `startPos` with the parts of
// what is pending (`trans_Coin`, `trans_Diamond`) and plays "CurrencyPopupDiamondAni" (diamonds
// only), "CurrencyPopupAni" (both) or "CurrencyPopupMoneyAni" (dollars only), with SE_OPEN_BOX.
// After the length of "CurrencyPopupAni" the icons fly (OnFlyCurrency): the coin icons `mCoins`
// to `mTransCoin` and the diamond icons `mDiamonds` to `mTransDiamond`, one every 0.1 s, each in
// 0.6 s and hidden on arrival (SE_GETCURRENCY for a coin). 0.6 s later the counters `coinsTxt`
// and `diamondsTxt` count from the old amounts to the new over 0.5 s, each value rounded to the
// nearest whole number, halves to even. Every delayed step holds handles only and dies with the
// controller. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

class ChallengeItem;

class CurrencyAniCtrl : public km::Component {
public:
    static constexpr float kPopupDelay = 0.2f;
    static constexpr float kIconFlyTime = 0.6f;
    static constexpr float kIconGap = 0.1f;
    static constexpr float kCountDelay = 0.6f;
    static constexpr float kCountTime = 0.5f;
    static constexpr const char* kBothAni = "CurrencyPopupAni";
    static constexpr const char* kMoneyAni = "CurrencyPopupMoneyAni";
    static constexpr const char* kDiamondAni = "CurrencyPopupDiamondAni";

    std::vector<km::Handle<km::GameObject>> mCoins;
    std::vector<km::Handle<km::GameObject>> mDiamonds;
    km::Handle<km::GameObject> mTransCoin;
    km::Handle<km::GameObject> mTransDiamond;
    km::Handle<km::GameObject> go;
    km::Handle<km::GameObject> parent;
    km::Handle<km::GameObject> trans_Coin;
    km::Handle<km::GameObject> trans_Diamond;
    km::Handle<km::ClipPlayer> ani;
    km::Handle<km::Text> coinsTxt;
    km::Handle<km::Text> diamondsTxt;
    km::Handle<km::GameObject> aniRoot;

    void PlayCurrencyAni(int32_t level, ChallengeItem* item);
    void OnFlyCurrency(ChallengeItem* item, int32_t coins, int32_t diamonds);
    float GetAniLength() const;
    ChallengeItem* getCurrItem(int32_t level) const;
    // The counter text of a tweened value: rounded to the nearest integer, halves to even.
    static int32_t CounterValue(float value);

private:
    void Fly(const std::vector<km::Handle<km::GameObject>>& icons, const km::Handle<km::GameObject>& target,
             bool coins);
};
