#pragma once
// UnlockPanel3D: the 3D weapon unlock screen of a first level clear, inside the older end screen
// (`winOrLose`, WinOrLosePanel), which drives it:
// - BatchActive(ids): the page view (`weaponUnlockInfo`) takes the ids, one page each; the
//   carousel "UnPack/ItemDisplayedContent" is made (`scrollView3D`, pages clearanceDistance
//   apart); the end screen's isUnlockWeapon is set; every weapon is marked new (-1 under its name
//   in the preference store) and made InStock, before anything shows; then the unlock models
//   "Weapon/WeaponPrefabUnlock/<id>" are lined up hidden and unturnable on the carousel's content,
//   clearanceDistance apart. A missing model writes "can not found weapon model" to the error log
//   and is skipped: the pages keep every id while the models close the gap;
// - PopupAni: the page view starts over the carousel, UI_TURN_OUT, the page view shows and plays
//   its entry;
// - RewardCurrency: the currency view with UI_TURN_OUT; the settlement panel, in win-panel and
//   reward mode, counts the amounts up, pays them when taken and destroys this screen;
// - SetscrollView3DActive shows or hides the carousel.
// When the screen is destroyed its models are destroyed, then the carousel, and the end screen
// shows its purchase suggestion. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class CountdownSettlement;
class ScrollView3DUtil;
class WeaponUnlockInfo3D;
class WinOrLosePanel;

class UnlockPanel3D : public km::Component {
public:
    static constexpr const char* kCarouselPath = "UnPack/ItemDisplayedContent";
    static constexpr const char* kModelPath = "Weapon/WeaponPrefabUnlock/";

    km::Handle<km::GameObject> go_Currency;
    km::Handle<CountdownSettlement> countDownSettle;
    km::Handle<km::GameObject> box;
    km::Handle<WinOrLosePanel> winOrLose;
    km::Handle<ScrollView3DUtil> scrollView3D;
    float clearanceDistance = 50.0f;
    km::Handle<WeaponUnlockInfo3D> weaponUnlockInfo;
    // The models made by BatchActive (the page view keeps them by page too).
    std::vector<km::Handle<km::GameObject>> models;

    void BatchActive(const std::vector<int32_t>& ids);
    void PopupAni();
    void SetscrollView3DActive(bool able);
    void RewardCurrency(int32_t dollars, int32_t diamonds);

    void OnDestroy() override;
};
