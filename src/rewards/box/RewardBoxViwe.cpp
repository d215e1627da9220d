/*
 * Runs the reward box popup: the rewards are drawn up front, the first is free and an ad releases
 * the rest. Start fills Datas, builds hidden cells and chains intro, opening and flight through
 * delayed tweens; a cell's reward is granted when it lands. Datas, granted_ and ItemList share one
 * index, with 0 as the free cell. granted_ lets closing pay whatever the animation did not reach
 * without paying anything twice. Crediting receives MaxRewardWeapon, whose weapon ids
 * OnPurchaseClose then presents one at a time.
 */
#include "rewards/box/RewardBoxViwe.h"

#include <algorithm>
#include <string>
#include <utility>

#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Math.h"
#include "engine/core/Resettable.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "frame/core/Core.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "frame/util/UtilitySources.h"
#include "rewards/RewardCells.h"
#include "rewards/RewardWeaponPanel.h"
#include "rewards/SlotMachineReward.h"
#include "rewards/box/RewardBoxItem.h"
#include "services/ads/AdManager.h"
#include "services/ads/ContrastTest.h"
#include "services/bridge/GMSExt.h"
#include "ui/UIManager.h"
#include "ui/tips/PurchaseTip.h"
#include "ui/widgets/HandleSteps.h"
#include "weapons/WeaponRules.h"

namespace {

using Qel::Sound::SoundEnum;

const glm::vec3 kFxPosition{0.0f, -14.0f, 70.0f};
const glm::vec3 kFxEuler{270.0f, -90.0f, -90.0f};
constexpr float kRowMove = 0.1f;
constexpr float kFreeFlight = 0.3f;
// Also the time FlyIn takes to grow any cell, so the free cell has its full size 0.2 s into its
// 0.3 s flight.
constexpr float kAdFlight = 0.2f;
constexpr float kRowDelay = 0.5f;

void Play(SoundEnum se) {
    Qel::Sound::SoundManager::Instance().Play(std::string(Qel::Sound::SoundEnumName(se)),
                                              Qel::Sound::MuteType::SoundEff, false, 1.0f);
}

template <class T>
void SetActive(const km::Handle<T>& c, bool on) {
    if (T* t = c.Get()) t->GetGameObject()->SetActive(on);
}

void SetUsable(const km::Handle<km::Button>& b, bool on) {
    if (km::Button* button = b.Get()) button->interactable = on;
}

// Null for a null object or too few children; i must not be negative.
km::GameObject* ChildOf(km::GameObject* obj, int i) {
    if (!obj) return nullptr;
    km::Transform& t = obj->GetTransform();
    return t.GetChildCount() > i ? t.GetChild(i)->GetGameObject() : nullptr;
}

// Null while the data core does not exist.
Qel::Data::PlayerProxy* Proxy() {
    return QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
}

// 0 without a proxy, which keeps the ad button hidden unless the opening level is negative.
int32_t MaxLevel() {
    Qel::Data::PlayerProxy* p = Proxy();
    return p ? p->maxlevel() : 0;
}

}  // namespace

// The action belongs to no single box, so it can be set before one is made. OnNextLevel takes it
// out when it runs it.
std::function<void()>& RewardBoxViwe::OnNextLevelAction() {
    static km::Resettable<std::function<void()>> action("RewardBoxViwe::OnNextLevelAction",
                                                        km::ResetLayer::Game);
    return *action;
}

// ---- opening ----

