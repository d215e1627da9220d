#pragma once
// RewardBoxViwe: the reward box screen ("UnPack/RewardBox"): a box of four reward cells, the
// first granted for free, the other three together for one rewarded ad. Nothing in the game's
// flow opens it (the developer scene "RewardBoxTest" does) and nothing sets OnNextLevelAction.
//
// At its first frame (Start): "EVT_REWARDBOX_OPEN"; the canvas takes the camera of "CameraShop";
// the special box (best level 10 and the battle's field 10) hides BtnAd and BtnLoading; BtnNext
// shows its first child in the China edition, its second outside it; the box is filled
// (InitRewardItem) and the four cells are made from "UnPack/RewardBoxItem" under Container
// (scale 1, position 0, hidden; cell i shows Datas[i]); BtnNext -> OnNextLevel, BtnAd ->
// PlayRewardAd; SE_RESULT_TROPHY; BtnNext and BtnAd hide and Anim plays "RewardBoxViewAni".
// After that clip the box opens (PlayOpenBoxAnim(Normal): SE_OPEN_BOX, "RewardBoxOpenAni", then
// the free cell flies in); 1.5 s after the opening started BtnNext shows, and outside the special
// box BtnAd shows when the best level is above UIManager::boxRewardAdOpenLV (13).
//
// Filling (InitRewardItem):
//   special box  one cell: weapon Level5or10RewardId (11) at its maxFragmentCount; none without
//                its Weapon row.
//   AddGameMate on   per cell i a draw x in [0, 1]: x <= 0.7 a weapon cell (else a mate cell,
//                else dollars), x > 0.7 a mate cell (else a weapon cell, else dollars); the
//                candidates are the UI manager's lucky lists.
//   AddGameMate off  the first min(n, 4) cells are weapon cells, the rest dollars.
//   Fragment cell i: range rewardRange[i] (1, 2, 3, 8), fragments rewardCount[i] (3, 2, 1, 1),
//   dollar cell i: id 1000 + i; both by the shared rule of rewards/RewardCells.h (earlier cells
//   of the box count in the remainder of weapons and mate pieces alike).
//
// Grants (GetWeaponReward, through SlotMachineReward::Credit): dollars added; weapon fragments
// added, and a weapon reaching its row's maxFragmentCount becomes InStock and is appended once
// to MaxRewardWeapon; mate fragments added, a piece that completes its mate reports the unlock.
// The hand-over (OnPurchaseClose) takes the first id of MaxRewardWeapon and opens
// "UnPack/ModelShowPanel" with RewardWeaponPanel::OnInit(id, this screen): one weapon a call.
//
// Flights: the free cell (PlayFlyAnim(Normal)) shows at scale 0.4 at (0, -350, 1) with the box
// effect and UI_TURN_OUT, scales to 1.8 in 0.2 s, turns 720 degrees about Z and moves to y 0 in
// 0.3 s; on arrival entry 0 is granted and 0.5 s later the hand-over runs. The ad cells
// (PlayFlyAnim(Ad)) end in a row: d distinct ids, scale ScaleDic[d - 1], x from PositDic[d]
// (cells of one id stacked, the later one showing their summed count); cell 0 moves there in
// 0.1 s and the box count shows 3; cell j (1 to 3) flies in j - 1 s later as the free cell did
// (all in 0.2 s), 0.5 s later moves to its place in 0.1 s and on arrival is granted, the count
// showing 3 - j (hidden at 0).
//
// The ad (PlayRewardAd, the shared rewarded flow: 3 s time-out, "WEAPON"/REWARD_BOX after every
// result, the screen's own "UnPack/TipPurchase" as the no-ad tip): nothing while BtnLoading
// shows; BtnLoading shows with its first child turning, BtnNext is locked and
// "EVT_REWARDBOX_REQUEST" is sent. Success: BtnAd and Box_Open hide, Box_Close shows, 0.5 s
// later the box opens for the ad cells and 4 s after that the count hides, the hand-over runs
// and BtnNext is usable again. Failure or time-out: the tip, BtnNext usable again.
//
// Closing: OnNextLevel runs OnNextLevelAction once (and clears it), then OnClose: the ad attempt
// and the pending steps are cancelled, the effects destroyed and the screen destroyed. When the
// screen goes (closed, or destroyed by the reward weapon panel below best level 13) it grants,
// at once and without animation, the free entry and every entry of a successful ad not yet
// granted, so a watched ad is never lost; `curWeapon` shows again. Every timed step and the ad
// answer hold handles: after the screen is gone they touch nothing. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "data/TableData.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/content/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frame/util/WeightNum.h"
#include "rewards/RewardItemData.h"
#include "ui/RewardedAdButton.h"

