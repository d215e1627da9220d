/*
 * Fills the gain screen for one weapon and carries the player's choice back to whichever screen
 * opened it. OnShow stores the row in mWeapon, prepares the form chosen by the unlock type and
 * then fills the parts that the forms share; Start wires the lasting buttons on the first frame. A
 * buy from the reward-box form goes through OnPurchaseClick into ShowUnlockAnim, the same sequence
 * the shop form begins with. OnGetWeapon, OnPurchase and OnClose end by destroying the screen, and
 * OnDestroy then reports back through OnPurchaseClose. Button listeners and delayed steps hold
 * handles and look the objects up again when they run, so they can outlast the screen.
 */
#include "weapons/backpack/PurchaseSuccess.h"

#include <string>

#include "data/player/Player.h"
#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "shooting/record/WeaponType.h"
#include "ui/widgets/HandleSteps.h"
#include "ui/widgets/SettleFx.h"
#include "weapons/WeaponRules.h"

namespace {

using Qel::Sound::SoundEnum;

// Each delay counts from the call of ShowUnlockAnim, not from the step before it: the frame
// animation at 1.75 comes 1.2 s after the entry-fee sound at 0.55.
constexpr double kOpenBoxAt = 0.15;
constexpr double kEntryFeeAt = 0.55;
constexpr double kFramesAt = 1.75;
constexpr double kTurnOutAt = 2.3;

void Play(SoundEnum se) {
    Qel::Sound::SoundManager::Instance().PlaySoundfx(se, false);
}

// Switches the whole object a component sits on, so hiding a button hides its children too. An
// empty or expired handle is skipped.
template <class T>
void SetActive(const km::Handle<T>& h, bool on) {
    if (T* c = h.Get()) c->GetGameObject()->SetActive(on);
}

}  // namespace

// The row is copied because the button handlers read mWeapon long after this call, when the
// caller's row may be gone.
void PurchaseSuccess::OnShow(const corvane::WeaponDefine& row, WeaponUnlockType type, bool isLevel10) {
    mWeapon = row;
    switch (type) {
        case WeaponUnlockType::Shop:
            ShowUnlockAnim();
            break;
        case WeaponUnlockType::RewardBox: {
            SetActive(RewardRoot, false);
            SetActive(BtnPurchase, true);
            // With isLevel10 the close button stays hidden until the weapon is bought: the end
            // step of ShowUnlockAnim switches it on again.
            if (isLevel10) SetActive(btnClose, false);
            if (km::Button* b = BtnPurchase.Get()) {
                const km::Handle<PurchaseSuccess> me = GetHandleAs<PurchaseSuccess>();
                // The listener is added here and not in Start because only this form sells the
                // weapon. OnShow must therefore run once per screen: after a second call one click
                // would run OnPurchaseClick twice.
                b->OnClick().Add([me] {
                    if (PurchaseSuccess* p = me.Get()) p->OnPurchaseClick();
                });
            }
            SetText(TxtPurchase, Global::CurrencyScaleConversion(row.price));
            break;
        }
        case WeaponUnlockType::Normal:
            SetActive(RewardRoot, false);
            PlaySettleFx();
            break;
    }
    LoadWeaponShowImg(row.id);
    // The sprite already on mLevel acts as a switch: a template whose badge image has none skips
    // the whole of LoadLevelImg, the background tier included.
    if (km::Image* level = mLevel.Get(); level && level->GetSprite()) LoadLevelImg(row);
    SetText(weaponName, row.name);
    // Both numbers come from the row, so the count reads as complete whatever the player holds: a
    // maxFragmentCount of 20 gives "20 / 20".
    SetText(RewardTxt, std::to_string(row.maxFragmentCount) + " / " + std::to_string(row.maxFragmentCount));
    ShowStats(row);
    if (km::ClipPlayer* a = mainAni.Get()) a->Play();
    Play(SoundEnum::SE_CLASSIC_RESULT_WIN);
    if (km::ClipPlayer* a = ani.Get()) a->Play();
}

