#pragma once
// SlotMachineView: the slot machine screen ("UnPack/SlotMachine"), opened by the result screen
// (BattleResultPanel::ShowSlotMachine, which hands over its weapon model as curWeapon; it is
// shown again when the view goes). A draw costs three keys and is three spins of a highlight
// around the ring of cells (`Items`, in ring order, at least six), each stopping on a cell fixed
// when the machine opened; the popup (SlotMachineReward) credits the three landed cells.
//
// Opening (at its first frame, Start): "EVT_SLOTMACHINE_OPEN"; the canvas takes the camera of "CameraShop";
// the machine is built (below); BtnClose hidden, BtnClose -> OnClose, BtnDraw and BtnRocker -> OnDrawClick;
// with 2 keys or fewer the draw button is off and BtnClose shows; SE_RESULT_TROPHY; after the template's
// "SlotMachineStandby" the clip "SlotMachineCycle".
//
// Building: cell 0 highlighted, "x <keys>", state Key; ResList = the first six of the shuffled
// cell indices (0-2 for the key draw, 3-5 for the ad draw); the cell contents (FillItems) are
// shuffled and cell i shows ItemList[i] with Id i.
//
// Cell contents (the rule of rewards/RewardCells.h), with the A/B switch AddGameMate on: fragment slots 0-4
// (ranges 1, 2, 3, 4, 8, fragments 3, 2, 2, 1, 1) each draw r in [0, 1]: r <= 0.7 prefers a weapon, r > 0.7 a
// mate piece, the other kind when the preferred list is empty, dollars when both are. A fragment slot takes
// candidate i, 0 <= i < min(range, n) - 1 (so ranges 1 and 2 take the first); its remainder is the
// candidate's rewardFragmentCount minus the player's fragments minus what earlier cells of the same kind
// already deal for it; when the slot's fragments reach it, the candidate leaves its list and the slot deals
// just the remainder. Slots 5 on are dollars: GetLuckyDrawDollars() x a factor 1, 1.5, 2, 2.5 (weights 20,
// 30, 30, 20), truncated, id 1000 + slot. With the switch off: the first min(n, 5) slots are weapon slots
// (fragments 5, 5, 4, 3, 3), the rest dollars.
//
// Draw button (OnDrawClick): while off, the tip "IN THE DRAWINGS"; else Key: the key draw, Ad:
// the ad draw, Over: OnClose. The button is off from a press until 1 s after the draw's last
// spin, and on again after a failed or timed-out ad.
// Key draw: SE_CHANGEWEAPON, "SlotMachineRoker" then "SlotMachineCycle"; three flying key copies
// (0.2 s apart, 0.5 s each, ease-in-back); 1.1 s later the keys fall by 3 (to 0 below 3) and the
// first spin starts.
// Spin (per rendered frame): Accelerate (SpeedNum 30 -> 2 over 1.5 s, ease-out-cubic),
// UniformSpeed (2 for 0.5 s), SlowDown (2 -> 30 over 0.5 s, ease-in-quint), FindTarget (30 -> 40
// over 10 s, ease-in-cubic) until the highlight reaches the target. The highlight moves one cell
// every floor(SpeedNum) + 1 frames (UI_BUTTON each step). The landed cell shows its completion
// look; 1.5 s later the next spin, after the third the draw is complete: BtnClose shows, the
// state becomes Ad (after the key draw: one key draw per opening) or Over, and 1 s later the
// popup opens (SE_MISSION_BRONZE) and the button is on again.
// Ad draw: BtnLoading with its spinner in place of BtnDraw and BtnRocker,
// "LogSlotMachineAdRequest", a rewarded ad with a 3 s time-out that stops once the ad shows.
// Success: keys + 3, BtnClose hidden, three key pulses ("x 1", "x 2", "x 3"), and 0.8 s later a
// key draw that spends them and spins to targets 3-5. Failure or time-out: the buttons back, the
// draw button on, "PLEASE TRY AGAIN LATER". Each attempt ends once; "EVT_RWD_SLOT_MACHINE" after
// every result.
// Close (OnClose): cancels the ad time-out and request, the spinner, the pending step, the key
// copies and the spin, and destroys the view. A completed draw whose popup has not opened yet is
// credited then (without the popup), so the keys or the ad it took are never lost.
//
// Every timed step holds handles only: after the view is gone none of them touches anything.
// Main thread only.

#include <cstdint>
#include <vector>

#include "data/TableData.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frame/util/WeightNum.h"
#include "rewards/RewardItemData.h"

class SlotMachineItem;

enum class LotteryStatus : int32_t {
    None = 0,
    Accelerate = 1,
    UniformSpeed = 2,
    SlowDown = 3,
    FindTarget = 4
};
enum class LotteryType : int32_t { None = 0, Key = 1, Ad = 2, Over = 3 };

class SlotMachineView : public km::Component {
public:
    static constexpr float MaxFrame = 2.0f;
    static constexpr float StrFrame = 30.0f;
    static constexpr float ChkFrame = 30.0f;
    static constexpr float MinFrame = 40.0f;
    static constexpr float AccelerateDT = 1.5f;
    static constexpr float UniformSpeedDT = 0.5f;
    static constexpr float SlowDownDT = 0.5f;
    static constexpr float FindTargetDT = 10.0f;

