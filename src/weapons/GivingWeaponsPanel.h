#pragma once
// GivingWeaponsPanel: the gift panel ("UnPack/GiveGiftsPanel"). It presents a currency gift
// (OnGiveCurrency) or a weapon gift (OnGiveWeapon) on its gift page; the gift button hides the
// page and hands a 1000-dollar gift to its currency panel (`settle`), which plays its count-up.
// `level` and `item` (a level-map cell) are the entry to resume afterwards: DoJob enters the
// cell, or else chooses the level again. Main thread only.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"

class ChallengeItem;
class UISettle;

class GivingWeaponsPanel : public km::Component {
public:
    static constexpr int32_t kGiftDollars = 1000;

    int32_t level = 0;
    bool isWeapon = false;
    km::Handle<ChallengeItem> item;
    km::Handle<UISettle> settle;
    km::Handle<km::GameObject> giftPage;
    km::Handle<km::Button> btnGift;
    // The weapon of a weapon gift, and whether it is given free.
    int32_t weaponId = 0;
    bool isFree = false;

    void OnGiveCurrency();
    void OnGiveWeapon(int32_t weaponID, bool free);
    // The gift button: the page hidden, the currency panel shown with the gift and its count-up.
    void OnGift();
    void DoJob();

    void Awake() override;
};
