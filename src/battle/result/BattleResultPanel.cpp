/*
 * Drives the screen after a practice battle: it shows the win or loss, draws the ten-step reward
 * path and leads on to the next battle. Awake derives the level numbers that everything later
 * depends on, so it must run before ShowWinOrLose. A loss enables its buttons at once. A win goes
 * through InitProgress, the win clip, MoveAnim and, for a newly reached level, RewardAnim, and the
 * buttons respond only after BtnEnabled at the end of that chain. The stored rewardMaxLevel
 * decides whether a level still counts as new. The later methods open gift, rating and level-entry
 * panels.
 */
#include "battle/result/BattleResultPanel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "battle/StaticObjectManager.h"
#include "battle/time/CountdownSettlement.h"
#include "data/TableData.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/events/Messenger.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "frame/async/CorvaneGame.h"
#include "frame/core/Core.h"
#include "frame/mvc/OrvexFacade.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "frame/util/UtilitySources.h"
#include "menu/LevelSelecter.h"
#include "menu/PhysicalContrl.h"
#include "menu/carousel/LevelsMaker.h"
#include "menu/entry/EnterViewPanel.h"
#include "menu/rating/ToEvaluate.h"
#include "rewards/RewardWeaponPanel.h"
#include "rewards/SlotMachineView.h"
#include "services/ads/AdManager.h"
#include "services/ads/ContrastTest.h"
#include "ui/UIManager.h"
#include "ui/widgets/HandleSteps.h"
#include "ui/widgets/ShopWeaponUI.h"
#include "weapons/GivingWeaponsPanel.h"

using Qel::Sound::SoundEnum;
using Qel::Sound::SoundManager;

