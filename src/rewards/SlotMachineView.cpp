/*
 * Runs the slot machine screen, from filling the ring to paying what the spins land on. The
 * landing cells are picked at the start, and Update merely walks the highlight until it meets the
 * current one. A draw goes from OnDrawClick through PlayKeysAnim to PlayMachine; ChangeStatus,
 * StepCheck and SpinOver then carry three spins before SelectComplete schedules the payment.
 * BtnStatus and PlayCount together select the target in ResList, and unpaid_ marks a finished draw
 * whose rewards are still owed.
 */
#include "rewards/SlotMachineView.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "data/player/Player.h"
#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "frame/async/CorvaneGame.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "frame/util/CorvaneUtils.h"
#include "frame/util/UtilitySources.h"
#include "rewards/RewardCells.h"
#include "rewards/SlotMachineItem.h"
#include "rewards/SlotMachineReward.h"
#include "services/ads/AdManager.h"
#include "services/ads/ContrastTest.h"
#include "services/bridge/GMSExt.h"
#include "ui/UIManager.h"
#include "ui/tips/PurchaseTip.h"
#include "ui/widgets/HandleSteps.h"

namespace {

using Qel::Sound::SoundEnum;

// 36000 degrees in 100 s is one full turn a second.
constexpr float kSpinDegrees = -36000.0f;
constexpr double kSpinSeconds = 100.0;
constexpr float kKeyPulseScale = 1.2f;
constexpr float kKeyPulseSeconds = 0.1f;
// How many slots can hold fragments when mates are in the game; the slots after them get dollars.
// It also bounds the index into rewardRange and rewardCount.
constexpr int32_t kMateFragmentSlots = 5;
// The wanted fragment count of each weapon cell by slot when mates are not in the game. Its length
// also caps how many weapon cells there are.
const std::vector<int32_t> kWeaponOnlyCounts{5, 5, 4, 3, 3};

void Play(SoundEnum se) {
    Qel::Sound::SoundManager::Instance().Play(std::string(Qel::Sound::SoundEnumName(se)),
                                              Qel::Sound::MuteType::SoundEff, false, 1.0f);
}

void SetActive(const km::Handle<km::Button>& b, bool on) {
    if (km::Button* button = b.Get()) button->GetGameObject()->SetActive(on);
}

bool Shown(const km::Handle<km::Button>& b) {
    const km::Button* button = b.Get();
    // Asks for the button's own flag, so a hidden parent does not count as hidden.
    return button && button->GetGameObject()->IsActiveSelf();
}

// The first child of the loading button: the spinner.
km::GameObject* SpinnerOf(const km::Handle<km::Button>& loading) {
    km::Button* b = loading.Get();
    if (!b) return nullptr;
    km::Transform& t = b->GetGameObject()->GetTransform();
    return t.GetChildCount() > 0 ? t.GetChild(0)->GetGameObject() : nullptr;
}

}  // namespace

// ---- opening ----

void SlotMachineView::Start() {
    // The result screen it opens over stays while the next level's field loads beneath it; so
    // does the machine.
    if (!GetGameObject()->GetTransform().GetParent()) km::SceneManager::KeepAcrossLoads(GetGameObject());
    GMSExt::LogSlotMachineOpen();
    if (km::GameObject* cam = km::GameObject::Find(kCameraShop))
        if (km::Camera* camera = cam->GetComponent<km::Camera>())
            if (km::Canvas* canvas = GetGameObject()->GetComponent<km::Canvas>())
                canvas->worldCamera = camera->GetHandleAs<km::Camera>();
    InitMachine();

    // Closing is offered once a draw has ended, or right away below when there are too few keys to
    // draw.
    SetActive(BtnClose, false);
    // The listeners hold a handle, so a press that comes after the machine is gone does nothing.
    const km::Handle<SlotMachineView> me = GetHandleAs<SlotMachineView>();
    if (km::Button* b = BtnClose.Get())
        b->OnClick().Add([me] {
            if (SlotMachineView* v = me.Get()) v->OnClose();
        });
    for (const km::Handle<km::Button>& h : {BtnDraw, BtnRocker})
        if (km::Button* b = h.Get())
            b->OnClick().Add([me] {
                if (SlotMachineView* v = me.Get()) v->OnDrawClick();
            });
    // With 2 keys or fewer a press on the draw button or the rocker shows just the tip, so the
    // close button has to be there from the start as the way out.
    if (corvane::Player::instance().Keys() <= 2) {
        DrawBtnEnabled = false;
        SetActive(BtnClose, true);
    }

    Play(SoundEnum::SE_RESULT_TROPHY);
    const km::ClipPlayer* anims = Anims.Get();
    // The length serves as the wait before the cycle clip takes over; nothing here starts the
    // standby clip itself.
    const float standby = anims ? anims->GetStateLength(kStandbyClip) : 0.0f;
    const km::Handle<km::ClipPlayer> player = Anims;
    km::Tweens::DelayedCall(GetGameObject(), standby, [player] {
        if (km::ClipPlayer* p = player.Get()) p->Play(kCycleClip);
    });
}

