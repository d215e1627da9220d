#pragma once
// SlotMachineReward: the popup ("UnPack/SlotMachineReward") the slot machine opens with the three
// rewards a draw landed on.
//
//   OnShow(datas)  credits every entry at once (Credit), then shows them as three RewardBoxItem
//                  cells under Container (scale 1.2, pivot (0.5, 0), local x -200, 0, 200 at
//                  y 50, each hidden until its entrance 0.4 s x i later: shown, down to y -120 in
//                  0.1 s, its Y scale to 1 and back to 1.2 in 0.1 s each, then its count shown
//                  again), plays two copies of the effect goFx (the second mirrored, 1 s later),
//                  and 1.6 s later binds BtnGet to OnGetClick and offers a weapon (below). A press
//                  before that does nothing.
//   Credit(datas, completed)  what OnShow credits, usable without the popup: dollars added;
//                  weapon fragments added, and a weapon whose row's maxFragmentCount they reach
//                  becomes InStock and joins `completed` once; mate fragments added, and a piece
//                  that reaches its maxFragmentCount (from below) collects its mate (GMSExt::OnMateUnlock for
//                  a mate other than -1). Both fragment kinds queue their got-item (UIManager).
//   Weapon offer   the first completed weapon only, when its row exists and the player's dollars
//                  reach its price: "UnPack/ModelShowPanel" with RewardWeaponPanel::OnInit(id, no
//                  box); then the effect copies go. A weapon the player cannot afford stays only
//                  in stock.
//   OnGetClick()   destroys the effect copies, cancels the cells' tweens and the pending step and
//                  destroys the popup.
// The popup's canvas takes the camera of "CameraShop" when it is made. Its timed steps die with
// it. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "rewards/RewardItemData.h"

class SlotMachineReward : public km::Component {
public:
    static constexpr float kCellScale = 1.2f;
    static constexpr float kCellY = 50.0f;
    static constexpr float kCellDropY = -120.0f;
    static constexpr float kCellStep = 0.4f;
    static constexpr float kCellMove = 0.1f;
    static constexpr float kRightFxDelay = 1.0f;
    static constexpr float kBindDelay = 1.6f;
    static constexpr const char* kCameraShop = "CameraShop";

    km::Handle<km::GameObject> Container;
    km::Handle<km::Button> BtnGet;
    km::Handle<km::GameObject> goFx;
    std::vector<km::Handle<km::GameObject>> ItemList;
    std::vector<RewardItemData> Datas;
    std::vector<int32_t> MaxRewardWeapon;
    km::TweenHandle TweenLTD;
    km::Handle<km::GameObject> go_fx_left;
    km::Handle<km::GameObject> go_fx_right;

    static void Credit(const std::vector<RewardItemData>& datas, std::vector<int32_t>* completed);

    void OnShow(const std::vector<RewardItemData>& datas);
    void OnGetClick();
    // The weapon offer (also run 1.6 s after OnShow).
    void OnPurchaseClose();

    void Awake() override;
    void OnDestroy() override;

private:
    void DestroyFx();
    void KillCellTweens();
};