namespace {

constexpr int32_t kAlwaysPreviewed = 61;  // the default shotgun, taken even when owned
constexpr int32_t kDartsWeaponType = 2;   // shown in weaponUIDarts
constexpr int32_t kTimeLimited = 1;       // ChallengeData ConstraintType Time
constexpr float kWinMusicDelay = 1.0f;
constexpr float kFailMusicDelay = 1.5f;

// Null until the data core exists; callers then fall back to level 0 or skip the step.
Qel::Data::PlayerProxy* Proxy() {
    return QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
}

// The table stays owned by DataManager and may be null, so callers check it on each use.
corvane::TableData* Tables() {
    return DataManager::Instance().csvData.get();
}

bool Holds(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Shows child 1 (the international label) of a button.
void ShowLabel(const km::Handle<km::Button>& button) {
    km::Button* b = button.Get();
    if (!b) return;
    km::Transform& t = b->GetGameObject()->GetTransform();
    if (t.GetChildCount() > 1) t.GetChild(1)->GetGameObject()->SetActive(true);
}

}  // namespace

void BattleResultPanel::Awake() {
    // Set ahead of SetPathPostion, which compares against it. With so high a limit, the tests
    // `maxWeaponRewardLV < MaxLevel` fail for every level up to 99999, so the path is shifted and
    // boxes come from BoxLVForNewVersion.
    maxWeaponRewardLV = 99999;
    // Falls back to the clip player on the panel's own object when the content assigns none.
    if (!Animation.Get())
        if (km::ClipPlayer* own = GetGameObject()->GetComponent<km::ClipPlayer>())
            Animation = own->GetHandleAs<km::ClipPlayer>();
    Qel::Data::PlayerProxy* proxy = Proxy();
    CurrLevel = proxy ? proxy->param().choosenFieldID : 0;
    MaxLevel = proxy ? proxy->maxlevel() : 0;
    // Position within the current block of ten, from 1 to 10: level 23 gives 3, level 20 gives 10,
    // and level 0 also gives 10.
    IndexLevel = MaxLevel % 10 == 0 ? 10 : MaxLevel % 10;
    ItemOffsetY = 0.0f;
    SetPathPostion();
    rewardMaxLevel = km::Preferences::Instance().GetInt(Global::rewardMaxLevel, 0);
    // True when the level just played is the highest one and no reward is stored for it yet. With
    // MaxLevel 23 and 22 stored, playing 23 is new, while replaying 15 is not. The value is fixed
    // here; StoreRewarded does not change it while the panel lives.
    IsNewRewardLevel = rewardMaxLevel < MaxLevel && MaxLevel == CurrLevel;

    corvane::TableData* tables = Tables();
    const corvane::ChallengeDataDefine* row = tables ? tables->GetChallengeDataByID(CurrLevel) : nullptr;
    // A time-limited level swaps the next and replay buttons for the single challenge button.
    if (row && row->ConstraintType == kTimeLimited) {
        if (km::Button* b = BtnNext.Get()) b->GetGameObject()->SetActive(false);
        if (km::Button* b = BtnReplay.Get()) b->GetGameObject()->SetActive(false);
        if (km::Button* b = BtnChallenge.Get()) b->GetGameObject()->SetActive(true);
    }
    if (!Global::isCnVersion())
        for (const km::Handle<km::Button>& b : {BtnReplay, BtnNext, BtnChallenge})
            ShowLabel(b);
}

// Kills the pending tweens and delayed calls so none of them outlives the panel. The weapon model
// is destroyed explicitly because this class does not parent it to the panel.
void BattleResultPanel::OnDestroy() {
    for (km::TweenHandle* h : {&TweenLTDescr, &mTweenLTDescr, &ltdTween}) {
        km::Tweens::Kill(*h);
        *h = {};
    }
    if (km::GameObject* w = curWeapon.Get()) km::GameObject::Destroy(w);
    DoJob = nullptr;
}

// The shift is relative to the current position, so a second call would move the path again; Awake
// makes the one call.
void BattleResultPanel::SetPathPostion() {
    km::GameObject* path = goPath.Get();
    if (!path || maxWeaponRewardLV < MaxLevel) return;
    glm::vec3 p = path->GetTransform().GetLocalPosition();
    p.y -= pathOffset;
    path->GetTransform().SetLocalPosition(p);
}

void BattleResultPanel::ShowWinOrLose(const Qel::Data::PlayerShootParam& param,
                                      std::function<void()> tryMore) {
    ShootParam = param;
    DoJob = std::move(tryMore);
    const bool win = ShootParam.winLose == WinOrLose::Win;
    PlayMusic(win);
    SetActive(WinState, win);
    SetActive(FailState, !win);
    if (!win) {
        if (km::Text* t = TxtFailScore.Get()) t->SetText(std::to_string(ShootParam.score));
        if (km::ClipPlayer* a = Animation.Get()) a->Play(kFailAni);
        // No animation chain follows a loss, so the buttons are bound right here.
        BtnEnabled(false);
        return;
    }
    SoundManager::Instance().PlaySoundfx(SoundEnum::SE_CLASSIC_RESULT_WIN, false);
    InitProgress();
    // Stays 0 without a clip player; MoveAnim is still scheduled, which matters because the win
    // buttons get their handlers at the end of that chain.
    float length = 0.0f;
    if (km::ClipPlayer* a = WinAnim.Get()) {
        a->Play(kWinAni);
        length = a->GetStateLength(kWinAni);
    }
    PlayParachuteAni(CurrLevel);
    const km::Handle<BattleResultPanel> me = GetHandleAs<BattleResultPanel>();
    TweenLTDescr = km::Tweens::DelayedCall(GetGameObject(), length, [me] {
        if (BattleResultPanel* p = me.Get()) p->MoveAnim();
    });
}

// The delayed switch to lobby music captures nothing from the panel, so it does not depend on the
// panel still being open.
void BattleResultPanel::PlayMusic(bool win) {
    SoundManager::Instance().PlaySoundfx(win ? SoundEnum::SE_CLASSIC_RESULT_WIN : SoundEnum::SE_RESULT_LOSE,
                                         false);
    corvane::Game::DelayedCall(
        [] { SoundManager::Instance().PlayBGM(static_cast<int>(SoundEnum::BGM_LOBBY), true); },
        win ? kWinMusicDelay : kFailMusicDelay);
}

// Index 0 is the starting dot and 1 to 10 are the steps. An index outside the collected dots gives
// x 0 and y equal to the lift, so missing content cannot cause a read past the end.
glm::vec3 BattleResultPanel::DotPoint(int32_t index, float lift) const {
    if (index < 0 || index >= static_cast<int32_t>(DotPos.size())) return glm::vec3(0.0f, lift, 1.0f);
    return glm::vec3(DotPos[index].x, DotPos[index].y + lift, 1.0f);
}

// Rebuilds the path for the current block. The dot positions have to be collected first, because
// reward marks and the position marker are both placed through DotPoint.
void BattleResultPanel::InitProgress() {
    DotPos.clear();
    Lines.clear();
    if (km::GameObject* dots = Dots.Get()) {
        km::Transform& t = dots->GetTransform();
        for (int i = 0; i < t.GetChildCount(); ++i) {
            const glm::vec3 p = t.GetChild(i)->GetLocalPosition();
            DotPos.emplace_back(p.x, p.y);
        }
        for (int i = 1; i <= IndexLevel && i < t.GetChildCount(); ++i)
            t.GetChild(i)->GetGameObject()->SetActive(true);
    }
    if (km::GameObject* lines = linePoint.Get()) {
        km::Transform& t = lines->GetTransform();
        for (int i = 0; i < t.GetChildCount(); ++i) {
            km::Image* img = t.GetChild(i)->GetGameObject()->GetComponent<km::Image>();
            // A child without an image still gets an empty handle, which keeps list indices equal
            // to child indices.
            Lines.push_back(img ? img->GetHandleAs<km::Image>() : km::Handle<km::Image>());
        }
    }
    for (int32_t i = 0; i < IndexLevel; ++i) {
        const int32_t line = IsNewRewardLevel ? i - 1 : i;
        if (line < 0 || line >= static_cast<int32_t>(Lines.size())) continue;
        if (km::Image* img = Lines[line].Get()) img->SetFillAmount(1.0f);
    }
    Items.clear();

    // Up to NewUserRewardLevel the path carries only the weapon preview; past it, each kind of
    // mark joins at its own opening level.
    if (MaxLevel <= NewUserRewardLevel) {
        CreateWeapon();
    } else {
        if (MaxLevel <= maxWeaponRewardLV) CreateWeapon();
        if (MaxLevel >= RewardBoxOpenLevel) {
            // Either branch takes BoxRewardLevels above maxWeaponRewardLV and BoxLVForNewVersion
            // otherwise.
            if (ContrastTest::weaponAwardIn10_90())
                CreateBoxs(true);
            else
                CreateItem(SettleRewardType::Box,
                           maxWeaponRewardLV < MaxLevel ? BoxRewardLevels : BoxLVForNewVersion);
            if (Holds(BoxRewardLevels, IndexLevel)) ItemOffsetY = 30.0f;
        }
        if (MaxLevel > RewardKeyOpenLevel) {
            CreateItem(SettleRewardType::Key, KeyRewardLevels);
            if (Holds(KeyRewardLevels, IndexLevel)) ItemOffsetY = 30.0f;
        }
        if (MaxLevel > RewardCoinOpenLevel) {
            CreateCoins();
            if (IndexLevel == 6) ItemOffsetY = 30.0f;
        }
    }
    // Placed last because the branches above settle ItemOffsetY. For a new level the marker waits
    // one dot back, at dot 2 when IndexLevel is 3, until MoveAnim moves it on.
    if (km::GameObject* marker = PosItem.Get())
        marker->GetTransform().SetLocalPosition(
            DotPoint(IsNewRewardLevel ? IndexLevel - 1 : IndexLevel, ItemOffsetY));
}

// With gunInEnd false the test group decides between BoxRewardLevels and a single box on dot 10.
void BattleResultPanel::CreateBoxs(bool gunInEnd) {
    std::vector<int32_t> list;
    if (gunInEnd)
        list = maxWeaponRewardLV < MaxLevel ? BoxRewardLevels : BoxLVForNewVersion;
    else
        list = ContrastTest::weaponAwardIn10_90() ? BoxRewardLevels : std::vector<int32_t>{10};
    CreateItem(SettleRewardType::Box, list);
}

void BattleResultPanel::CreateCoins() {
    CreateItem(SettleRewardType::Coin, {6});
}

void BattleResultPanel::CreateItem(SettleRewardType type, const std::vector<int32_t>& pos) {
    // Weapons get no mark on the path; their preview goes through the ShopWeaponUI members
    // instead.
    if (type == SettleRewardType::Weapon) return;
    km::GameObject* under = Container.Get();
    for (int32_t index : pos) {
        km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::BattleResultItem));
        BattleResultItem* item = obj ? obj->GetComponent<BattleResultItem>() : nullptr;
        if (!item) continue;
        // Parenting comes before positioning, since the dot coordinates are applied as local ones
        // under Container.
        if (under) obj->GetTransform().SetParent(&under->GetTransform(), false);
        obj->GetTransform().SetLocalPosition(DotPoint(index, 0.0f));
        item->Init(index, type);
        bool complete = false;
        if (type == SettleRewardType::Key) {
            const int32_t r = CurrLevel % 10 == 0 ? 10 : CurrLevel % 10;
            // Turns a dot into an absolute level: for CurrLevel 23, r is 3 and the block starts
            // after 20, so dot 8 asks for the key of level 28. CurrLevel 30 gives r 10 and the
            // same block.
            complete = corvane::Player::instance().IsGetKey(index + CurrLevel - r);
            // The key of a newly reached level is drawn as not reached, so that RewardAnim has
            // something left to open.
            if (IsNewRewardLevel && index == IndexLevel) complete = false;
        } else {
            // At IndexLevel 3 a new level marks dots below 3 as reached; a replay includes dot 3
            // itself.
            complete = IsNewRewardLevel ? index < IndexLevel : index <= IndexLevel;
        }
        item->State(complete);
        Items.push_back(item->GetHandleAs<BattleResultItem>());
    }
}