// The weapon type picks one of two stat groups and hides the other. displayBulletSpeed and
// displayScopeFOV feed both, through different texts and formats: a bullet speed of 12 is the
// plain "12" in chamberCapacityText, but goes through BulletSpeedText for the Riflt group. A type
// that is neither leaves both groups as they were and logs an error.
void PurchaseSuccess::ShowStats(const corvane::WeaponDefine& row) {
    if (row.weaponType == static_cast<int32_t>(WeaponType::Shotgun)) {
        SetActive(goPropertyShotGun, true);
        SetActive(goPropertyRiflt, false);
        SetText(chamberCapacityText, std::to_string(row.displayBulletSpeed));
        SetText(attackRangeText, WeaponRules::PercentText(row.displayScopeFOV));
    } else if (row.weaponType == static_cast<int32_t>(WeaponType::Riflt)) {
        SetActive(goPropertyRiflt, true);
        SetActive(goPropertyShotGun, false);
        SetText(prepareSpeedRatioText, WeaponRules::PrepareSpeedText(row.displayPrepareSpeed));
        SetText(bulletSpeedRatioText, WeaponRules::BulletSpeedText(row.displayBulletSpeed));
        SetText(magnificationRatioText, WeaponRules::PercentText(row.displayScopeFOV));
    } else {
        km::Log::Error("can not found this type of weapon");
    }
}

void PurchaseSuccess::Start() {
    // The canvas changes its camera only when the scene object, its camera and this screen's
    // canvas are all found; otherwise it keeps the one it has.
    if (km::GameObject* cam = km::GameObject::Find(kCameraShop))
        if (km::Camera* camera = cam->GetComponent<km::Camera>())
            if (km::Canvas* canvas = GetGameObject()->GetComponent<km::Canvas>())
                canvas->worldCamera = camera->GetHandleAs<km::Camera>();
    const km::Handle<PurchaseSuccess> me = GetHandleAs<PurchaseSuccess>();
    if (km::Button* b = purchase.Get()) {
        // isWinPanel is read once, here, to choose the listener. The opener has to set it before
        // the first frame; a later change has no effect on the button.
        if (isWinPanel)
            b->OnClick().Add([me] {
                if (PurchaseSuccess* p = me.Get()) p->OnGetWeapon();
            });
        else
            b->OnClick().Add([me] {
                if (PurchaseSuccess* p = me.Get()) p->OnPurchase();
            });
    }
    if (km::Button* b = btnClose.Get())
        b->OnClick().Add([me] {
            if (PurchaseSuccess* p = me.Get()) p->OnClose();
        });
}

void PurchaseSuccess::ShowUnlockAnim() {
    SetActive(RewardRoot, true);
    // The length stays 0 without a RewardAnim, so the end step is still scheduled, with no delay.
    // That step is what brings the close button back, so it must not depend on the clip.
    double d = 0.0;
    if (km::ClipPlayer* a = RewardAnim.Get()) {
        d = a->GetStateLength(kClipAni);
        a->Play(kClipAni);
    }
    Play(SoundEnum::SE_CLASSIC_RESULT_WIN);
    // Free delayed calls: each step checks that the screen's frame image (or unlock group) still
    // exists, so a step due after the screen is gone does nothing.
    const km::Handle<FrameAnim> frames = FrameImage;
    const km::Handle<km::GameObject> root = RewardRoot;
    const km::Handle<PurchaseSuccess> me = GetHandleAs<PurchaseSuccess>();
    km::Tweens::DelayedCall(kOpenBoxAt, [frames] {
        if (frames.Get()) Play(SoundEnum::SE_OPEN_BOX);
    });
    km::Tweens::DelayedCall(kEntryFeeAt, [frames] {
        if (frames.Get()) Play(SoundEnum::UI_TIMERACE_ENTRYFEE);
    });
    // This step and the end step are kept in handles so that OnClose can cancel them; the
    // sound-only steps rely on their own checks.
    DelayLtd = km::Tweens::DelayedCall(kFramesAt, [frames] {
        FrameAnim* f = frames.Get();
        if (!f) return;
        Play(SoundEnum::enemy_slide_07s_05);
        f->GetGameObject()->SetActive(true);
        f->PlayAnimation();
    });
    km::Tweens::DelayedCall(kTurnOutAt, [frames] {
        if (frames.Get()) Play(SoundEnum::UI_TURN_OUT);
    });
    // The end step swaps the unlock group for the finished screen and runs only while both exist.
    // It follows the clip's length and not the other steps: with a clip of 2 s the group is hidden
    // before UI_TURN_OUT sounds at 2.3 s.
    TweenLtd = km::Tweens::DelayedCall(d, [me, root] {
        km::GameObject* r = root.Get();
        PurchaseSuccess* p = me.Get();
        if (!r || !p) return;
        r->SetActive(false);
        SetActive(p->btnClose, true);
        if (km::ClipPlayer* a = p->OpenAnim.Get()) a->Play(kOpenAni);
        Play(SoundEnum::UI_LEVELUP);
        p->PlaySettleFx();
    });
}