enum class RewardBoxType : int32_t { Normal = 0, Ad = 1, Level5or10 = 2 };

class RewardBoxViwe : public km::Component {
public:
    static constexpr int32_t kCells = 4;
    static constexpr int32_t kSpecialLevel = 10;
    static constexpr float kWeaponChance = 0.7f;
    static constexpr float kNextDelay = 1.5f;
    static constexpr float kHandOverDelay = 0.5f;
    static constexpr float kAdOpenDelay = 0.5f;
    static constexpr float kAdEndDelay = 4.0f;
    static constexpr float kAdTimeout = 3.0f;
    static constexpr float kFlyStartScale = 0.4f;
    static constexpr float kFlyScale = 1.8f;
    static constexpr float kFlyStartY = -350.0f;
    static constexpr float kTurnDegrees = 720.0f;
    static constexpr const char* kViewClip = "RewardBoxViewAni";
    static constexpr const char* kOpenClip = "RewardBoxOpenAni";
    static constexpr const char* kCameraShop = "CameraShop";

    // ---- set by code ----
    std::vector<RewardItemData> Datas;
    std::vector<km::Handle<km::GameObject>> ItemList;
    std::vector<km::Handle<km::GameObject>> FxAnims;
    std::vector<int32_t> MaxRewardWeapon;
    std::vector<float> DollarNum{1.0f, 1.5f, 2.0f, 2.5f};
    std::vector<float> DollarWei{20.0f, 30.0f, 30.0f, 20.0f};
    WeightNum DollarWeightNum;
    bool IsLevel5or10 = false;
    int32_t Level5or10RewardId = 11;
    std::map<int32_t, std::vector<int32_t>> PositDic{
        {1, {0}}, {2, {-120, 120}}, {3, {-200, 0, 200}}, {4, {-225, -75, 75, 225}}};
    std::vector<float> ScaleDic{1.5f, 1.4f, 1.3f, 1.0f};
    std::vector<int32_t> rewardRange{1, 2, 3, 8};
    std::vector<int32_t> rewardCount{3, 2, 1, 1};
    std::vector<const corvane::WeaponDefine*> mWeaponList;
    std::vector<const corvane::MateEquipmentDefine*> mEquipmentList;
    km::TweenHandle Animltd;
    km::Handle<km::GameObject> NoEnoughCoin;
    // Run and cleared by the next button (nothing in the game sets it).
    static std::function<void()>& OnNextLevelAction();

    // ---- template ----
    km::Handle<km::GameObject> Container;
    km::Handle<km::GameObject> Box;
    km::Handle<km::GameObject> Box_Open;
    km::Handle<km::GameObject> Box_Close;
    km::Handle<km::GameObject> Box_OpenImg;
    km::Handle<km::Text> Box_OpenTxt;
    km::Handle<km::ClipPlayer> Anim;
    km::TemplateRef Fx_Box;
    km::Handle<km::Button> BtnAd;
    km::Handle<km::Button> BtnLoading;
    km::Handle<km::Button> BtnNext;
    km::Handle<km::GameObject> curWeapon;

    // The opening runs at the screen's first frame (a mere instantiation touches nothing).
    void Start() override;
    void OnDestroy() override;

    // ---- steps (public for their tests) ----
    // The box from the UI manager's candidates, or from the lists given.
    void InitRewardItem();
    void InitRewardItem(std::vector<const corvane::WeaponDefine*> weapons,
                        std::vector<const corvane::MateEquipmentDefine*> equipments);
    void GetWeaponReward(const RewardItemData& data);
    // Normal: entry 0; Ad: entries 1 to 3 (each at most once).
    void GetReward(RewardBoxType type);
    void OnPurchaseClose();
    void PlayOpenBoxAnim(RewardBoxType type);
    void PlayFlyAnim(RewardBoxType type);
    void PlaySettleFx();
    void PlayRewardAd();
    void TipOfNoEnoughCoin();
    void OnNextLevel();
    void OnClose();
    // The sum of Count over cells 0 to `index` with the id of cell `index`.
    int32_t GetAppendCount(int32_t index) const;
    // The distinct ids of the cells, in cell order.
    std::vector<int32_t> DistinctIds() const;

private:
    void FillCell(int32_t i);
    // Grants entry i unless it was granted already.
    void Grant(size_t i);
    void GrantPending();
    void MakeCells();
    class RewardBoxItem* Cell(size_t i) const;
    void SetBoxCount(int32_t left);
    void FlyIn(size_t i, double seconds, std::function<void()> arrived);
    void OnAdSuccess();

    RewardedAdButton ad_;
    std::vector<bool> granted_;
    // The ad was watched: its entries belong to the player.
    bool adWon_ = false;
    bool closed_ = false;
};