void BattleResultPanel::CreateWeapon() {
    // True for 10, 20, 30 and so on; level 0 is kept out by the first test.
    isRewardWeapon = CurrLevel > 9 && CurrLevel % 10 == 0;
    const km::Handle<BattleResultPanel> me = GetHandleAs<BattleResultPanel>();
    // This delayed call picks the weaponId that RewardAnim later hands out, so it has to fire
    // before the win chain gets there.
    ltdTween = km::Tweens::DelayedCall(GetGameObject(), kPreviewDelay, [me] {
        if (BattleResultPanel* p = me.Get()) p->CreateWeaponModel_10_60();
    });
}

void BattleResultPanel::CreateWeaponModel_10_60() {
    const std::vector<int32_t>& list = UIManager::rewardWeaponList();
    // Number of the block of ten, counted from 1: levels 0 to 10 give 1, 11 gives 2 and 23 gives
    // 3.
    const int32_t a = MaxLevel == 0 ? 1 : (MaxLevel + 9) / 10;
    if (static_cast<int32_t>(list.size()) < a) return;
    corvane::Player& player = corvane::Player::instance();
    // The search starts at the block's own entry and moves past owned weapons. For level 23 it
    // begins at list[2] and goes on to list[3] if that one is owned. If it finds none, weaponId
    // keeps its earlier value.
    for (size_t k = static_cast<size_t>(a - 1); k < list.size(); ++k) {
        const int32_t id = list[k];
        if (id == kAlwaysPreviewed || !player.IsWeaponOwn(id)) {
            weaponId = id;
            break;
        }
    }
    // Nothing is previewed once the reward at the end of this block is stored, for example 30 or
    // more in block 3.
    if (weaponId == 0 || rewardMaxLevel >= 10 * a) return;
    // The list goes on past the weapons the table has: no row, no picture.
    corvane::TableData* tables = Tables();
    corvane::WeaponDefine missing;
    // The local `missing` serves as a marker: getting its address back means that there is no
    // table or no row for the weapon.
    const corvane::WeaponDefine* row = tables ? tables->GetWeaponByid(weaponId, &missing) : &missing;
    if (row == &missing) return;
    corvane::ShopWeaponUI* ui = row->weaponType == kDartsWeaponType ? weaponUIDarts.Get() : weaponUI.Get();
    if (ui) ui->CreatModle(std::to_string(weaponId));
}

