/*
 * Binds one row of the weapon list to a weapon id and keeps its bullet count and refill timer in
 * step with the player record. onUpdateItem has to run first, because the countdown and the tap do
 * nothing until mWeapon is set. A tap on a usable weapon goes straight to OnComplete, which starts
 * the swap routine; a tap on an empty one opens a panel whose callback leads back to OnComplete.
 * The rows share the id list and one static handle to the marked image, so a newly chosen row can
 * clear the mark of the old one.
 */
#include "shooting/hud/DynamicWeaponItem.h"

#include <algorithm>
#include <cmath>

#include "battle/StaticObjectManager.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/async/CorvaneGame.h"
#include "frame/core/Core.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "frame/util/CorvaneUtils.h"
#include "modes/dungeon/DungonBulletsPanel.h"
#include "rewards/RewardRandomInfo.h"
#include "shooting/hud/WeaponBarRes.h"
#include "shooting/hud/WeaponSysBattle.h"
#include "shooting/hud/WeaponSystermEnter.h"
#include "ui/UIManager.h"
#include "weapons/backpack/BuyBulletsPanel.h"

namespace {

// Null while there is no data core; callers then use 0 for the cell index or the field id.
const Qel::Data::PlayerProxy* Proxy() {
    return QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
}

// The count and countdown panels have no handles of their own and are found as the parent of their
// text; the result is null when the text is unset or has no parent.
km::GameObject* ParentOf(const km::Handle<km::Text>& text) {
    const km::Text* t = text.Get();
    km::Transform* parent = t ? t->GetTransform().GetParent() : nullptr;
    return parent ? parent->GetGameObject() : nullptr;
}

void Show(const km::Handle<km::Image>& img, bool show) {
    if (km::Image* i = img.Get()) DynamicWeaponItem::OnSetActive(i->GetGameObject(), show);
}

}  // namespace

void DynamicWeaponItem::Awake() {
    // A button set on the field wins; one on this same object is the fallback.
    if (!btn.Get())
        if (km::Button* own = GetGameObject()->GetComponent<km::Button>())
            btn = own->GetHandleAs<km::Button>();
    if (km::Button* b = btn.Get()) {
        // The click handler keeps a handle and checks it on each click, so it does not depend on
        // this item still existing.
        const km::Handle<DynamicWeaponItem> self = GetHandleAs<DynamicWeaponItem>();
        b->OnClick().Add([self] {
            if (DynamicWeaponItem* it = self.Get()) it->OnBtnClick();
        });
    }
}

void DynamicWeaponItem::Update() {
    OnCountDown();
}

// Skips the call when the object's own flag already matches, so the requests the countdown makes
// every frame do not set the same state again.
void DynamicWeaponItem::OnSetActive(km::GameObject* obj, bool show) {
    if (obj && obj->IsActiveSelf() != show) obj->SetActive(show);
}

km::GameObject* DynamicWeaponItem::CountPanel() const {
    return ParentOf(bulletCounts);
}

km::GameObject* DynamicWeaponItem::CountDownPanel() const {
    return ParentOf(countDownText);
}

void DynamicWeaponItem::ShowCount() {
    if (km::Text* t = bulletCounts.Get()) t->SetText(std::to_string(remainingBullets));
}

// While no row is bound, the type comes from WeaponSystermEnter instead of the weapon.
int32_t DynamicWeaponItem::ChosenOfType() const {
    const corvane::Player& player = corvane::Player::instance();
    const int type = mWeapon ? mWeapon->weaponType : static_cast<int>(WeaponSystermEnter::weapon_Type());
    return WeaponBar::IsDungon() ? player.GetDungonUsedWeapon(type) : player.GetWeaponInUse(type);
}

// The dungeon record is kept per weapon type, so the type goes along with the id; the other record
// takes the id alone. Only the record changes here, the swap itself is started by OnComplete.
void DynamicWeaponItem::Choose(int32_t id) const {
    corvane::Player& player = corvane::Player::instance();
    if (WeaponBar::IsDungon())
        player.SetDungonUsedWeapon(
            mWeapon ? mWeapon->weaponType : static_cast<int>(WeaponSystermEnter::weapon_Type()), id);
    else
        player.SetWeaponInUse(id);
}

