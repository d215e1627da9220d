#pragma once
// UIWeaponBulletInfo: a weapon's bullet stock bar: "count/limit" in curBullets, a gauge of ten
// segments (the children of mTransPoint, the first floor(count / limit x 10) shown), the time to
// the next free bullet in countDownText ("mm:ss", or "    Full" with transBg narrowed to 0.8 and
// the add button hidden) and btnAdd, which opens "UnPack/BuyBulletsPanel".
//
// OnWeaponChange(row) first credits the time spent away: one bullet per 60 / restoreSpeed
// seconds (unrounded) since the weapon's refill stamp, the part of an interval already waited
// kept in the stamp. While not full the bar then counts every frame: a bullet when the stamp is
// the interval truncated to whole seconds old (at least 1 s, so that a restoreSpeed above 60
// does not give a bullet every frame), the stamp then set to now; the frame after the stock is
// full the bar shows "    Full" and stops. A weapon whose bulletLimit or restoreSpeed is 0 or
// less never refills: no catch-up, no countdown and no add button.
//
// The bar belongs to the tabbed backpack (BackPackPanelView), which nothing opens. After a
// purchase the panel's completion shows the full look, the view's dollars (backPackView's
// text_Coins) and the gauge. Times are corvane::Utils::timestamp seconds. Main thread only.

#include <cstdint>
#include <optional>

#include "data/TableData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class BackPackPanelView;

class UIWeaponBulletInfo : public km::Component {
public:
    static constexpr const char* kFull = "    Full";
    static constexpr int kSegments = 10;

    std::optional<corvane::WeaponDefine> mWeapon;
    bool isCountDown = false;

    // ---- template ----
    km::Handle<km::Button> btnAdd;
    km::Handle<km::Text> curBullets;
    km::Handle<km::Text> countDownText;
    km::Handle<km::GameObject> mTransPoint;
    km::Handle<km::GameObject> transBg;
    km::Handle<BackPackPanelView> backPackView;
    km::Handle<km::GameObject> endPos;

    void OnWeaponChange(const corvane::WeaponDefine* row);
    void OnCountDown();
    void HandleProgress(const corvane::WeaponDefine& row);
    void SetBgRect(bool isFull);
    void OnClickBtnAdd();

    // The whole-second interval the counting uses: trunc(60 / restoreSpeed), at least 1.
    static int32_t CountInterval(const corvane::WeaponDefine& row);

    void Update() override;
};