    static constexpr int32_t kKeysPerDraw = 3;
    static constexpr float kKeyStep = 0.2f;
    static constexpr float kKeyFlight = 0.5f;
    static constexpr float kKeyDrawDelay = 1.1f;
    static constexpr float kNextSpinDelay = 1.5f;
    static constexpr float kPopupDelay = 1.0f;
    static constexpr float kAdTimeout = 3.0f;
    static constexpr float kAdDrawDelay = 0.8f;
    static constexpr float kKeyPulseStep = 0.3f;
    static constexpr float kWeaponChance = 0.7f;
    static constexpr const char* kStandbyClip = "SlotMachineStandby";
    static constexpr const char* kCycleClip = "SlotMachineCycle";
    static constexpr const char* kRockerClip = "SlotMachineRoker";
    static constexpr const char* kCameraShop = "CameraShop";

    // ---- from the template ----
    km::Handle<km::Button> BtnDraw;
    km::Handle<km::Button> BtnClose;
    km::Handle<km::Button> BtnLoading;
    km::Handle<km::Button> BtnRocker;
    km::Handle<km::GameObject> TitleImg;
    std::vector<km::Handle<SlotMachineItem>> Items;
    km::Handle<km::GameObject> KeyImg;
    km::Handle<km::Text> KeyCountTxt;
    km::Handle<km::GameObject> BtnStateDrawCN;
    km::Handle<km::GameObject> BtnStateDrawEN;
    km::Handle<km::GameObject> BtnStateDrawAgainCN;
    km::Handle<km::GameObject> BtnStateDrawAgainEN;
    km::Handle<km::GameObject> BtnStateClose;
    km::Handle<km::GameObject> KeyAnimEndPos;
    km::Handle<km::ClipPlayer> Anims;

    // ---- run time ----
    km::TweenHandle Machineltd;
    km::TweenHandle Delayltd;
    km::Handle<SlotMachineItem> Item;
    std::vector<km::Handle<km::GameObject>> KeysAnimList;
    km::Handle<km::GameObject> NoEnoughCoin;
    km::RoutineHandle AdCor;
    std::vector<RewardItemData> ItemList;
    float SpeedNum = 0.0f;
    float DisFrame = 0.0f;
    float SumFrame = 0.0f;
    int32_t MaxCount = 0;
    int32_t PrevId = 0;
    int32_t CurrId = 0;
    int32_t TargId = 0;
    int32_t PlayCount = 0;
    int32_t MaxPlayCount = 3;
    std::vector<int32_t> ResList;
    LotteryStatus LtyStatus = LotteryStatus::None;
    LotteryType BtnStatus = LotteryType::None;
    std::vector<float> DollarNum{1.0f, 1.5f, 2.0f, 2.5f};
    std::vector<float> DollarWei{20.0f, 30.0f, 30.0f, 20.0f};
    WeightNum DollarWeightNum;
    km::Handle<km::GameObject> curWeapon;
    std::vector<const corvane::MateEquipmentDefine*> mEquipmentList;
    std::vector<const corvane::WeaponDefine*> mWeaponList;
    std::vector<int32_t> rewardRange{1, 2, 3, 4, 8};
    std::vector<int32_t> rewardCount{3, 2, 2, 1, 1};
    bool DrawBtnEnabled = true;

    // The opening runs at the view's first frame (it reads the player record, which a mere
    // instantiation must not touch).
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnDrawClick();
    void OnClose();
    void BtnEnabled(bool able) { DrawBtnEnabled = able; }

    // ---- steps (public for their tests) ----
    void InitMachine();
    // The cell contents into ItemList by the A/B switch (not shuffled), from the UI manager's
    // candidates or from the lists given.
    void FillItems();
    void FillItems(std::vector<const corvane::WeaponDefine*> weapons,
                   std::vector<const corvane::MateEquipmentDefine*> equipments);
    void UpdateBtnStatus(LotteryType status);
    void PlayKeysAnim();
    void PlayMachine();
    void ChangeStatus(LotteryStatus status);
    // One highlight step check (SumFrame, DisFrame, SpeedNum).
    void StepCheck();
    void SelectComplete();
    void TipOfReward(LotteryType kind);
    void PlayRewardAd();
    void PlayAddKeysAnim();
    // The rewards of the draw of that kind: the cells of targets 0-2 (Key) or 3-5 (Ad).
    std::vector<RewardItemData> RewardsOf(LotteryType kind) const;

private:
    void AddWeaponCell(int32_t slot, int32_t range, int32_t want);
    void AddMateCell(int32_t slot, int32_t range, int32_t want);
    void AddDollarCell(int32_t slot);
    void SpinOver();
    void SetKeysText(int32_t keys);
    void ShowDrawButtons(bool shown);
    void OnAdResult(bool success);
    void EndAdAttempt();
    class PurchaseTip* Tip();

    km::TweenHandle spin_;
    // The kind of a completed draw whose popup has not opened yet.
    LotteryType unpaid_ = LotteryType::None;
    // The current ad attempt (0: none) and whether it still waits for its end.
    int32_t adAttempt_ = 0;
    bool adPending_ = false;
};