// Decides whether the bonus button flies in. It is hidden first, so every early return leaves it
// hidden. Dots that hold a key or box are passed over, and an advert must already be loaded.
void BattleResultPanel::PlayParachuteAni(int32_t level) {
    km::Button* reward = BtnReward.Get();
    if (reward) reward->GetGameObject()->SetActive(false);
    if (Holds(KeyRewardLevels, IndexLevel) || Holds(BoxRewardLevels, IndexLevel)) return;
    if (level < kParachuteLevel || !AdManager::IsInitialized() || !AdManager::HasLoadedRewardedAd()) return;
    const int32_t count = UIManager::RewardExhibitionCount();
    if (count >= kParachutesPerDay) return;
    const int32_t digit = level % 10;
    const bool sure = level == kParachuteLevel && MaxLevel == kParachuteLevel;
    // The first arrival at kParachuteLevel always passes. Otherwise levels ending in 6 or 0 are
    // refused, and the draw between 1 and 10.01 must not exceed 2.5, roughly one time in six if it
    // is evenly spread.
    if (!sure && (digit == 6 || digit == 0 || corvane::UtilitySources::Range(1.0f, 10.01f) > 2.5f)) return;
    // Counted against the daily limit when shown, whether or not the player presses it.
    UIManager::RewardExhibitionCount(count + 1);
    if (reward) reward->GetGameObject()->SetActive(true);
    if (km::ClipPlayer* a = Animation.Get()) {
        a->Play(kParachuteAni);
        if (km::AnimationState* s = a->GetState(kParachuteAni)) s->SetSpeed(kParachuteSpeed);
    }
}

void BattleResultPanel::MoveAnim() {
    // A replay has no step to animate: a dropped key is credited and the buttons go live at once.
    if (!IsNewRewardLevel) {
        if (ShootParam.dropKey) {
            KeysAnim(false);
            StoreRewarded();
        }
        BtnEnabled(true);
        return;
    }
    if (km::GameObject* marker = PosItem.Get())
        marker->GetTransform().SetLocalPosition(DotPoint(IndexLevel, ItemOffsetY));
    const int32_t line = IndexLevel - 1;
    km::Image* img = line >= 0 && line < static_cast<int32_t>(Lines.size()) ? Lines[line].Get() : nullptr;
    // The handle may be empty; the tween runs all the same, because its completion is what leads
    // to RewardAnim and the buttons.
    const km::Handle<km::Image> lineHandle = img ? img->GetHandleAs<km::Image>() : km::Handle<km::Image>();
    const km::Handle<BattleResultPanel> me = GetHandleAs<BattleResultPanel>();
    if (img) img->SetFillAmount(0.0f);
    mTweenLTDescr = km::Tweens::Value(
                        0.0f, 1.0f, kLineFill,
                        [lineHandle](float v) {
                            if (km::Image* i = lineHandle.Get()) i->SetFillAmount(v);
                        },
                        GetGameObject())
                        .OnComplete([me] {
                            if (BattleResultPanel* p = me.Get()) p->RewardAnim();
                        });
}