void DynamicWeaponItem::onUpdateItem(int index) {
    // Cleared first, so that the early returns below leave no countdown running from an earlier
    // binding.
    IsCountDown = false;
    remainingBullets = 0;
    std::vector<int32_t>& list = WeaponSystermEnter::owendWeaponList();
    // The shared list is sorted in place, so the same index means the same id for each row: with
    // ids 7, 3 and 5, index 0 is weapon 3.
    std::sort(list.begin(), list.end());
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    weaponId = list[static_cast<size_t>(index)];
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    mWeapon = tables ? tables->GetWeaponByid(weaponId) : nullptr;
    if (!mWeapon) return;

    const bool selected = ChosenOfType() == weaponId;
    Show(selectedImg, selected);
    // Remembered so that OnComplete of another row can hide this mark.
    if (selected) WeaponSysBattle::selectedImg() = selectedImg;

    const std::string letter = WeaponBar::GradeLetter(mWeapon->grade);
    // A grade without a letter is logged and its sprite cleared, so no letter from an earlier
    // weapon stays visible.
    if (letter.empty()) km::Log::Error(">>>>>>>>没有这个等级枪");
    if (km::Image* lv = weaponLevel.Get()) {
        lv->SetSprite(letter.empty()
                          ? nullptr
                          : WeaponBar::SpriteOf(km::Format("{0}/{1}", "Weapon/WeaponLevel", letter)));
        lv->SetNativeSize();
    }
    if (km::Image* icon = weaponIcon.Get())
        icon->SetSprite(WeaponBar::SpriteOf(WeaponBar::DiagramPath(weaponId)));

    corvane::Player& player = corvane::Player::instance();
    if (WeaponBar::IsDungon()) {
        OnSetActive(CountPanel(), true);
        // The record counts bullets used: 3 used of 10 leave 7. The clamp keeps the result between
        // 0 and 10 whatever the record holds.
        remainingBullets = std::clamp(kDungonBullets - player.GetDungonBullet(weaponId), 0, kDungonBullets);
    } else {
        // Both panels are hidden first, and one of them is shown again below once the count is
        // known.
        OnSetActive(CountPanel(), false);
        OnSetActive(CountDownPanel(), false);
        const float speed = mWeapon->restoreSpeed;
        // Without a positive restore speed there is nothing to catch up on and no countdown.
        if (speed > 0.0f && !player.IsFullBullets(weaponId)) {
            // At a restoreSpeed of 2 the period is 30 seconds. If 75 seconds have passed, n is 2
            // and the refill time becomes now minus the 15 seconds left over, so the part already
            // waited still counts towards the next bullet.
            const double period = 60.0 / speed;
            const int64_t now = corvane::Utils::timestamp();
            const double elapsed = static_cast<double>(now - player.GetRestoreTimestamp(weaponId));
            // A refill time later than now gives no bullets rather than a negative number.
            const int64_t n = elapsed > 0.0 ? static_cast<int64_t>(std::floor(elapsed / period)) : 0;
            if (n > 0) {
                // Added in 64 bits and capped at bulletLimit before narrowing, so a long absence
                // cannot overflow the stored count.
                const int64_t count = player.GetWeaponBulletCount(weaponId) + n;
                player.SetWeaponBulletCount(
                    weaponId, static_cast<int32_t>(std::min<int64_t>(count, mWeapon->bulletLimit)));
                player.OnBulletsRestore(
                    weaponId,
                    static_cast<int32_t>(now - static_cast<int64_t>(std::floor(std::fmod(elapsed, period)))));
            }
        }
        remainingBullets = player.GetWeaponBulletCount(weaponId);
        // The countdown runs for a refilling weapon below its limit even when it still has
        // bullets; the timer panel is shown just for an empty one.
        if (speed > 0.0f && remainingBullets < mWeapon->bulletLimit) IsCountDown = true;
        // The count is shown when bullets are left, when the weapon is at its limit (which covers
        // a limit of 0) or when it does not refill, since a timer would then have nothing to count
        // down to.
        if (remainingBullets == mWeapon->bulletLimit || remainingBullets > 0 || !(speed > 0.0f))
            OnSetActive(CountPanel(), true);
        else
            OnSetActive(CountDownPanel(), true);
    }
    ShowCount();
}