void SlotMachineView::InitMachine() {
    CurrId = 0;
    PlayCount = 0;
    // Set before the rest of the setup, because the target list and FillItems both size themselves
    // by it.
    MaxCount = static_cast<int32_t>(Items.size());
    if (!Items.empty())
        if (SlotMachineItem* first = Items.front().Get()) first->UpdateSelect(true);
    SetKeysText(corvane::Player::instance().Keys());
    UpdateBtnStatus(LotteryType::Key);
    LtyStatus = LotteryStatus::None;

    // Shuffling the cell indices gives distinct targets, so no cell is landed on twice in one
    // opening. The first MaxPlayCount entries belong to the key draw and the next ones to the ad
    // draw. If MaxPlayCount were 3, a list 7, 2, 9, 4, 0, 11 would send the key draw to 7, 2, 9
    // and the ad draw to 4, 0, 11.
    std::vector<int32_t> cells(static_cast<size_t>(MaxCount));
    std::iota(cells.begin(), cells.end(), 0);
    corvane::Utils::RandomSortList(cells);
    // A ring with fewer cells than two draws need gives a shorter list; PlayMachine checks its
    // index against that.
    const size_t targets = std::min(cells.size(), static_cast<size_t>(2 * MaxPlayCount));
    ResList.assign(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(targets));

    FillItems();
    // FillItems puts the fragments first and the dollars behind them; this spreads them over the
    // ring, independently of the targets chosen above.
    corvane::Utils::RandomSortList(ItemList);
    // The ring index becomes the cell's Id, which is what RewardsOf compares with the entries of
    // ResList.
    for (size_t i = 0; i < ItemList.size() && i < Items.size(); ++i)
        if (SlotMachineItem* cell = Items[i].Get()) cell->InitState(ItemList[i], static_cast<int32_t>(i));
}

// ---- cell contents ----

void SlotMachineView::FillItems() {
    const bool mates = ContrastTest::AddGameMate();
    FillItems(UIManager::GetLuckyDrawList(), mates ? UIManager::GetLuckyEquipmentDrawList()
                                                   : std::vector<const corvane::MateEquipmentDefine*>{});
}