void RewardBoxViwe::Start() {
    GMSExt::LogRewardBoxOpen();
    // Without this camera the canvas keeps the one it came with.
    if (km::GameObject* cam = km::GameObject::Find(kCameraShop))
        if (km::Camera* camera = cam->GetComponent<km::Camera>())
            if (km::Canvas* canvas = GetGameObject()->GetComponent<km::Canvas>())
                canvas->worldCamera = camera->GetHandleAs<km::Camera>();

    Qel::Data::PlayerProxy* proxy = Proxy();
    // Both the highest level and the chosen field must equal kSpecialLevel, so replaying another
    // field at that highest level gives an ordinary box. The flag has to be settled before
    // InitRewardItem, which branches on it.
    IsLevel5or10 =
        proxy && proxy->maxlevel() == kSpecialLevel && proxy->param().choosenFieldID == kSpecialLevel;
    if (IsLevel5or10) {
        SetActive(BtnAd, false);
        SetActive(BtnLoading, false);
    }
    if (km::Button* next = BtnNext.Get()) {
        const bool cn = Global::isCnVersion();
        // The first two children of the button are alternatives, one for the CN version and one
        // for the others.
        if (km::GameObject* c = ChildOf(next->GetGameObject(), 0)) c->SetActive(cn);
        if (km::GameObject* c = ChildOf(next->GetGameObject(), 1)) c->SetActive(!cn);
    }

    // The draw comes before the cells because MakeCells shows the entries of Datas.
    InitRewardItem();
    MakeCells();
    const km::Handle<RewardBoxViwe> me = GetHandleAs<RewardBoxViwe>();
    if (km::Button* b = BtnNext.Get())
        b->OnClick().Add([me] {
            if (RewardBoxViwe* v = me.Get()) v->OnNextLevel();
        });
    if (km::Button* b = BtnAd.Get())
        b->OnClick().Add([me] {
            if (RewardBoxViwe* v = me.Get()) v->PlayRewardAd();
        });

    Play(SoundEnum::SE_RESULT_TROPHY);
    // The buttons stay hidden through the intro and come back kNextDelay after the opening starts.
    // Without a clip player the intro length is 0 and the opening follows at once.
    SetActive(BtnNext, false);
    SetActive(BtnAd, false);
    float intro = 0.0f;
    if (km::ClipPlayer* a = Anim.Get()) {
        intro = a->GetStateLength(kViewClip);
        a->Play(kViewClip);
    }
    Animltd = km::Tweens::DelayedCall(GetGameObject(), intro, [me] {
        RewardBoxViwe* v = me.Get();
        if (!v) return;
        v->PlayOpenBoxAnim(RewardBoxType::Normal);
        // This timer is not kept in Animltd, which PlayOpenBoxAnim has just taken for its own
        // step; OnClose stops it by killing the tweens of the whole object.
        km::Tweens::DelayedCall(v->GetGameObject(), kNextDelay, [me] {
            RewardBoxViwe* s = me.Get();
            if (!s) return;
            SetActive(s->BtnNext, true);
            // The comparison is strict: with an opening level of 5 the ad is offered from a
            // highest level of 6.
            if (!s->IsLevel5or10 && UIManager::boxRewardAdOpenLV < MaxLevel()) SetActive(s->BtnAd, true);
        });
    });
}

// ---- filling ----

void RewardBoxViwe::InitRewardItem() {
    // The special box ignores the lists, so nothing is drawn for it.
    if (IsLevel5or10) {
        InitRewardItem({}, {});
        return;
    }
    const bool mates = ContrastTest::AddGameMate();
    InitRewardItem(UIManager::GetLuckyDrawList(), mates ? UIManager::GetLuckyEquipmentDrawList()
                                                        : std::vector<const corvane::MateEquipmentDefine*>{});
}