void PurchaseSuccess::PlaySettleFx() {
    SettleFx::Play(goFx.Get(), go_fx_left, go_fx_right);
}

// The unlock group's icon is filled in every form, since a reward-box screen can reach that group
// later through a buy, which does not load pictures again.
void PurchaseSuccess::LoadWeaponShowImg(int32_t id) {
    WeaponRules::ShowWeaponPicture(currWeapon.Get(), id);
    WeaponRules::ShowWeaponPicture(RewardIcon.Get(), id);
}

void PurchaseSuccess::LoadLevelImg(const corvane::WeaponDefine& row) {
    WeaponRules::ShowGradeBadge(mLevel.Get(), row.grade);
    WeaponRules::ShowGradeBadge(RewardLevel.Get(), row.grade);
    km::GameObject* bg = RewardBg.Get();
    // A grade outside 0 to 5 leaves the background as the template has it; the two badge calls
    // above have been made by then.
    if (!bg || row.grade < 0 || row.grade > 5) return;
    // C and B the second tier, A the first, S to SSS the third.
    const int shown = row.grade <= 1 ? 1 : row.grade == 2 ? 0 : 2;
    // Exactly one of the first three children is left on: grade 1 shows child 1, grade 2 child 0
    // and grade 4 child 2. Further children are not touched, and a background with fewer than
    // three ends the loop early.
    km::Transform& t = bg->GetTransform();
    for (int i = 0; i < t.GetChildCount() && i < 3; ++i)
        t.GetChild(i)->GetGameObject()->SetActive(i == shown);
}

// Equips the weapon and leaves. The unlock page is removed through its parent, so whatever else
// hangs under that parent goes with it; a page without a parent is left alone.
void PurchaseSuccess::OnGetWeapon() {
    corvane::Player::instance().SetWeaponInUse(mWeapon.id);
    Play(SoundEnum::SE_CHANGEWEAPON);
    if (WeaponUnlockInfo3D* page = weaponUnlock.Get())
        if (km::Transform* parent = page->GetTransform().GetParent())
            km::GameObject::Destroy(parent->GetGameObject());
    km::GameObject::Destroy(GetGameObject());
}

// Hands the action to whichever opener is set, the shop or the backpack. The backpack's cell is
// looked up at the click, so it is the one selected now and not the one selected when the screen
// opened.
void PurchaseSuccess::OnPurchase() {
    if (WeaponShopPanel* shop = shopPanel.Get()) shop->OnClikEquipOrPurchase();
    if (BackpackScreen* backpack = backpackPanelMgr.Get())
        if (BackpackCell* cell = backpack->curItemUI.Get()) cell->OnPurchaseAndEquip();
    km::GameObject::Destroy(GetGameObject());
}

// Leaves without equipping here: the selected backpack cell gets OnReceiveWeapon, where OnPurchase
// gives it OnPurchaseAndEquip.
void PurchaseSuccess::OnClose() {
    TweenLtd.Kill();
    DelayLtd.Kill();
    if (BackpackScreen* backpack = backpackPanelMgr.Get())
        if (BackpackCell* cell = backpack->curItemUI.Get()) cell->OnReceiveWeapon();
    if (WeaponUnlockInfo3D* page = weaponUnlock.Get())
        if (km::Transform* parent = page->GetTransform().GetParent())
            km::GameObject::Destroy(parent->GetGameObject());
    km::GameObject::Destroy(GetGameObject());
}