// The lists come by value and are moved into the members, so the caller's own lists are left
// alone. Equipments are ignored when mates are not in the game.
void SlotMachineView::FillItems(std::vector<const corvane::WeaponDefine*> weapons,
                                std::vector<const corvane::MateEquipmentDefine*> equipments) {
    ItemList.clear();
    mWeaponList = std::move(weapons);
    mEquipmentList.clear();
    if (ContrastTest::AddGameMate()) {
        mEquipmentList = std::move(equipments);
        int32_t slot = 0;
        for (; slot < kMateFragmentSlots && slot < MaxCount; ++slot) {
            const size_t s = static_cast<size_t>(slot);
            const float r = corvane::UtilitySources::Range(0.0f, 1.0f);
            // One random number per slot states a preference, not a decision: the kind that wins
            // still has to have something to give.
            const bool weaponFirst = r <= kWeaponChance;
            const bool weapons = !mWeaponList.empty();
            const bool mates = !mEquipmentList.empty();
            // The preferred kind is used if its list has entries, else the other kind, else
            // dollars. For example, a number above kWeaponChance with no mates left but weapons
            // available gives a weapon cell.
            if (weaponFirst ? weapons : !mates && weapons)
                AddWeaponCell(slot, rewardRange[s], rewardCount[s]);
            else if (mates)
                AddMateCell(slot, rewardRange[s], rewardCount[s]);
            else
                AddDollarCell(slot);
        }
        for (; slot < MaxCount; ++slot)
            AddDollarCell(slot);
        return;
    }
    // The smaller of the two sizes: 2 weapons fill slots 0 and 1 and leave the rest to dollars,
    // while 8 weapons stop at 5. It is fixed before the loop, so the number of weapon cells does
    // not depend on what happens to the list meanwhile.
    const int32_t m =
        std::min(static_cast<int32_t>(mWeaponList.size()), static_cast<int32_t>(kWeaponOnlyCounts.size()));
    int32_t slot = 0;
    for (; slot < m && slot < MaxCount; ++slot)
        AddWeaponCell(slot, rewardRange[static_cast<size_t>(slot)],
                      kWeaponOnlyCounts[static_cast<size_t>(slot)]);
    for (; slot < MaxCount; ++slot)
        AddDollarCell(slot);
}

void SlotMachineView::AddWeaponCell(int32_t, int32_t range, int32_t want) {
    RewardCells::AddWeaponCell(ItemList, mWeaponList, range, want);
}

void SlotMachineView::AddMateCell(int32_t, int32_t range, int32_t want) {
    RewardCells::AddMateCell(ItemList, mEquipmentList, range, want);
}

// Fragment cells leave their slot unused, but a dollar cell passes it on together with the dollar
// tables.
void SlotMachineView::AddDollarCell(int32_t slot) {
    RewardCells::AddDollarCell(ItemList, DollarWeightNum, DollarNum, DollarWei, slot);
}

// ---- buttons ----

void SlotMachineView::UpdateBtnStatus(LotteryType status) {
    // BtnStatus decides both the caption shown and what the next press does, so the two are
    // changed together here. Key, Ad and Over each show one caption; None shows none.
    BtnStatus = status;
    const bool cn = Global::isCnVersion();
    SetActive(BtnStateDrawCN, status == LotteryType::Key && cn);
    SetActive(BtnStateDrawEN, status == LotteryType::Key && !cn);
    SetActive(BtnStateDrawAgainCN, status == LotteryType::Ad && cn);
    SetActive(BtnStateDrawAgainEN, status == LotteryType::Ad && !cn);
    SetActive(BtnStateClose, status == LotteryType::Over);
}

// The tip is made on first use and kept by handle; if it has been destroyed since, the handle
// gives null and a new one is made. The result can be null, so callers test it.
PurchaseTip* SlotMachineView::Tip() {
    if (!NoEnoughCoin.Get()) {
        km::GameObject* tip = UnPackTemplates::Instantiate(std::string(ResourcePaths::TipPurchase));
        if (!tip) return nullptr;
        NoEnoughCoin = tip->GetHandle();
    }
    return NoEnoughCoin.Get()->GetComponent<PurchaseTip>();
}

void SlotMachineView::OnDrawClick() {
    // The flag is off from the press that starts a draw until the draw has paid out or its ad
    // attempt has failed; a press in between gets the tip.
    if (!DrawBtnEnabled) {
        if (PurchaseTip* t = Tip()) t->TipsOfDrawing();
        return;
    }
    switch (BtnStatus) {
        case LotteryType::Key:
            // Cleared before anything starts, because the rocker and the draw button lead here
            // alike and a second press would otherwise start a second draw.
            DrawBtnEnabled = false;
            PlayKeysAnim();
            break;
        case LotteryType::Ad:
            DrawBtnEnabled = false;
            PlayRewardAd();
            break;
        case LotteryType::Over:
            DrawBtnEnabled = false;
            OnClose();
            break;
        case LotteryType::None:
            break;
    }
}