// Hands out what the newly reached dot holds. Every path has to end in BtnEnabled(true), at once
// or after kRewardDelay; a new branch without it would leave the win buttons without handlers.
void BattleResultPanel::RewardAnim() {
    BattleResultItem* mark = FindRewardItem(IndexLevel);
    const km::Handle<BattleResultPanel> me = GetHandleAs<BattleResultPanel>();
    // Tested first, so on every tenth level the weapon takes precedence over a key or box listed
    // for dot 10.
    if (isRewardWeapon) {
        if (weaponId != 0) {
            km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::ModelShowPanel));
            if (obj) {
                obj->GetTransform().SetParent(&GetGameObject()->GetTransform(), false);
                if (RewardWeaponPanel* panel = obj->GetComponent<RewardWeaponPanel>())
                    panel->OnInitDirect(weaponId);
            }
            StoreRewarded();
        }
        BtnEnabled(true);
        return;
    }
    if (Holds(KeyRewardLevels, IndexLevel)) {
        // A key needs both a level above RewardKeyOpenLevel and a key actually dropped in the
        // battle.
        if (MaxLevel <= RewardKeyOpenLevel || !ShootParam.dropKey) {
            BtnEnabled(true);
            return;
        }
        if (mark) mark->Play();
        // Played here because BattleResultItem::Play has no sound for keys; the box branch below
        // omits it, since a box mark plays its own.
        SoundManager::Instance().PlaySoundfx(SoundEnum::SE_OPEN_BOX, false);
        StoreRewarded();
        ltdTween = km::Tweens::DelayedCall(GetGameObject(), kRewardDelay, [me] {
            if (BattleResultPanel* p = me.Get()) {
                p->KeysAnim(true);
                p->BtnEnabled(true);
            }
        });
        return;
    }
    if (Holds(BoxRewardLevels, IndexLevel)) {
        // Up to RewardBoxOpenLevel the box is passed over, with NewUserRewardLevel as the one
        // exception.
        if (MaxLevel <= RewardBoxOpenLevel && MaxLevel != NewUserRewardLevel) {
            BtnEnabled(true);
            return;
        }
        if (mark) mark->Play();
        StoreRewarded();
        ltdTween = km::Tweens::DelayedCall(GetGameObject(), kRewardDelay, [me] {
            if (BattleResultPanel* p = me.Get()) p->BtnEnabled(true);
        });
        return;
    }
    // The coin mark is played without storing anything, so rewardMaxLevel stays as it was.
    if (IndexLevel == 6 && MaxLevel >= 30 && mark) {
        mark->Play();
        SoundManager::Instance().PlaySoundfx(SoundEnum::SE_OPEN_BOX, false);
    }
    BtnEnabled(true);
}

// Adds one key to the player's total and plays no animation, so it must run once per dropped key.
void BattleResultPanel::KeysAnim(bool) {
    corvane::Player& player = corvane::Player::instance();
    player.SetKeys(player.Keys() + 1);
}

// Called on the weapon, key and box paths, not for coin or plain levels. The stored number is
// therefore the highest level at the last reward, which can lag behind the highest level reached.
void BattleResultPanel::StoreRewarded() {
    km::Preferences::Instance().SetInt(Global::rewardMaxLevel, MaxLevel);
}

// The first match wins when marks share a dot; InitProgress creates boxes first, then keys, then
// coins.
BattleResultItem* BattleResultPanel::FindRewardItem(int32_t index) const {
    for (const km::Handle<BattleResultItem>& h : Items)
        if (BattleResultItem* item = h.Get())
            if (item->Index == index) return item;
    return nullptr;
}

// Binds handlers rather than switching buttons on or off: before this call the buttons have no
// handler from this class. Next, challenge and fail-replay share EnterLevelOnClick, which tells
// the cases apart by the battle result.
void BattleResultPanel::BtnEnabled(bool isWin) {
    wired_ = true;
    const km::Handle<BattleResultPanel> me = GetHandleAs<BattleResultPanel>();
    if (isWin) {
        BindClick(BtnNext, me, &BattleResultPanel::EnterLevelOnClick);
        BindClick(BtnReplay, me, &BattleResultPanel::Replay);
        BindClick(BtnChallenge, me, &BattleResultPanel::EnterLevelOnClick);
        BindClick(BtnReward, me, &BattleResultPanel::OnClickReward);
    } else {
        BindClick(BtnFailHome, me, &BattleResultPanel::BackBtnOnClick);
        BindClick(BtnFailReplay, me, &BattleResultPanel::EnterLevelOnClick);
    }
}

void BattleResultPanel::ShowParentContent() {
    km::Transform* parent = GetGameObject()->GetTransform().GetParent();
    if (parent && parent->GetChildCount() > 0) parent->GetChild(0)->GetGameObject()->SetActive(true);
}