// Adds at most one bullet per call, and a full count is noticed one call later: at a limit of 5,
// the step from 4 to 5 is stored first and the next call ends the countdown.
void DynamicWeaponItem::OnCountDown() {
    if (!IsCountDown || !mWeapon) return;
    if (!(mWeapon->restoreSpeed > 0.0f)) {
        IsCountDown = false;
        return;
    }
    corvane::Player& player = corvane::Player::instance();
    const int32_t now = corvane::Utils::timestamp();
    if (remainingBullets == mWeapon->bulletLimit) {
        IsCountDown = false;
        player.SetWeaponBulletCount(weaponId, remainingBullets);
        player.OnBulletsRestore(weaponId, now);
        OnSetActive(CountPanel(), true);
        OnSetActive(CountDownPanel(), false);
        ShowCount();
        return;
    }
    // From the call after an empty weapon gains its first bullet, the count takes the place of the
    // timer.
    if (remainingBullets > 0) {
        OnSetActive(CountPanel(), true);
        OnSetActive(CountDownPanel(), false);
    }
    // The wait is cut to whole seconds, so a speed of 7 waits 8 seconds and not 8.57.
    const int64_t left = static_cast<int64_t>(player.GetRestoreTimestamp(weaponId)) +
                         static_cast<int64_t>(std::trunc(60.0 / mWeapon->restoreSpeed)) - now;
    if (left <= 0) {
        remainingBullets += 1;
        player.SetWeaponBulletCount(weaponId, remainingBullets);
        // The wait for the next bullet is counted from this moment.
        player.OnBulletsRestore(weaponId, now);
        ShowCount();
    }
    const km::GameObject* countDown = CountDownPanel();
    if (countDown && countDown->IsActiveSelf())
        if (km::Text* t = countDownText.Get()) {
            // left was worked out before the bullet above was added, so it can be 0 or less here
            // and is then shown as 00:00; 95 seconds show as 01:35.
            const int64_t shown = std::max<int64_t>(left, 0);
            t->SetText(km::Format("{0:D2}:{1:D2}", shown / 60 % 60, shown % 60));
        }
}

// The bullet test comes before the in-use test, so an empty weapon leads to a refill panel even
// when it is the one in use.
DynamicWeaponItem::Tap DynamicWeaponItem::OnBtnClick() {
    if (!mWeapon) return Tap::None;
    const bool inUse = ChosenOfType() == weaponId;
    const km::GameObject* end = endTrans.Get();
    // Handed to the panels as endPos; without endTrans this item's own position is used.
    const glm::vec3 endPos = end ? end->GetTransform().GetPosition() : GetTransform().GetPosition();
    const km::Handle<DynamicWeaponItem> self = GetHandleAs<DynamicWeaponItem>();
    if (remainingBullets <= 0) {
        if (WeaponBar::IsDungon()) {
            km::GameObject* obj = UnPackTemplates::Instantiate(kDungonBulletsPath);
            if (DungonBulletsPanel* p = obj ? obj->GetComponent<DungonBulletsPanel>() : nullptr) {
                const Qel::Data::PlayerProxy* proxy = Proxy();
                p->OnInitGetByAD(proxy ? proxy->param().cellIndex : 0, weaponId);
                p->endPos = endPos;
                // Finishing the panel also chooses the weapon. The row then shows the full 10
                // bullets at once, without reading the record again.
                p->OnComplete = [self] {
                    DynamicWeaponItem* it = self.Get();
                    if (!it) return;
                    it->OnComplete();
                    OnSetActive(it->CountPanel(), true);
                    it->remainingBullets = kDungonBullets;
                    it->ShowCount();
                };
            }
            return Tap::DungonBullets;
        }
        km::GameObject* obj = UnPackTemplates::Instantiate(kBuyBulletsPath);
        if (BuyBulletsPanel* p = obj ? obj->GetComponent<BuyBulletsPanel>() : nullptr) {
            p->OnInit(*mWeapon);
            p->endPos = endPos;
            // Finishing this panel goes through the same swap as a tap on a weapon that has
            // bullets.
            p->OnComplete = [self] {
                if (DynamicWeaponItem* it = self.Get()) it->OnComplete();
            };
        }
        return Tap::BuyBullets;
    }
    if (inUse) return Tap::None;
    OnComplete();
    return Tap::Swap;
}