void SlotMachineView::SetKeysText(int32_t keys) {
    if (km::Text* t = KeyCountTxt.Get()) t->SetText("x " + std::to_string(keys));
}

// ---- key draw ----

void SlotMachineView::PlayKeysAnim() {
    // Shared by both kinds of draw: the ad draw first adds its keys and then comes through here to
    // spend them. BtnStatus still tells the two apart in PlayMachine.
    Play(SoundEnum::SE_CHANGEWEAPON);
    km::GameObject* self = GetGameObject();
    if (km::ClipPlayer* anims = Anims.Get()) {
        const float rocker = anims->GetStateLength(kRockerClip);
        anims->Play(kRockerClip);
        const km::Handle<km::ClipPlayer> player = Anims;
        km::Tweens::DelayedCall(self, rocker, [player] {
            if (km::ClipPlayer* p = player.Get()) p->Play(kCycleClip);
        });
    }
    km::GameObject* keyImg = KeyImg.Get();
    // The copies are made for the first draw and used again by the next one; OnClose destroys
    // them.
    if (KeysAnimList.empty() && keyImg) {
        for (int i = 0; i < kKeysPerDraw; ++i) {
            km::GameObject* copy = km::Instantiate(*keyImg, &self->GetTransform());
            if (!copy) continue;
            copy->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
            copy->SetActive(false);
            KeysAnimList.push_back(copy->GetHandle());
        }
    }
    for (size_t j = 0; j < KeysAnimList.size(); ++j) {
        const km::Handle<km::GameObject> key = KeysAnimList[j];
        const km::Handle<km::GameObject> from = KeyImg;
        const km::Handle<km::GameObject> to = KeyAnimEndPos;
        // The first key waits one step as well, since the delay counts from j + 1. The call
        // belongs to the key copy, so killing that copy's tweens in OnClose stops it.
        km::Tweens::DelayedCall(key.Get(), kKeyStep * static_cast<double>(j + 1), [key, from, to] {
            km::GameObject* k = key.Get();
            if (!k) return;
            // The start position is read again at each take-off, which also brings back a copy
            // that flew to the end point in an earlier draw.
            if (km::GameObject* f = from.Get())
                k->GetTransform().SetPosition(f->GetTransform().GetPosition());
            k->SetActive(true);
            Play(SoundEnum::UI_STAGE_INFO);
            // Without an end point the key flies to where it already is, so the flight still
            // completes and hides it.
            const glm::vec3 end =
                to.Get() ? to.Get()->GetTransform().GetPosition() : k->GetTransform().GetPosition();
            km::Tweens::Move(k, end, kKeyFlight).SetEase(km::Ease::InBack).OnComplete([key] {
                Play(SoundEnum::SE_GETCURRENCY);
                if (km::GameObject* o = key.Get()) o->SetActive(false);
            });
        });
    }
    const km::Handle<SlotMachineView> me = GetHandleAs<SlotMachineView>();
    Delayltd.Kill();
    // The keys are taken when this step runs, not at the press; OnClose kills it, so leaving
    // during the key animation spends nothing.
    Delayltd = km::Tweens::DelayedCall(self, kKeyDrawDelay, [me] {
        SlotMachineView* v = me.Get();
        if (!v) return;
        corvane::Player& player = corvane::Player::instance();
        // The count is read now and never goes below what the draw can take: with more than 2 keys
        // the price is subtracted, otherwise the count becomes 0.
        const int32_t keys = player.Keys() > 2 ? player.Keys() - kKeysPerDraw : 0;
        player.SetKeys(keys);
        v->SetKeysText(keys);
        v->PlayMachine();
    });
}

// ---- spin ----