void RewardBoxViwe::InitRewardItem(std::vector<const corvane::WeaponDefine*> weapons,
                                   std::vector<const corvane::MateEquipmentDefine*> equipments) {
    Datas.clear();
    mWeaponList.clear();
    mEquipmentList.clear();
    // The special box holds one entry, the row's full maxFragmentCount of one weapon, so a single
    // grant carries a whole set. Without the row, Datas stays empty and the box grants nothing.
    if (IsLevel5or10) {
        if (const corvane::WeaponDefine* row = WeaponRules::Row(Level5or10RewardId)) {
            RewardItemData d;
            d.Init(RewardItemType::WeaponFagments, row->maxFragmentCount, Level5or10RewardId);
            Datas.push_back(d);
        }
        granted_.assign(Datas.size(), false);
        return;
    }
    mWeaponList = std::move(weapons);
    if (ContrastTest::AddGameMate()) {
        mEquipmentList = std::move(equipments);
        for (int32_t i = 0; i < kCells; ++i) {
            const float x = corvane::UtilitySources::Range(0.0f, 1.0f);
            // Hides the parameter of the same name, which was moved from above; both flags are
            // worked out again for each cell.
            const bool weapons = !mWeaponList.empty();
            const bool mates = !mEquipmentList.empty();
            const size_t s = static_cast<size_t>(i);
            // Reads as x <= kWeaponChance ? weapons : (!mates && weapons). A low roll takes a
            // weapon if there is one, a high roll a mate piece if there is one, and either falls
            // back to the other list when its own is empty. Dollars come only when both are empty.
            if (x <= kWeaponChance ? weapons : !mates && weapons)
                RewardCells::AddWeaponCell(Datas, mWeaponList, rewardRange[s], rewardCount[s]);
            else if (mates)
                RewardCells::AddMateCell(Datas, mEquipmentList, rewardRange[s], rewardCount[s]);
            else
                FillCell(i);
        }
    } else {
        // Without mates there is no roll: weapons fill the first cells and dollars the rest. m is
        // fixed before the loop, so two listed weapons give cells 0 and 1, provided kCells is at
        // least 2.
        const int32_t m = std::min(static_cast<int32_t>(mWeaponList.size()), kCells);
        for (int32_t i = 0; i < kCells; ++i) {
            const size_t s = static_cast<size_t>(i);
            if (i < m)
                RewardCells::AddWeaponCell(Datas, mWeaponList, rewardRange[s], rewardCount[s]);
            else
                FillCell(i);
        }
    }
    // Sized after the filling, since Grant refuses an index beyond either list.
    granted_.assign(Datas.size(), false);
}

void RewardBoxViwe::FillCell(int32_t i) {
    RewardCells::AddDollarCell(Datas, DollarWeightNum, DollarNum, DollarWei, i);
}

void RewardBoxViwe::MakeCells() {
    ItemList.clear();
    km::Transform* parent =
        Container.Get() ? &Container.Get()->GetTransform() : &GetGameObject()->GetTransform();
    // kCells widgets are made even when Datas is shorter, as in the special box; the surplus ones
    // stay hidden and empty.
    for (int32_t i = 0; i < kCells; ++i) {
        km::GameObject* cell = km::Instantiate(std::string_view(ResourcePaths::RewardBoxItem), parent);
        // Stopping instead of skipping keeps position i in ItemList matched to entry i of Datas.
        if (!cell) break;
        cell->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        cell->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        cell->SetActive(false);
        ItemList.push_back(cell->GetHandle());
    }
    for (size_t i = 0; i < Datas.size() && i < ItemList.size(); ++i)
        if (RewardBoxItem* item = Cell(i)) item->InitData(Datas[i]);
}

// Null for an index out of range, a destroyed cell or an object without the widget; the callers
// test for it.
RewardBoxItem* RewardBoxViwe::Cell(size_t i) const {
    km::GameObject* obj = i < ItemList.size() ? ItemList[i].Get() : nullptr;
    return obj ? obj->GetComponent<RewardBoxItem>() : nullptr;
}

// ---- grants ----

void RewardBoxViwe::GetWeaponReward(const RewardItemData& data) {
    SlotMachineReward::Credit({data}, &MaxRewardWeapon);
}

// The single gate for payments. The flag is set before the credit, so a call that comes back here
// during the credit cannot pay the same entry again.
void RewardBoxViwe::Grant(size_t i) {
    if (i >= Datas.size() || i >= granted_.size() || granted_[i]) return;
    granted_[i] = true;
    GetWeaponReward(Datas[i]);
}