// A win moves on to CurrLevel + 1. After a loss, a physicalVaule of 0 or less sends the same level
// through LevelSwitch; otherwise the retry action given to ShowWinOrLose runs, and without one
// nothing more happens.
void BattleResultPanel::EnterLevelOnClick() {
    ShowParentContent();
    if (ShootParam.winLose == WinOrLose::Win) {
        LevelSwitch(CurrLevel + 1);
        return;
    }
    if (PhysicalContrl::physicalVaule() <= 0) {
        LevelSwitch(CurrLevel);
        return;
    }
    if (DoJob) DoJob();
}

// Closes the panel and announces the level to open. The level arrives by value, so the broadcast
// after Destroy does not need the panel's fields.
void BattleResultPanel::LevelSwitch(int32_t level) {
    GetGameObject()->SetActive(false);
    km::GameObject::Destroy(GetGameObject());
    if (LevelsMaker* maker = LevelsMaker::instance()) maker->ShowAnim();
    km::Messenger::Broadcast<int32_t>(kBattleEnd, level);
}

// Loads the same level directly, without the kBattleEnd broadcast that LevelSwitch sends.
void BattleResultPanel::Replay() {
    StaticObjectManager::safeReuse();
    JumpToScene(CurrLevel);
}

void BattleResultPanel::JumpToScene(int32_t level) {
    LevelsMaker::BeforeJumpScene();
    // The battle parameters are written before the field is loaded. The current hand is carried
    // over, and without a proxy the load still goes ahead.
    if (Qel::Data::PlayerProxy* proxy = Proxy())
        proxy->create(1, 100, 100, 100, level, proxy->curHand(), GameMode::Play, GameType::TargetPractice, 0);
    StaticObjectManager::LoadBattleField(level, GameType::TargetPractice, true);
    LevelSelecter::HidLevelSelecter();
    km::GameObject::Destroy(GetGameObject());
}

void BattleResultPanel::BackBtnOnClick() {
    if (km::GameObject* marker = PosItem.Get()) km::Tweens::Kill(marker);
    ShowParentContent();
    // After a win the selected level moves forward, so going back does not leave the finished one
    // selected.
    if (ShootParam.winLose == WinOrLose::Win) Global::currLevel(CurrLevel + 1);
    GetGameObject()->SetActive(false);
    km::GameObject::Destroy(GetGameObject());
    OrvexFacade::Instance().SendNotification("ready");
}

// Opens the settlement view for the bonus. The view is activated and told that it belongs to a win
// before its amounts and entry animation start, and the reward button is hidden so it cannot be
// pressed again.
void BattleResultPanel::OnClickReward() {
    SetActive(curWeapon, false);
    if (CountdownSettlement* settle = Settle.Get()) {
        settle->GetGameObject()->SetActive(true);
        settle->isWinPanel = true;
    }
    if (km::Button* b = BtnReward.Get()) b->GetGameObject()->SetActive(false);
    if (CountdownSettlement* settle = Settle.Get()) {
        settle->ThreeStarCurrency(CurrLevel);
        settle->PalyEnterAni();
    }
}

void BattleResultPanel::ShowSlotMachine() {
    // Drops a prompt still waiting in UIManager::cor, which could otherwise open over the slot
    // machine.
    UIManager::CancelCurrCoroutine();
    SetActive(curWeapon, false);
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::SlotMachine));
    if (SlotMachineView* view = obj ? obj->GetComponent<SlotMachineView>() : nullptr)
        view->curWeapon = curWeapon;
}

void BattleResultPanel::SetCurrency() {
    if (km::Text* t = TxtDollar.Get())
        t->SetText(Global::CurrencyScaleConversion(corvane::Player::instance().dollars()));
}

// ---- prompts and further operations ----

namespace {

// Child index under Dots, where 0 is the start, so this is the last step of the path.
constexpr int32_t kGiftPathPoint = 10;
const glm::vec3 kModelPixelOffset{5.0f, 80.0f, 0.0f};
constexpr float kModelDepth = 1.0f;
constexpr float kModelGrowth = 2.0f;
constexpr float kNewUserItemOffset = 50.0f;

// The gift panel with `level` and either the currency gift (weaponId 0) or a weapon gift.
void OpenGiftPanel(int32_t level, int32_t weaponId, bool isFree) {
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::GiveGiftsPanel));
    GivingWeaponsPanel* panel = obj ? obj->GetComponent<GivingWeaponsPanel>() : nullptr;
    if (!panel) return;
    panel->level = level;
    if (weaponId == 0) {
        panel->isWeapon = false;
        panel->OnGiveCurrency();
    } else {
        panel->OnGiveWeapon(weaponId, isFree);
    }
}

void OpenRatingPrompt(int32_t level) {
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::EvaluationOfPromptNew));
    if (ToEvaluate* prompt = obj ? obj->GetComponent<ToEvaluate>() : nullptr) prompt->level = level;
}