void SlotMachineView::PlayMachine() {
    // The ad draw reads the second half of ResList. If MaxPlayCount were 3, its second spin, with
    // PlayCount 1, would take entry 4.
    const size_t at =
        static_cast<size_t>(BtnStatus == LotteryType::Key ? PlayCount : PlayCount + MaxPlayCount);
    if (at >= ResList.size() || MaxCount <= 0) return;
    TargId = ResList[at];
    // With both counters at zero the first StepCheck counts to 1, which is past 0, so the
    // highlight moves on the very next frame.
    SumFrame = 0.0f;
    DisFrame = 0.0f;
    // The new spin goes on from the cell where the last one stopped.
    PrevId = CurrId;
    SpeedNum = MinFrame;
    ChangeStatus(LotteryStatus::Accelerate);
}

// Drives a spin through its phases: Accelerate, UniformSpeed, SlowDown and FindTarget, the first
// three each scheduling the next one. SpeedNum is the wait in frames between two steps of the
// highlight, so a smaller value means a faster spin.
void SlotMachineView::ChangeStatus(LotteryStatus status) {
    LtyStatus = status;
    // The earlier phase's tween must end first, or it would go on writing SpeedNum and could start
    // its own next phase.
    Machineltd.Kill();
    const km::Handle<SlotMachineView> me = GetHandleAs<SlotMachineView>();
    km::GameObject* self = GetGameObject();
    const auto speed = [me](float v) {
        if (SlotMachineView* s = me.Get()) s->SpeedNum = v;
    };
    const auto next = [me](LotteryStatus s) {
        return [me, s] {
            if (SlotMachineView* v = me.Get()) v->ChangeStatus(s);
        };
    };
    switch (status) {
        case LotteryStatus::Accelerate:
            SpeedNum = StrFrame;
            Machineltd = km::Tweens::Value(StrFrame, MaxFrame, AccelerateDT, speed, self)
                             .SetEase(km::Ease::OutCubic)
                             .OnComplete(next(LotteryStatus::UniformSpeed));
            break;
        case LotteryStatus::UniformSpeed:
            SpeedNum = MaxFrame;
            Machineltd = km::Tweens::DelayedCall(self, UniformSpeedDT, next(LotteryStatus::SlowDown));
            break;
        case LotteryStatus::SlowDown:
            Machineltd = km::Tweens::Value(MaxFrame, ChkFrame, SlowDownDT, speed, self)
                             .SetEase(km::Ease::InQuint)
                             .OnComplete(next(LotteryStatus::FindTarget));
            break;
        case LotteryStatus::FindTarget:
            // No phase follows: the tween may finish before the target comes round, and SpeedNum
            // then stays at its last value until Update sees the highlight on the target.
            Machineltd =
                km::Tweens::Value(ChkFrame, MinFrame, FindTargetDT, speed, self).SetEase(km::Ease::InCubic);
            break;
        case LotteryStatus::None:
            break;
    }
}

void SlotMachineView::Update() {
    if (LtyStatus == LotteryStatus::None) return;
    StepCheck();
    // Tested in this phase alone, so passing over the target during the faster phases does not end
    // the spin. A highlight already on the target when the phase begins ends it at once.
    if (LtyStatus == LotteryStatus::FindTarget && CurrId == TargId) SpinOver();
}

void SlotMachineView::StepCheck() {
    SumFrame += 1.0f;
    if (SumFrame <= DisFrame || MaxCount <= 0) return;
    Play(SoundEnum::UI_BUTTON);
    // The next step comes once SumFrame is past this value. With SpeedNum 4, a step at frame 1
    // sets 5 and the next one comes at frame 6; with 0 there is a step every frame.
    DisFrame = SumFrame + SpeedNum;
    // The highlight moves one cell at a time and wraps from the last to the first, so a target in
    // the ring is met within one round.
    CurrId = (CurrId + 1) % MaxCount;
    if (SlotMachineItem* prev = Items[static_cast<size_t>(PrevId)].Get()) prev->UpdateSelect(false);
    Item = Items[static_cast<size_t>(CurrId)];
    if (SlotMachineItem* cur = Item.Get()) cur->UpdateSelect(true);
    PrevId = CurrId;
}