void RewardBoxViwe::GetReward(RewardBoxType type) {
    if (type == RewardBoxType::Normal) {
        Grant(0);
    } else if (type == RewardBoxType::Ad) {
        // Runs over all the slots of the ad part; Grant drops those beyond Datas.
        for (size_t i = 1; i < static_cast<size_t>(kCells); ++i)
            Grant(i);
    }
}

// Pays what the animation has not paid yet. Closed while cell 2 is in flight, cells 0 and 1 are
// already marked, and 2 and later are paid here, provided the ad was won.
void RewardBoxViwe::GrantPending() {
    GetReward(RewardBoxType::Normal);
    if (adWon_) GetReward(RewardBoxType::Ad);
}

void RewardBoxViwe::OnPurchaseClose() {
    if (MaxRewardWeapon.empty()) return;
    const int32_t id = MaxRewardWeapon.front();
    // Taken off the list before the row is looked up, so an id without a row is dropped and cannot
    // block those behind it. One call shows at most one weapon.
    MaxRewardWeapon.erase(MaxRewardWeapon.begin());
    if (!WeaponRules::Row(id)) return;
    if (km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::ModelShowPanel)))
        if (RewardWeaponPanel* panel = obj->GetComponent<RewardWeaponPanel>())
            panel->OnInit(id, GetGameObject());
}

// Running total of one id up to and including index. With ids 7, 9, 7 and counts 5, 3, 4, index 1
// gives 3 and index 2 gives 9. Equal ids land on the same place, so the later cell shows the sum
// for both.
int32_t RewardBoxViwe::GetAppendCount(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= Datas.size()) return 0;
    const int32_t id = Datas[static_cast<size_t>(index)].Id;
    int32_t sum = 0;
    for (size_t i = 0; i <= static_cast<size_t>(index); ++i)
        if (Datas[i].Id == id) sum += Datas[i].Count;
    return sum;
}

// Kept in order of first appearance, which PlayFlyAnim uses as the order of places in the row.
std::vector<int32_t> RewardBoxViwe::DistinctIds() const {
    std::vector<int32_t> ids;
    for (const RewardItemData& d : Datas)
        if (std::find(ids.begin(), ids.end(), d.Id) == ids.end()) ids.push_back(d.Id);
    return ids;
}

// ---- animation ----

void RewardBoxViwe::PlaySettleFx() {
    if (!Fx_Box) return;
    km::GameObject* fx = km::Instantiate(*Fx_Box);
    if (!fx) return;
    fx->GetTransform().SetPosition(kFxPosition);
    fx->GetTransform().SetRotation(km::math::Euler(kFxEuler));
    if (km::ParticleSystem* ps = fx->GetComponentInChildren<km::ParticleSystem>()) ps->Play();
    // The effect is made without a parent, so it is remembered here for OnClose and OnDestroy to
    // remove.
    FxAnims.push_back(fx->GetHandle());
}

// The badge disappears at 0, after the last cell has landed.
void RewardBoxViwe::SetBoxCount(int32_t left) {
    SetActive(Box_OpenImg, left > 0);
    if (km::Text* t = Box_OpenTxt.Get()) t->SetText(std::to_string(left));
}

void RewardBoxViwe::PlayOpenBoxAnim(RewardBoxType type) {
    Play(SoundEnum::SE_OPEN_BOX);
    // Stays 0 without a clip player, and the flight then follows without a wait.
    float length = 0.0f;
    if (km::ClipPlayer* a = Anim.Get()) {
        length = a->GetStateLength(kOpenClip);
        a->Play(kOpenClip);
    }
    const km::Handle<RewardBoxViwe> me = GetHandleAs<RewardBoxViwe>();
    Animltd = km::Tweens::DelayedCall(GetGameObject(), length, [me, type] {
        if (RewardBoxViwe* v = me.Get()) v->PlayFlyAnim(type);
    });
}