void PurchaseSuccess::OnPurchaseClick() {
    corvane::Player& player = corvane::Player::instance();
    // Only a balance below the price is refused: 500 dollars buy a weapon priced 500 and leave 0.
    // On a refusal the buy button stays, so the player can try again.
    if (player.dollars() < mWeapon.price) {
        TipOfNoEnoughCoin(mWeapon);
        return;
    }
    player.SetDollars(player.dollars() - mWeapon.price);
    player.SetWeaponOwn(mWeapon.id);
    ShowUnlockAnim();
    // The button goes as soon as the weapon is paid for; left visible, another click would take
    // the price again.
    SetActive(BtnPurchase, false);
}

void PurchaseSuccess::TipOfNoEnoughCoin(const corvane::WeaponDefine& row) {
    WeaponRules::ShowShortageTip(NoEnoughCoin, static_cast<CurrencyType>(row.currentcyType));
}

void PurchaseSuccess::OnDestroy() {
    if (km::GameObject* fx = go_fx_left.Get()) km::GameObject::Destroy(fx);
    if (km::GameObject* fx = go_fx_right.Get()) km::GameObject::Destroy(fx);
    // The callback is moved to a local and the member cleared before the call, so it runs at most
    // once even if it leads back to this screen. The explicit nullptr is needed because a
    // moved-from std::function is not guaranteed to be empty.
    if (std::function<void()> close = std::move(OnPurchaseClose)) {
        OnPurchaseClose = nullptr;
        close();
    }
}

// Only the members of the header's template section are registered. The opener's references,
// isWinPanel and the tween handles are set at run time.
KM_COMPONENT(
    PurchaseSuccess, "PurchaseSuccess", km::Field("currWeapon", &PurchaseSuccess::currWeapon),
    km::Field("mLevel", &PurchaseSuccess::mLevel), km::Field("weaponName", &PurchaseSuccess::weaponName),
    km::Field("goPropertyRiflt", &PurchaseSuccess::goPropertyRiflt),
    km::Field("goPropertyShotGun", &PurchaseSuccess::goPropertyShotGun),
    km::Field("prepareSpeedRatioText", &PurchaseSuccess::prepareSpeedRatioText),
    km::Field("bulletSpeedRatioText", &PurchaseSuccess::bulletSpeedRatioText),
    km::Field("magnificationRatioText", &PurchaseSuccess::magnificationRatioText),
    km::Field("chamberCapacityText", &PurchaseSuccess::chamberCapacityText),
    km::Field("attackRangeText", &PurchaseSuccess::attackRangeText),
    km::Field("mainAni", &PurchaseSuccess::mainAni), km::Field("ani", &PurchaseSuccess::ani),
    km::Field("RewardAnim", &PurchaseSuccess::RewardAnim), km::Field("OpenAnim", &PurchaseSuccess::OpenAnim),
    km::Field("RewardRoot", &PurchaseSuccess::RewardRoot), km::Field("RewardBg", &PurchaseSuccess::RewardBg),
    km::Field("RewardLevel", &PurchaseSuccess::RewardLevel),
    km::Field("RewardIcon", &PurchaseSuccess::RewardIcon),
    km::Field("RewardTxt", &PurchaseSuccess::RewardTxt), km::Field("RewardCir", &PurchaseSuccess::RewardCir),
    km::Field("FrameImage", &PurchaseSuccess::FrameImage), km::Field("purchase", &PurchaseSuccess::purchase),
    km::Field("btnClose", &PurchaseSuccess::btnClose),
    km::Field("BtnPurchase", &PurchaseSuccess::BtnPurchase),
    km::Field("TxtPurchase", &PurchaseSuccess::TxtPurchase), km::Field("goFx", &PurchaseSuccess::goFx));