void DynamicWeaponItem::OnComplete() {
    // The old choice has to be read before Choose overwrites it, and the old mark before the
    // shared handle changes, because a refused swap restores both. Record, mark and mask change at
    // once, ahead of the loader's answer.
    const int32_t previous = ChosenOfType();
    Choose(weaponId);
    Show(mask, true);
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::SE_READY, false);
    const km::Handle<km::Image> previousMark = WeaponSysBattle::selectedImg();
    Show(selectedImg, true);
    // An empty weapon that is already in use comes here with its own mark as the previous one;
    // without this test the mark just shown would be hidden again.
    if (previousMark.Get() != selectedImg.Get()) Show(previousMark, false);
    WeaponSysBattle::selectedImg() = selectedImg;

    const km::Handle<DynamicWeaponItem> self = GetHandleAs<DynamicWeaponItem>();
    const int32_t id = weaponId;
    // The swap runs on the persistent timer host, so closing the panel does not cut it short.
    corvane::Game* host = corvane::Game::instance();
    // Without a game instance the routine starts on this item's own object.
    km::Routines::Start(host ? host->GetGameObject() : GetGameObject(),
                        StaticObjectManager::SwapWeaponNew(
                            id, false,
                            [self, previous, previousMark, id](bool ok) {
                                // The item may be gone when the answer arrives, so the steps that
                                // do not touch this row work from the captured values.
                                DynamicWeaponItem* it = self.Get();
                                if (!ok) {
                                    // Refused: the record, the mark and the mask go back to how they were.
                                    if (it) {
                                        it->Choose(previous);
                                        Show(it->mask, false);
                                        if (previousMark.Get() != it->selectedImg.Get())
                                            Show(it->selectedImg, false);
                                    }
                                    Show(previousMark, true);
                                    WeaponSysBattle::selectedImg() = previousMark;
                                    return;
                                }
                                corvane::Player& player = corvane::Player::instance();
                                // Storing only when the value is 0 keeps the first weapon through
                                // several trials: with weapon 5 in use, trying 8 and then 9 leaves
                                // 5 stored, where a plain overwrite would leave 8.
                                if (!player.IsWeaponOwn(id) && UIManager::CurrUseWeapon() == 0) {
                                    UIManager::CurrUseWeapon(previous);
                                    const Qel::Data::PlayerProxy* proxy = Proxy();
                                    RewardRandomInfo::Reset(proxy ? proxy->param().choosenFieldID : 0);
                                }
                                if (it) Show(it->mask, false);
                            }),
                        "SwapWeaponNew");
}

KM_COMPONENT(DynamicWeaponItem, "DynamicWeaponItem",
             km::Field("bulletCounts", &DynamicWeaponItem::bulletCounts),
             km::Field("countDownText", &DynamicWeaponItem::countDownText),
             km::Field("weaponIcon", &DynamicWeaponItem::weaponIcon),
             km::Field("btn", &DynamicWeaponItem::btn),
             km::Field("selectedImg", &DynamicWeaponItem::selectedImg),
             km::Field("mask", &DynamicWeaponItem::mask),
             km::Field("weaponLevel", &DynamicWeaponItem::weaponLevel),
             km::Field("endTrans", &DynamicWeaponItem::endTrans));