void SlotMachineView::SpinOver() {
    // Stopped before anything else, so that the next Update does not count the same landing again.
    ChangeStatus(LotteryStatus::None);
    ++PlayCount;
    if (SlotMachineItem* landed = Items[static_cast<size_t>(CurrId)].Get()) landed->UpdateComplete(true);
    // The first two landings schedule another spin, the third ends the draw.
    if (PlayCount > 2) {
        SelectComplete();
        return;
    }
    const km::Handle<SlotMachineView> me = GetHandleAs<SlotMachineView>();
    Delayltd = km::Tweens::DelayedCall(GetGameObject(), kNextSpinDelay, [me] {
        if (SlotMachineView* v = me.Get()) v->PlayMachine();
    });
}

void SlotMachineView::SelectComplete() {
    // Reset for the next draw; PlayMachine adds the offset of the ad draw by itself.
    PlayCount = 0;
    // Copied because UpdateBtnStatus below moves BtnStatus on before the delayed step runs.
    const LotteryType kind = BtnStatus;
    // From here until the popup step the rewards are owed: the close button is shown at once, and
    // OnClose pays them if it is pressed in that time.
    if (kind == LotteryType::Key || kind == LotteryType::Ad) unpaid_ = kind;
    const km::Handle<SlotMachineView> me = GetHandleAs<SlotMachineView>();
    Delayltd = km::Tweens::DelayedCall(GetGameObject(), kPopupDelay, [me, kind] {
        SlotMachineView* v = me.Get();
        if (!v) return;
        // Cleared before paying, so that a later OnClose cannot pay the same draw again.
        v->unpaid_ = LotteryType::None;
        v->TipOfReward(kind);
        v->DrawBtnEnabled = true;
    });
    if (kind == LotteryType::Key || kind == LotteryType::Ad) {
        SetActive(BtnClose, true);
        // One key draw per opening, whatever keys are left.
        UpdateBtnStatus(kind == LotteryType::Key ? LotteryType::Ad : LotteryType::Over);
    }
}

// Works the rewards out from the fixed targets instead of from a record of the spins, so the popup
// step and OnClose get the same list. It changes nothing, and a kind other than Key or Ad gives an
// empty list.
std::vector<RewardItemData> SlotMachineView::RewardsOf(LotteryType kind) const {
    std::vector<RewardItemData> out;
    if (kind != LotteryType::Key && kind != LotteryType::Ad) return out;
    const size_t from = kind == LotteryType::Key ? 0 : static_cast<size_t>(MaxPlayCount);
    for (size_t n = from; n < from + static_cast<size_t>(MaxPlayCount) && n < ResList.size(); ++n) {
        const int32_t target = ResList[n];
        // Looks for the cell by its Id and stops at the first match, so each target adds at most
        // one reward. The order of the targets is kept.
        for (const km::Handle<SlotMachineItem>& h : Items)
            if (const SlotMachineItem* cell = h.Get(); cell && cell->Id == target) {
                out.push_back(cell->Data);
                break;
            }
    }
    return out;
}

void SlotMachineView::TipOfReward(LotteryType kind) {
    if (kind != LotteryType::Key && kind != LotteryType::Ad) return;
    const std::vector<RewardItemData> rewards = RewardsOf(kind);
    Play(SoundEnum::SE_MISSION_BRONZE);
    UIManager::CancelCurrCoroutine();
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::SlotMachineReward));
    SlotMachineReward* popup = obj ? obj->GetComponent<SlotMachineReward>() : nullptr;
    // Exactly one of the two branches pays, since OnShow calls Credit itself.
    if (popup)
        popup->OnShow(rewards);
    else
        SlotMachineReward::Credit(rewards, nullptr);  // no popup: the rewards are still the player's
}

// ---- ad draw ----

void SlotMachineView::ShowDrawButtons(bool shown) {
    SetActive(BtnDraw, shown);
    SetActive(BtnRocker, shown);
}

// The common end of an attempt, by timeout or by answer. Once adPending_ is off, callbacks of this
// attempt that still arrive find no machine to act on.
void SlotMachineView::EndAdAttempt() {
    adPending_ = false;
    spin_.Kill();
    SetActive(BtnLoading, false);
    ShowDrawButtons(true);
    corvane::Game::CancelCall(AdCor);
    AdCor = {};
}