void RewardBoxViwe::FlyIn(size_t i, double seconds, std::function<void()> arrived) {
    km::GameObject* cell = i < ItemList.size() ? ItemList[i].Get() : nullptr;
    // Without a cell `arrived` is not called, so nothing is granted by landing; the entry stays
    // unmarked for GrantPending.
    if (!cell) return;
    km::Transform& t = cell->GetTransform();
    // The start pose is set before the cell is switched on, so it does not appear at its resting
    // place first.
    t.SetLocalScale({kFlyStartScale, kFlyStartScale, kFlyStartScale});
    t.SetLocalPosition({0.0f, kFlyStartY, 1.0f});
    cell->SetActive(true);
    PlaySettleFx();
    Play(SoundEnum::UI_TURN_OUT);
    km::Tweens::Scale(cell, {kFlyScale, kFlyScale, kFlyScale}, kAdFlight);
    km::Tweens::RotateAroundLocal(cell, {0.0f, 0.0f, 1.0f}, kTurnDegrees, seconds);
    // Only the vertical move reports arrival. The three tweens run on the cell, not on the popup,
    // so OnClose has to kill them cell by cell.
    Animltd = km::Tweens::MoveLocalY(cell, 0.0f, seconds).OnComplete(std::move(arrived));
}

void RewardBoxViwe::PlayFlyAnim(RewardBoxType type) {
    const km::Handle<RewardBoxViwe> me = GetHandleAs<RewardBoxViwe>();
    if (type == RewardBoxType::Normal) {
        FlyIn(0, kFreeFlight, [me] {
            RewardBoxViwe* v = me.Get();
            if (!v) return;
            // Credited before the refresh, because the cell's bar reads the player's count.
            v->GetReward(RewardBoxType::Normal);
            if (RewardBoxItem* item = v->Cell(0); item && !v->Datas.empty())
                item->UpdateWeaponData(v->Datas[0].Count);
            v->Animltd = km::Tweens::DelayedCall(v->GetGameObject(), kHandOverDelay, [me] {
                if (RewardBoxViwe* s = me.Get()) s->OnPurchaseClose();
            });
        });
        return;
    }
    if (type != RewardBoxType::Ad) return;
    const std::vector<int32_t> ids = DistinctIds();
    if (ids.empty()) return;
    const size_t d = ids.size();
    // d is at least 1 after the check above, so the index cannot fall below 0; more distinct ids
    // than ScaleDic has entries use its last scale.
    const float s = ScaleDic[std::min(d, ScaleDic.size()) - 1];
    const std::vector<int32_t>& xs = PositDic[static_cast<int32_t>(std::min<size_t>(d, 4))];
    // Cells with one id share a place. Ids 7, 9, 7 give d = 2, so cells 0 and 2 take xs[0] and
    // cell 1 takes xs[1]. It captures locals by reference, so it is called only inside this
    // function; the delayed steps copy the finished x.
    const auto placeOf = [&](size_t cell) {
        const auto at = std::find(ids.begin(), ids.end(), Datas[cell].Id) - ids.begin();
        return static_cast<float>(xs[std::min(static_cast<size_t>(at), xs.size() - 1)]);
    };

    if (km::GameObject* first = ItemList.empty() ? nullptr : ItemList[0].Get()) {
        km::Tweens::Scale(first, {s, s, 1.0f}, kRowMove);
        km::Tweens::MoveLocalX(first, placeOf(0), kRowMove);
    }
    Play(SoundEnum::SE_MISS_ROCKS);
    SetBoxCount(kCells - 1);

    for (size_t j = 1; j < Datas.size() && j < ItemList.size() && j < static_cast<size_t>(kCells); ++j) {
        const float x = placeOf(j);
        // Refreshed while still hidden, since the free grant may have changed the player's count
        // after MakeCells filled the cell.
        if (RewardBoxItem* item = Cell(j); item && Datas[j].Type != RewardItemType::Dollars)
            item->UpdateWeaponData(Datas[j].Count);
        // One second apart: cell 1 starts at 0 s, cell 2 at 1 s, cell 3 at 2 s. Each needs 0.2 s
        // of flight, 0.5 s of rest and 0.1 s of sliding, 0.8 s together, so it is in place before
        // the next one starts.
        const double wait = static_cast<double>(j - 1);
        Animltd = km::Tweens::DelayedCall(GetGameObject(), wait, [me, j, x, s] {
            RewardBoxViwe* v = me.Get();
            if (!v) return;
            v->FlyIn(j, kAdFlight, [me, j, x, s] {
                RewardBoxViwe* w = me.Get();
                km::GameObject* cell = w && j < w->ItemList.size() ? w->ItemList[j].Get() : nullptr;
                if (!cell) return;
                // This timer belongs to the cell, so killing the popup's own tweens does not stop
                // it.
                w->Animltd = km::Tweens::DelayedCall(cell, kRowDelay, [me, j, x, s] {
                    RewardBoxViwe* u = me.Get();
                    km::GameObject* c = u && j < u->ItemList.size() ? u->ItemList[j].Get() : nullptr;
                    if (!c) return;
                    km::Tweens::Scale(c, {s, s, 1.0f}, kRowMove);
                    u->Animltd = km::Tweens::MoveLocalX(c, x, kRowMove).OnComplete([me, j] {
                        RewardBoxViwe* r = me.Get();
                        if (!r) return;
                        Play(SoundEnum::SE_MISS_ROCKS);
                        // The landing of cell 1 leaves kCells - 2, and that of the last cell
                        // leaves 0.
                        r->SetBoxCount(kCells - 1 - static_cast<int32_t>(j));
                        // The grant precedes the refresh so that the bar includes it; the text
                        // beside it shows the running total of the id.
                        r->Grant(j);
                        if (RewardBoxItem* item = r->Cell(j);
                            item && r->Datas[j].Type != RewardItemType::Dollars)
                            item->UpdateWeaponData(r->GetAppendCount(static_cast<int32_t>(j)));
                    });
                });
            });
        });
    }
}

