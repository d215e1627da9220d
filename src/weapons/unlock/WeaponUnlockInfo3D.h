#pragma once
// WeaponUnlockInfo3D: the page view of the 3D weapon unlock screen (UnlockPanel3D), one page per
// unlocked weapon over the screen's paged carousel of unlock models.
//
// Init(carousel) (nothing without one) reads the held dollars and diamonds into currCoins and
// currdiamons, wires the purchase and arrow buttons, sets the carousel's last page and its page
// change to this view, makes one page dot per weapon (the first lit), switches the left arrow off
// (its picture at alpha 0.3), hides the dots and arrows for one weapon or none, and fills page 0.
// A page shows the weapon's name and:
//   - dollars or diamonds: the price with its icon when the price is below the held amount
//     (strictly), else the close arrow;
//   - advert-priced: the close arrow and "<min(ads watched, price)>/<price>";
//   - the legacy coin currency: the close arrow (coin is not payable here).
// A page change fills the page, lets only its model turn (the model left returns to zero
// rotation), lights its dot and switches the arrows off at the ends (alpha 0.3).
// The purchase button closes the whole unlock screen (the view's parent) while the arrow shows;
// otherwise it buys: the record's balance of the row's currency is checked again (too little
// shows the shortage tip and writes nothing), the record is written as its balance minus the
// price (a credit made while the page showed is kept; the held amount of the page only lowers),
// the weapon becomes Own and the gain-weapon screen opens over the hidden carousel, its main
// button equipping the weapon and closing the unlock screen, its close showing the carousel
// again; the end screen refreshes its currency. PlayEnterAni plays "UnlockWeaponBgEnter" and,
// after its length, pops every model up from scale 0 over 0.3 s and lets the current page's
// model turn. When destroyed the view hides its background, clears the end screen's
// isUnlockWeapon and leaves the carousel's page change. Main thread only.

#include <cstdint>
#include <map>
#include <vector>

#include "data/TableData.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ScrollView3DUtil;
class WinOrLosePanel;

class WeaponUnlockInfo3D : public km::Component {
public:
    static constexpr const char* kEnterAni = "UnlockWeaponBgEnter";
    static constexpr float kOffAlpha = 0.3f;
    static constexpr double kModelPopSeconds = 0.3;

    km::Handle<km::Text> weaponName;
    km::Handle<km::Button> btn_left;
    km::Handle<km::Button> btn_right;
    km::Handle<km::Image> btn_img_left;
    km::Handle<km::Image> btn_img_right;
    km::Handle<km::Image> currencyImg;
    km::SpriteRef coins;
    km::SpriteRef diamonds;
    km::SpriteRef ads;
    km::Handle<km::Text> price;
    km::Handle<km::GameObject> pointParent;
    // The page-dot template (an object of the screen, hidden).
    km::Handle<km::GameObject> point;
    std::vector<km::Handle<km::GameObject>> points;
    km::Handle<ScrollView3DUtil> scrollView3D;
    std::vector<int32_t> weaponID;
    std::map<int32_t, km::Handle<km::GameObject>> dicWeaponModel;
    km::Handle<km::Button> btnPurchase;
    km::Handle<km::GameObject> go_Arrow;
    km::Handle<km::GameObject> go_Price;
    int32_t currCoins = 0;
    int32_t currdiamons = 0;
    corvane::WeaponDefine currWeapon;
    km::Handle<WinOrLosePanel> winorlose;
    km::Handle<km::ClipPlayer> ani;
    int32_t preWeaponIndex = 0;
    km::Handle<km::GameObject> weaponBg;
    km::Handle<km::GameObject> go_Ad;
    km::Handle<km::Text> ad_text;
    // The shortage tip, made on first need.
    km::Handle<km::GameObject> NoEnoughCoin;

    void Init(ScrollView3DUtil* carousel);
    void PlayEnterAni();
    void OnPurchaseSuccess(const corvane::WeaponDefine& row);
    void OnUnlockWeapon();
    // The page of index i (filled by Init and every page change).
    void FillPage(int32_t index);
    void OnPageChange(int32_t index);
    void OnPurchaseButton();

    void OnDestroy() override;

private:
    void SetArrow(const km::Handle<km::Button>& button, const km::Handle<km::Image>& image, bool on);
    void SetModelRotate(int32_t index, bool canRotate);
    void CloseGainScreen();
};