// Due when the player is about to enter row 7 with 6 as the best level, and the preference key is
// absent. The key is only read here.
bool CurrencyGiftDue(int32_t rowId, int32_t best) {
    return rowId == 7 && best == 6 && !km::Preferences::Instance().HasKey("AlreadyReceived");
}

}  // namespace

void BattleResultPanel::OnPhysicalVauleNone(int32_t level) {
    corvane::TableData* tables = Tables();
    const int32_t rows = tables ? static_cast<int32_t>(tables->ChallengeData.size()) : 0;
    // Clamps past the end of the table: with 120 rows, level 120 becomes 119.
    if (level >= rows) level = rows - 1;
    const corvane::ChallengeDataDefine* row = tables ? tables->GetChallengeDataByID(level) : nullptr;
    if (ContrastTest::AddGameMate() && UIManager::UIGetItems && !UIManager::UIGetItems->empty()) return;
    const int32_t rowId = row ? row->ID : level;
    const km::Handle<BattleResultPanel> me = GetHandleAs<BattleResultPanel>();
    // UIManager::cor holds a single pending prompt, so the earlier one is cancelled before its
    // handle is overwritten.
    UIManager::CancelCurrCoroutine();
    UIManager::cor = corvane::Game::DelayedCall(
        [me, level, rowId] {
            BattleResultPanel* p = me.Get();
            Qel::Data::PlayerProxy* proxy = Proxy();
            // Read when the delay ends, so progress made while waiting counts.
            const int32_t best = proxy ? proxy->maxlevel() : 0;
            const corvane::Player& player = corvane::Player::instance();
            // The Chinese Android build tries the gifts in order and falls back to the entry
            // panel; other builds offer the rating prompt at the assessment level instead. Only
            // the entry panel needs this panel to be alive, hence the checks on p.
            if (km::Application::OnAndroid() && Global::isCnVersion()) {
                if (CurrencyGiftDue(rowId, best))
                    OpenGiftPanel(level, 0, false);
                else if (rowId == 25 && !player.IsOwnWeapon(16))
                    OpenGiftPanel(level, 16, true);
                else if (rowId == 38 && !player.IsOwnWeapon(2))
                    OpenGiftPanel(level, 2, true);
                else if (p)
                    p->CreatEnterPanel(level);
            } else if (rowId == Global::assessmentLevel()) {
                OpenRatingPrompt(level);
            } else if (p) {
                p->CreatEnterPanel(level);
            }
            UIManager::CancelCurrCoroutine();
        },
        kPromptDelay, this);
}

// Applies the gift tests of OnPhysicalVauleNone without delay or platform check. It passes the
// weapon as not free, has no case for row 38 and ends in the rating prompt instead of the entry
// panel.
void BattleResultPanel::OnPromptEvaluation(int32_t level, const corvane::ChallengeDataDefine* challengeCfg,
                                           Qel::Data::PlayerProxy* pProxy) {
    const int32_t rowId = challengeCfg ? challengeCfg->ID : level;
    const int32_t best = pProxy ? pProxy->maxlevel() : 0;
    if (CurrencyGiftDue(rowId, best))
        OpenGiftPanel(level, 0, false);
    else if (rowId == 25 && !corvane::Player::instance().IsOwnWeapon(16))
        OpenGiftPanel(level, 16, false);
    else
        OpenRatingPrompt(level);
}

void BattleResultPanel::CreatEnterPanel(int32_t level) {
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::LeveLEnterInfo));
    EnterViewPanel* panel = obj ? obj->GetComponent<EnterViewPanel>() : nullptr;
    if (!panel) return;
    corvane::TableData* tables = Tables();
    StageWrapperData wrapper;
    // Without a stage of its own the panel is opened by level, with its table row; otherwise only
    // the stage id is passed on.
    if (mStageID <= 0) {
        wrapper.challengeData = tables ? tables->GetChallengeDataByID(level) : nullptr;
        wrapper.stageID = level;
    } else {
        wrapper.stageID = mStageID;
    }
    panel->showEnterView(wrapper, &BattleResultPanel::Worker);
}

void BattleResultPanel::Worker(const StageWrapperData& wrapperData) {
    // The rating prompt's start action is this one: ENTER_LEVEL_CS without a row, else the
    // guarded load of a target-practice battle.
    ToEvaluate::worker(wrapperData);
}

