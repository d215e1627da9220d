#pragma once
// SuggestToBuyInfo: the purchase suggestion of the older end screen (WinOrLosePanel): one weapon
// the player can buy right now, an InStock weapon whose price the player can pay, the most
// expensive first, never one suggested before in this run (UIManager::shownWeapons, which only
// grows, bought or not) and never an advert-reward weapon or a weapon the record holds no state
// for. Diamond weapons come before dollar weapons. Hidden until it has a suggestion; it stays
// hidden when there is none. Shown: the weapon's picture (`path` + id), its currency icon and
// price, with SE_PITH_ON.
// The buy button (`btn`, bound when the popup is made) looks at the balance of the weapon's
// currency again at the press: too little shows the shortage tip of that currency, hides the
// popup and writes nothing. Otherwise the balance drops by the price, the gain-weapon screen
// opens in its win-panel form (its main button equips), the purchase is reported, the weapon
// becomes Own, the end screen refreshes its counters and the popup hides. Main thread only.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/core/CurrencyType.h"

class WinOrLosePanel;

class SuggestToBuyInfo : public km::Component {
public:
    int32_t weaponID = 0;
    std::vector<int32_t> weaponIdDollar;
    std::vector<int32_t> weaponIdDiamond;
    km::Handle<km::Image> weaponImg;
    km::Handle<km::Image> currency;
    km::SpriteRef dollar;
    km::SpriteRef diamond;
    CurrencyType type = CurrencyType::Coin;
    km::Handle<km::Button> btn;
    km::Handle<km::Text> price;
    km::Handle<WinOrLosePanel> winOrLose;
    std::string path = "Weapon/WeaponDiagram/";
    // The shortage tip, made on first need.
    km::Handle<km::GameObject> NoEnoughCoin;

    // Chooses a weapon and shows the suggestion; false (hidden) when nothing is affordable.
    bool ExhibitionPurchasable();
    void OnClickPurchaseWeapon();
    void SetWeaponInfo(int32_t id);
    // The sprite of the image of the template at path + name; null when there is none.
    static km::SpriteRef LoadSprite(const std::string& name, const std::string& path);
    // The keys of (key, value) pairs in insertion order, largest value first (equal values keep
    // their order).
    static std::vector<int32_t> OrderByValue(std::vector<std::pair<int32_t, int32_t>> dic);

    void Awake() override;
    void OnDestroy() override;
};