void SlotMachineView::PlayRewardAd() {
    // A visible loading button means that an attempt is already running.
    if (Shown(BtnLoading)) return;
    SetActive(BtnLoading, true);
    GMSExt::LogSlotMachineAdRequest();
    ShowDrawButtons(false);
    spin_.Kill();
    if (km::GameObject* spinner = SpinnerOf(BtnLoading))
        spin_ = km::Tweens::RotateLocalAxis(spinner, 2, kSpinDegrees, kSpinSeconds);

    // The number tells attempts apart. If attempt 1 times out and its answer arrives during
    // attempt 2, adPending_ is on again, but 1 no longer equals adAttempt_ and the answer is
    // dropped.
    const int32_t attempt = ++adAttempt_;
    adPending_ = true;
    const km::Handle<SlotMachineView> me = GetHandleAs<SlotMachineView>();
    const auto current = [me, attempt]() -> SlotMachineView* {
        SlotMachineView* v = me.Get();
        return v && v->adPending_ && v->adAttempt_ == attempt ? v : nullptr;
    };
    // The timer is set before the ad is requested, so an answer given during the request already
    // finds it and can cancel it.
    AdCor = corvane::Game::DelayedCall(
        [current] {
            SlotMachineView* v = current();
            if (!v) return;
            // This call is the one running, so its handle is dropped first and EndAdAttempt has
            // nothing left to cancel.
            v->AdCor = {};
            AdManager::CancelRewardedAdLoadAndPlay();
            v->EndAdAttempt();
            v->DrawBtnEnabled = true;
            if (PurchaseTip* t = v->Tip()) t->TipsOfNoAd();
        },
        kAdTimeout, this);
    // Without an initialized ad service nothing is requested; the timer set above ends the attempt
    // and shows the tip.
    if (!AdManager::IsInitialized()) return;
    AdManager::LoadAndShowRewardedAd(
        [current](bool success, const std::string&, int) {
            if (SlotMachineView* v = current()) v->OnAdResult(success);
        },
        kAdTimeout,
        [current] {
            // The ad shows: its own answer ends the attempt, however long it is watched.
            if (SlotMachineView* v = current()) {
                // Only the timeout goes. adPending_ stays on, so the answer that follows is still
                // accepted.
                corvane::Game::CancelCall(v->AdCor);
                v->AdCor = {};
            }
        });
}

void SlotMachineView::OnAdResult(bool success) {
    EndAdAttempt();
    if (success) {
        corvane::Player& player = corvane::Player::instance();
        // The reward is the price of one draw, which PlayKeysAnim's delayed step then takes off
        // again, so the ad draw spends keys the same way as the key draw.
        player.SetKeys(player.Keys() + kKeysPerDraw);
        SetKeysText(player.Keys());
        // Hidden again while the ad draw runs; SelectComplete brings it back.
        SetActive(BtnClose, false);
        PlayAddKeysAnim();
        const km::Handle<SlotMachineView> me = GetHandleAs<SlotMachineView>();
        Delayltd.Kill();
        // Starts the draw without another press. DrawBtnEnabled has been off since the press that
        // asked for the ad, so nothing else can start one in the meantime.
        Delayltd = km::Tweens::DelayedCall(GetGameObject(), kAdDrawDelay, [me] {
            if (SlotMachineView* v = me.Get()) v->PlayKeysAnim();
        });
    } else {
        // BtnStatus is still Ad, so the next press asks for another ad.
        DrawBtnEnabled = true;
        if (PurchaseTip* t = Tip()) t->TipsOfNoAd();
    }
    GMSExt::LogRewardedAd("WEAPON", RewardedAdType::SLOT_MACHINE);
}