// ---- the ad ----

void RewardBoxViwe::TipOfNoEnoughCoin() {
    RewardedAdButton::ShowPurchaseTip(NoEnoughCoin);
}

void RewardBoxViwe::PlayRewardAd() {
    const km::Handle<RewardBoxViwe> me = GetHandleAs<RewardBoxViwe>();
    km::GameObject* loading = BtnLoading.Get() ? BtnLoading.Get()->GetGameObject() : nullptr;
    ad_.owner = GetHandleAs<km::Component>();
    ad_.button = BtnAd;
    ad_.neighbours = {BtnNext};
    ad_.spinner = loading ? loading->GetHandle() : km::Handle<km::GameObject>{};
    km::GameObject* turning = ChildOf(loading, 0);
    ad_.turning = turning ? turning->GetHandle() : km::Handle<km::GameObject>{};
    ad_.needsInit = false;
    ad_.timeout = kAdTimeout;
    ad_.adTimeout = kAdTimeout;
    ad_.tag = std::string(GMSExt::REWARDEDAD_TAG_WEAPON);
    ad_.type = RewardedAdType::REWARD_BOX;
    ad_.report = RewardedAdButton::Report::EveryResult;
    ad_.tip = RewardedAdButton::Tip::Own;
    ad_.ownTip = [me] {
        if (RewardBoxViwe* v = me.Get()) v->TipOfNoEnoughCoin();
    };
    // Next stays locked until the ad cells have landed.
    ad_.keepLockedOnSuccess = true;
    ad_.onGranted = [me] {
        if (RewardBoxViwe* v = me.Get()) v->OnAdSuccess();
    };
    // Checked before the log call, so presses during a running attempt are not logged as requests.
    if (ad_.Loading()) return;
    GMSExt::LogRewardBoxAdRequest();
    ad_.Press();
}

