#pragma once
// DynamicWeaponItem: one entry of the weapon panel's list: picture, grade letter, bullets left
// or the refill countdown, the selected mark and the busy mask of a swap.
//
// onUpdateItem(index) sorts the offered ids, binds the id at index and shows its data. Outside
// the dungeon expedition a weapon that is not full first catches up on refills: one bullet per
// 60 / restoreSpeed seconds since the last refill time, which moves on by the whole bullets
// added. The countdown (every frame while IsCountDown) adds a bullet when the time is up and
// shows "mm:ss" while no bullet is left. A row whose restoreSpeed is 0 or less has no catch-up
// and no countdown: the record's count is shown and the countdown panel hidden.
//
// A tap (OnBtnClick) swaps to the weapon (OnComplete) when it has bullets and is not the one
// in use, opens the buy-bullets panel (outside the dungeon) or the dungeon bullet panel when it
// has none, and does nothing for the weapon in use with bullets. A swap records the choice, shows
// the mask and the mark and asks the battle loader; on success a trial weapon stores the previous
// weapon as the armed one (when none is stored) and clears the level's lottery result, and the
// mask hides. When the loader refuses (another swap runs) the previous choice is recorded again,
// the mark goes back to the item that had it and the mask hides.

#include <array>
#include <cstdint>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace corvane {
struct WeaponDefine;
}
namespace km {
class Button;
class Image;
class Text;
}  // namespace km

class DynamicWeaponItem : public km::Component {
public:
    static constexpr const char* kBuyBulletsPath = "UnPack/BuyBulletsPanel";
    static constexpr const char* kDungonBulletsPath = "Prefabs/UI/DungonBulletsPanel";
    static constexpr int32_t kDungonBullets = 10;

    km::Handle<km::Text> bulletCounts;
    km::Handle<km::Text> countDownText;
    km::Handle<km::Image> weaponIcon;
    int32_t weaponId = 0;
    const corvane::WeaponDefine* mWeapon = nullptr;
    km::Handle<km::Button> btn;
    km::Handle<km::Image> selectedImg;
    km::Handle<km::Image> mask;
    km::Handle<km::Image> weaponLevel;
    bool IsCountDown = false;
    int32_t remainingBullets = 0;
    km::Handle<km::GameObject> endTrans;

    void onUpdateItem(int index);
    // What a tap opened or did, for the caller: nothing, a swap, or one of the two panels.
    enum class Tap { None, Swap, BuyBullets, DungonBullets };
    Tap OnBtnClick();
    void OnCountDown();
    void OnComplete();
    static void OnSetActive(km::GameObject* obj, bool show);

    void Awake() override;
    void Update() override;

private:
    km::GameObject* CountPanel() const;
    km::GameObject* CountDownPanel() const;
    void ShowCount();
    // The weapon the record holds for this item's type (dungeon weapon or weapon in use).
    int32_t ChosenOfType() const;
    void Choose(int32_t id) const;
};