void BattleResultPanel::CreateWeaponModel_10_90() {
    const std::vector<int32_t>& list = UIManager::rewardWeaponList();
    // Rounds down, unlike CreateWeaponModel_10_60: level 23 gives entry 2, but level 10 already
    // gives entry 1 where the other method still uses entry 0.
    const int32_t block = MaxLevel / 10;
    if (block < 0 || block >= static_cast<int32_t>(list.size())) return;
    weaponId = list[static_cast<size_t>(block)];
    if (rewardMaxLevel >= block * 10 + 10) return;
    if (IndexLevel == NewUserRewardLevel) ItemOffsetY = kNewUserItemOffset;
    km::GameObject* model = UnPackTemplates::Instantiate("Weapon/RewardWeapon/" + std::to_string(weaponId));
    if (!model) return;
    curWeapon = model->GetHandle();
    // Kept hidden until position and starting scale are set, so it does not flash at the wrong
    // place or size.
    model->SetActive(false);
    km::Camera* cam = nullptr;
    // The canvas camera is preferred because the dots are laid out on that canvas; the main camera
    // is the fallback.
    if (km::Canvas* canvas = GetGameObject()->GetComponent<km::Canvas>()) cam = canvas->worldCamera.Get();
    if (!cam) cam = km::Camera::Main();
    km::GameObject* dots = Dots.Get();
    km::Transform* point = dots && dots->GetTransform().GetChildCount() > kGiftPathPoint
                               ? dots->GetTransform().GetChild(kGiftPathPoint)
                               : nullptr;
    if (cam && point) {
        // The offset is applied in screen pixels, 5 across and 80 up, and the point is then
        // projected back at depth 1 in front of the camera.
        glm::vec3 screen = cam->WorldToScreenPoint(point->GetPosition()) + kModelPixelOffset;
        screen.z = kModelDepth;
        model->GetTransform().SetPosition(cam->ScreenToWorldPoint(screen));
    }
    // The target has to be read before the scale is zeroed; it is twice the model's own scale, so
    // 0.5 grows to 1.
    const glm::vec3 full = model->GetTransform().GetLocalScale() * kModelGrowth;
    model->GetTransform().SetLocalScale(glm::vec3(0.0f));
    model->SetActive(true);
    km::Tweens::Scale(model, full, kModelScaleTime);
}

void BattleResultPanel::CreateBox() {
    CreateItem(SettleRewardType::Box, maxWeaponRewardLV < MaxLevel ? BoxRewardLevels : BoxLVForNewVersion);
}

void BattleResultPanel::CreateKeys() {
    CreateItem(SettleRewardType::Key, KeyRewardLevels);
}

// The opening levels and reward lists are registered here, so content can set them;
// maxWeaponRewardLV is not, and Awake fixes it in code.
KM_COMPONENT(
    BattleResultPanel, "BattleResultPanel", km::Field("WinState", &BattleResultPanel::WinState),
    km::Field("FailState", &BattleResultPanel::FailState),
    km::Field("BtnReplay", &BattleResultPanel::BtnReplay), km::Field("BtnNext", &BattleResultPanel::BtnNext),
    km::Field("TxtDollar", &BattleResultPanel::TxtDollar),
    km::Field("KeyContainer", &BattleResultPanel::KeyContainer),
    km::Field("Container", &BattleResultPanel::Container), km::Field("Dots", &BattleResultPanel::Dots),
    km::Field("PosItem", &BattleResultPanel::PosItem), km::Field("linePoint", &BattleResultPanel::linePoint),
    km::Field("Settle", &BattleResultPanel::Settle), km::Field("BtnReward", &BattleResultPanel::BtnReward),
    km::Field("BtnChallenge", &BattleResultPanel::BtnChallenge),
    km::Field("Animation", &BattleResultPanel::Animation), km::Field("WinAnim", &BattleResultPanel::WinAnim),
    km::Field("BtnFailHome", &BattleResultPanel::BtnFailHome),
    km::Field("BtnFailReplay", &BattleResultPanel::BtnFailReplay),
    km::Field("TxtFailScore", &BattleResultPanel::TxtFailScore),
    km::Field("weaponUI", &BattleResultPanel::weaponUI),
    km::Field("weaponUIDarts", &BattleResultPanel::weaponUIDarts),
    km::Field("NewUserRewardLevel", &BattleResultPanel::NewUserRewardLevel),
    km::Field("RewardBoxOpenLevel", &BattleResultPanel::RewardBoxOpenLevel),
    km::Field("RewardKeyOpenLevel", &BattleResultPanel::RewardKeyOpenLevel),
    km::Field("RewardCoinOpenLevel", &BattleResultPanel::RewardCoinOpenLevel),
    km::Field("KeyRewardLevels", &BattleResultPanel::KeyRewardLevels),
    km::Field("BoxRewardLevels", &BattleResultPanel::BoxRewardLevels),
    km::Field("BoxLVForNewVersion", &BattleResultPanel::BoxLVForNewVersion),
    km::Field("curWeapon", &BattleResultPanel::curWeapon), km::Field("goPath", &BattleResultPanel::goPath),
    km::Field("pathOffset", &BattleResultPanel::pathOffset),
    // The win state's BtnSlotMachine opens the slot machine.
    km::Op("ShowSlotMachine", &BattleResultPanel::ShowSlotMachine));