void RewardBoxViwe::OnAdSuccess() {
    // Set before any animation: from here on, closing the box pays the ad cells even if none of
    // them has flown.
    adWon_ = true;
    SetActive(BtnAd, false);
    SetActive(Box_Open, false);
    SetActive(Box_Close, true);
    const km::Handle<RewardBoxViwe> me = GetHandleAs<RewardBoxViwe>();
    Animltd = km::Tweens::DelayedCall(GetGameObject(), kAdOpenDelay, [me] {
        RewardBoxViwe* v = me.Get();
        if (!v) return;
        v->PlayOpenBoxAnim(RewardBoxType::Ad);
        // A fixed delay from the start of the opening, not tied to the last landing. If timings or
        // kCells change, it has to cover the open clip plus (kCells - 2) + 0.8 s for Next to
        // unlock after the last cell.
        km::Tweens::DelayedCall(v->GetGameObject(), kAdEndDelay, [me] {
            RewardBoxViwe* s = me.Get();
            if (!s) return;
            SetActive(s->Box_OpenImg, false);
            s->OnPurchaseClose();
            SetUsable(s->BtnNext, true);
        });
    });
}

// ---- closing ----

void RewardBoxViwe::OnNextLevel() {
    // The action is taken out before it runs, so it runs once, and a new one that it sets is kept
    // for later.
    if (std::function<void()> action = std::exchange(OnNextLevelAction(), nullptr)) action();
    OnClose();
}

void RewardBoxViwe::OnClose() {
    // A repeated call ends here, so the steps below run once.
    if (closed_) return;
    closed_ = true;
    if (ad_.Cancel()) AdManager::CancelRewardedAdLoadAndPlay();
    Animltd.Kill();
    // The tweens of the popup and its cells stop before the grants, so no late landing refreshes a
    // cell or makes a new effect during the closing.
    km::Tweens::Kill(GetGameObject());
    for (const km::Handle<km::GameObject>& h : ItemList)
        if (km::GameObject* c = h.Get()) km::Tweens::Kill(c);
    for (const km::Handle<km::GameObject>& h : FxAnims)
        if (km::GameObject* fx = h.Get()) km::GameObject::Destroy(fx);
    FxAnims.clear();
    GrantPending();
    km::GameObject::Destroy(GetGameObject());
}

// Covers a popup destroyed without OnClose; after OnClose the effects are gone and the entries
// marked, so the repeated steps find nothing left. The grants need a living Player, which may
// already be gone at shutdown.
void RewardBoxViwe::OnDestroy() {
    if (ad_.Cancel()) AdManager::CancelRewardedAdLoadAndPlay();
    Animltd.Kill();
    for (const km::Handle<km::GameObject>& h : FxAnims)
        if (km::GameObject* fx = h.Get()) km::GameObject::Destroy(fx);
    FxAnims.clear();
    // Whatever the box showed as the player's is granted, however it was closed.
    if (corvane::Player::HasInstance()) GrantPending();
    // Reached on either way out, since OnClose ends by destroying the object.
    SetActive(curWeapon, true);
}

// Only the parts named here come from the template; Datas, ItemList and the other working state
// are filled at run time.
KM_COMPONENT(RewardBoxViwe, "RewardBoxViwe", km::Field("Container", &RewardBoxViwe::Container),
             km::Field("Box", &RewardBoxViwe::Box), km::Field("Box_Open", &RewardBoxViwe::Box_Open),
             km::Field("Box_Close", &RewardBoxViwe::Box_Close),
             km::Field("Box_OpenImg", &RewardBoxViwe::Box_OpenImg),
             km::Field("Box_OpenTxt", &RewardBoxViwe::Box_OpenTxt), km::Field("Anim", &RewardBoxViwe::Anim),
             km::Field("Fx_Box", &RewardBoxViwe::Fx_Box), km::Field("BtnAd", &RewardBoxViwe::BtnAd),
             km::Field("BtnLoading", &RewardBoxViwe::BtnLoading),
             km::Field("BtnNext", &RewardBoxViwe::BtnNext),
             km::Field("curWeapon", &RewardBoxViwe::curWeapon));