// Display only: the player's count was already raised by OnAdResult. The pulses are spaced by
// kKeyPulseStep, the first one at once, and each writes its own number when it ends: "x 1", then
// "x 2" and so on.
void SlotMachineView::PlayAddKeysAnim() {
    km::GameObject* key = KeyImg.Get();
    if (!key) return;
    const km::Handle<km::GameObject> keyH = KeyImg;
    const km::Handle<km::Text> text = KeyCountTxt;
    for (int j = 1; j <= kKeysPerDraw; ++j) {
        km::Tweens::DelayedCall(key, kKeyPulseStep * static_cast<double>(j - 1), [keyH, text, j] {
            km::GameObject* k = keyH.Get();
            if (!k) return;
            const float z = k->GetTransform().GetLocalScale().z;
            km::TweenHandle s = km::Tweens::Sequence(k);
            s.Append(km::Tweens::Scale(k, {kKeyPulseScale, kKeyPulseScale, z}, kKeyPulseSeconds))
                .Append(km::Tweens::Scale(k, {1.0f, 1.0f, z}, kKeyPulseSeconds))
                .AppendCallback([text, j] {
                    if (km::Text* t = text.Get()) t->SetText("x " + std::to_string(j));
                    Play(SoundEnum::SE_GETCURRENCY);
                });
        });
    }
}

// ---- closing ----

void SlotMachineView::OnClose() {
    corvane::Game::CancelCall(AdCor);
    AdCor = {};
    // Tested before the flag is cleared below, so an ad service with no attempt of this machine
    // running is left alone.
    if (adPending_) AdManager::CancelRewardedAdLoadAndPlay();
    adPending_ = false;
    spin_.Kill();
    // This also stops a scheduled popup step, so the payment below cannot happen a second time
    // through it.
    Delayltd.Kill();
    for (const km::Handle<km::GameObject>& h : KeysAnimList)
        if (km::GameObject* k = h.Get()) {
            // The tweens go before their object, including flights that have not started yet.
            km::Tweens::Kill(k);
            km::GameObject::Destroy(k);
        }
    KeysAnimList.clear();
    // Switching to None also kills the running phase tween.
    ChangeStatus(LotteryStatus::None);
    // A draw that ended in the second before its popup still pays what it landed on.
    if (unpaid_ != LotteryType::None) {
        // Nothing is collected for a weapon offer here: without a popup there is no one to make
        // it.
        SlotMachineReward::Credit(RewardsOf(unpaid_), nullptr);
        unpaid_ = LotteryType::None;
    }
    km::GameObject::Destroy(GetGameObject());
}

// Covers a machine destroyed by a route other than OnClose; after OnClose the repeated cancels
// find nothing left to stop. The weapon model is shown again on either route.
void SlotMachineView::OnDestroy() {
    corvane::Game::CancelCall(AdCor);
    AdCor = {};
    spin_.Kill();
    Machineltd.Kill();
    Delayltd.Kill();
    if (km::GameObject* weapon = curWeapon.Get()) weapon->SetActive(true);
}

// Registers the fields that the template fills in; the draw's running state is left out.
KM_COMPONENT(SlotMachineView, "SlotMachineView", km::Field("BtnDraw", &SlotMachineView::BtnDraw),
             km::Field("BtnClose", &SlotMachineView::BtnClose),
             km::Field("BtnLoading", &SlotMachineView::BtnLoading),
             km::Field("BtnRocker", &SlotMachineView::BtnRocker),
             km::Field("TitleImg", &SlotMachineView::TitleImg), km::Field("Items", &SlotMachineView::Items),
             km::Field("KeyImg", &SlotMachineView::KeyImg),
             km::Field("KeyCountTxt", &SlotMachineView::KeyCountTxt),
             km::Field("BtnStateDrawCN", &SlotMachineView::BtnStateDrawCN),
             km::Field("BtnStateDrawEN", &SlotMachineView::BtnStateDrawEN),
             km::Field("BtnStateDrawAgainCN", &SlotMachineView::BtnStateDrawAgainCN),
             km::Field("BtnStateDrawAgainEN", &SlotMachineView::BtnStateDrawAgainEN),
             km::Field("BtnStateClose", &SlotMachineView::BtnStateClose),
             km::Field("KeyAnimEndPos", &SlotMachineView::KeyAnimEndPos),
             km::Field("Anims", &SlotMachineView::Anims),
             km::Field("curWeapon", &SlotMachineView::curWeapon));
