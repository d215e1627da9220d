#pragma once
// UnlockPanel3D: the 3D weapon unlock screen of a first level clear, as far as the older end
// screen (WinOrLosePanel) drives it: the weapons the level unlocks become InStock and their unlock
// models ("Weapon/WeaponPrefabUnlock/<id>") are lined up under the 3D list; a currency reward is
// counted up by the screen's settlement panel instead. While the 3D list is built the end screen
// underneath (`winOrLose`) has its isUnlockWeapon flag set; when the unlock screen is destroyed
// the flag is cleared (so the end screen's Back leaves again) and the end screen shows its
// purchase tips. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class CountdownSettlement;
class WinOrLosePanel;

class UnlockPanel3D : public km::Component {
public:
    static constexpr const char* kPopupAni = "UnlockPanel3DPopup";

    km::Handle<km::GameObject> scrollView3D;
    km::Handle<km::GameObject> weaponUnlockInfo;
    km::Handle<km::ClipPlayer> popupAni;
    km::Handle<CountdownSettlement> settle;
    km::Handle<WinOrLosePanel> winOrLose;
    // The weapons of the 3D list, in order, and their models (an id without a model has none).
    std::vector<int32_t> weaponIds;
    std::vector<km::Handle<km::GameObject>> models;

    // Makes each weapon InStock and lines its unlock model up under the 3D list; sets the end
    // screen's isUnlockWeapon.
    void BatchActive(const std::vector<int32_t>& list);
    // Shows the weapon unlock info and plays its entry clip.
    void PopupAni();
    // Shows or hides the 3D list when there is one.
    void SetscrollView3DActive(bool active);
    // The settlement panel in win-panel mode, handed the amounts in reward mode, and its entry.
    void RewardCurrency(int32_t dollars, int32_t diamonds);

    void OnDestroy() override;
};
