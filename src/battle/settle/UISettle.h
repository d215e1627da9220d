#pragma once
// UISettle: the currency count-up and receive panel inside the gift panel ("UnPack/
// GiveGiftsPanel"). The gift sets the amounts (OnSettleRewardCurrency) and plays the entry clip
// (PalyEnterAni), whose event component counts the texts up (PlayfigureAni). Receiving adds the
// amounts to the player record once, refreshes the menu background's figures, sets the
// preference "AlreadyReceived" to 1 (the one-time gift is taken), hides `parents`, opens the
// rating prompt for the gift panel's level and cell and destroys `parents`. Main thread only.

#include <cstdint>

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class GivingWeaponsPanel;

class UISettle : public km::Component {
public:
    static constexpr const char* kEnterAni = "CountMoneyNewAni";
    static constexpr const char* kAlreadyReceivedKey = "AlreadyReceived";

    km::Handle<km::Text> dollarText;
    km::Handle<km::Text> diamondText;
    km::Handle<km::Button> clickToReceive;
    int32_t dollars = 0;
    int32_t diamonds = 0;
    km::Handle<km::GameObject> rectTrans;
    km::Handle<km::ClipPlayer> ani;
    km::Handle<km::GameObject> parents;
    km::Handle<km::Image> Box;
    km::Handle<km::GameObject> cn_Get;
    km::Handle<km::GameObject> en_Get;
    km::Handle<GivingWeaponsPanel> givingWeapon;

    void OnSettleRewardCurrency(int32_t dollarAmount, int32_t diamondAmount);
    // Enables the box, clears both texts, plays the entry clip; returns its length.
    float PalyEnterAni();
    // Counts both texts from 0 to their amounts over `length` seconds.
    void PlayfigureAni(float length);
    void ReceiveCurrency();
    void SetCurrency(int32_t multiple);

    void Awake() override;

private:
    bool received_ = false;
};
