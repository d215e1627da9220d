/*
 * Shows a weapon the player has completed or been given, and updates the player's record to match.
 * OnInit offers it for sale once its fragments are full, and the button then either buys or just
 * closes; OnInitDirect grants it outright, while OnInitDirectWithTreasure only presents it over a
 * treasure screen. Each route plays a clip and leaves a delayed call in ltdescr that starts the
 * settle effect, except that OnInit waits for a purchase first. OnClickClose equips the weapon if
 * it is owned and removes the screens involved, and OnDestroy stops whatever is still pending.
 */
#include "rewards/RewardWeaponPanel.h"

#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "frame/core/Core.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/MenuEntry.h"
#include "ui/UIManager.h"
#include "ui/widgets/HandleSteps.h"
#include "ui/widgets/SettleFx.h"
#include "weapons/WeaponRules.h"

namespace {

using Qel::Sound::SoundEnum;

void Play(SoundEnum se) {
    Qel::Sound::SoundManager::Instance().PlaySoundfx(se, false);
}

// Returns 0 while the data core or the player proxy is absent, so OnClickClose then treats the
// player as being below any positive level limit.
int32_t MaxLevel() {
    Qel::Data::PlayerProxy* proxy =
        QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    return proxy ? proxy->maxlevel() : 0;
}

}  // namespace

void RewardWeaponPanel::Awake() {
    // The listener captures a handle instead of `this`, so a click that arrives after the panel is
    // gone finds null and does nothing. The delayed calls below use the same pattern.
    const km::Handle<RewardWeaponPanel> me = GetHandleAs<RewardWeaponPanel>();
    if (km::Button* b = btnGet.Get())
        b->OnClick().Add([me] {
            if (RewardWeaponPanel* p = me.Get()) p->OnClickClose();
        });
}

// On an unknown id this has already logged the error and destroyed the panel's object, so a caller
// that gets null must return without touching the panel further.
const corvane::WeaponDefine* RewardWeaponPanel::RowOrClose(int32_t id, const char* op) {
    const corvane::WeaponDefine* row = WeaponRules::Row(id);
    if (!row) {
        km::Log::Errorf("RewardWeaponPanel.{}: no weapon {}, the panel closes", op, id);
        km::GameObject::Destroy(GetGameObject());
    }
    return row;
}

// Clearing first leaves exactly one step on `btn`; without it, a second OnInit could leave both
// buying and closing on the same click. It removes every listener on that button, but `btnGet`
// keeps the one from Awake.
void RewardWeaponPanel::BindButton(void (RewardWeaponPanel::*step)()) {
    km::Button* b = btn.Get();
    if (!b) return;
    const km::Handle<RewardWeaponPanel> me = GetHandleAs<RewardWeaponPanel>();
    b->OnClick().Clear();
    b->OnClick().Add([me, step] {
        if (RewardWeaponPanel* p = me.Get()) (p->*step)();
    });
}

void RewardWeaponPanel::OnInit(int32_t id, km::GameObject* boxView) {
    const corvane::WeaponDefine* row = RowOrClose(id, "OnInit");
    if (!row) return;
    weaponId = id;
    rewardBoxView = boxView ? boxView->GetHandle() : km::Handle<km::GameObject>{};
    corvane::Player& player = corvane::Player::instance();
    const int32_t dollars = player.dollars();
    SetText(weaponNameModel, row->name);
    // Both halves use the row's maximum, because the fragments are complete by the time this panel
    // opens: a maximum of 30 shows "30/30".
    SetText(fragmentCount,
            std::to_string(row->maxFragmentCount) + "/" + std::to_string(row->maxFragmentCount));
    {
        corvane::Player::WriteScope batch(player);
        player.SetFragmentCounts(id, row->maxFragmentCount);
        // An owned weapon is never taken back to buyable.
        if (!player.IsWeaponOwn(id)) player.SetWeaponInStock(id);
    }
    // Having exactly the price is enough: 500 dollars against a price of 500 offers the purchase,
    // 499 only the closing button.
    if (dollars < row->price) {
        SetActive(go_Next, true);
        SetActive(go_Buy, false);
        BindButton(&RewardWeaponPanel::OnClickClose);
    } else {
        SetActive(go_Buy, true);
        SetText(price, std::to_string(row->price));
        SetActive(go_Next, false);
        BindButton(&RewardWeaponPanel::OnClickBuy);
    }
    for (const km::Handle<km::Image>& image : mImageList)
        WeaponRules::ShowWeaponPicture(image.Get(), id);
    Play(SoundEnum::SE_RESULT_WIN);
    if (km::ClipPlayer* a = mAni.Get()) a->Play(kCompoundAni);
}

void RewardWeaponPanel::OnClickBuy() {
    const corvane::WeaponDefine* row = WeaponRules::Row(weaponId);
    // PayDollars decides again at click time, whatever OnInit found; when it refuses, no clip
    // plays and the panel stays as it is.
    if (!row || !WeaponRules::PayDollars(*row)) return;
    double length = 0.0;
    if (km::ClipPlayer* a = mAni.Get()) {
        length = a->GetStateLength(kReceiveAni);
        a->Play(kReceiveAni);
    }
    const km::Handle<RewardWeaponPanel> me = GetHandleAs<RewardWeaponPanel>();
    // The card gives way to the model only after the receive clip has run, plus kModelDelay.
    // Without a clip player the length stays 0 and only kModelDelay remains. The tween is kept in
    // ltdescr so that OnDestroy can kill it.
    ltdescr = km::Tweens::DelayedCall(length + kModelDelay, [me] {
        RewardWeaponPanel* p = me.Get();
        if (!p) return;
        SetActive(p->point_Card, false);
        SetActive(p->point_Model, true);
        p->PlaySettleFx();
    });
}

// Shared ending of both direct routes; the caller must have set up the model and weaponId already.
// The settle effect starts halfway through the clip, so a 2 second clip fires it after 1 second,
// and with no clip player the delay is 0.
void RewardWeaponPanel::PlayDirect(const corvane::WeaponDefine& row) {
    SetText(weaponNameModel, row.name);
    double length = 0.0;
    if (km::ClipPlayer* a = mAni.Get()) {
        length = a->GetStateLength(kDirectAni);
        a->Play(kDirectAni);
    }
    Play(SoundEnum::UI_LEVELUP);
    const km::Handle<RewardWeaponPanel> me = GetHandleAs<RewardWeaponPanel>();
    ltdescr = km::Tweens::DelayedCall(length / 2.0, [me] {
        if (RewardWeaponPanel* p = me.Get()) p->PlaySettleFx();
    });
}

void RewardWeaponPanel::OnInitDirect(int32_t id) {
    const corvane::WeaponDefine* row = RowOrClose(id, "OnInitDirect");
    if (!row) {
        weaponId = 0;
        return;
    }
    if (corvane::ShopWeaponUI* ui = weaponUI.Get()) ui->CreatModle(std::to_string(id));
    SetActive(point_Model, true);
    giveWeaponDirect = true;
    weaponId = id;
    corvane::Player& player = corvane::Player::instance();
    {
        // The scope groups the three record changes: full fragments, ownership and use. It ends
        // before the panel is shown, so the display starts with the record already updated.
        corvane::Player::WriteScope batch(player);
        player.SetFragmentCounts(id, row->maxFragmentCount);
        player.SetWeaponOwn(id);
        player.SetWeaponInUse(id);
    }
    // Activated before PlayDirect so that the clip starts on an active object.
    GetGameObject()->SetActive(true);
    PlayDirect(*row);
}

// Writes nothing to the player's record here; the weapon is put in use on closing, and only if the
// record already holds it as owned. The treasure screen is remembered because closing this panel
// also closes that screen and opens the menu root.
void RewardWeaponPanel::OnInitDirectWithTreasure(int32_t id, km::GameObject* treasureScreen) {
    const corvane::WeaponDefine* row = RowOrClose(id, "OnInitDirectWithTreasure");
    if (!row) return;
    SetActive(point_Card, false);
    SetActive(point_Model, true);
    giveWeaponDirect = true;
    mTreasureCtrl = treasureScreen ? treasureScreen->GetHandle() : km::Handle<km::GameObject>{};
    weaponId = id;
    SetText(weaponName, row->name);
    PlayDirect(*row);
}

void RewardWeaponPanel::OnClickClose() {
    Play(SoundEnum::SE_CHANGEWEAPON);
    corvane::Player& player = corvane::Player::instance();
    // The ownership test matters for the offer the player could not afford or did not buy: closing
    // it leaves the current weapon in use.
    if (player.IsWeaponOwn(weaponId)) player.SetWeaponInUse(weaponId);
    if (km::GameObject* w = goWeapon.Get()) km::GameObject::Destroy(w);
    // From boxRewardAdOpenLV on, the reward box outlives this panel; below that level the two
    // close together.
    if (km::GameObject* box = rewardBoxView.Get(); box && MaxLevel() < UIManager::boxRewardAdOpenLV)
        km::GameObject::Destroy(box);
    km::GameObject::Destroy(GetGameObject());
    if (km::GameObject* treasure = mTreasureCtrl.Get()) {
        km::GameObject::Destroy(treasure);
        Game::OpenMenuRoot();
    }
}

// Registered as an Op below, so it can be called by name; a sound with no name is skipped
// silently.
void RewardWeaponPanel::AnimtionEvent(SoundEnum sound) {
    const std::string_view name = Qel::Sound::SoundEnumName(sound);
    if (!name.empty())
        Qel::Sound::SoundManager::Instance().Play(std::string(name), Qel::Sound::MuteType::SoundEff, false,
                                                  1.0f);
}

void RewardWeaponPanel::PlaySettleFx() {
    SettleFx::Play(goFx.Get(), go_fx_left, go_fx_right);
}

void RewardWeaponPanel::OnDestroy() {
    ltdescr.Kill();
    // After a direct grant curWeapon is switched off; after an OnInit offer it is switched on
    // again.
    SetActive(curWeapon, !giveWeaponDirect);
    if (km::GameObject* fx = go_fx_left.Get()) km::GameObject::Destroy(fx);
    if (km::GameObject* fx = go_fx_right.Get()) km::GameObject::Destroy(fx);
}

// The strings are the names under which fields and the Op are bound, so renaming a member in code
// should leave its string alone. Values set at run time, such as weaponId, rewardBoxView and
// mTreasureCtrl, are left out.
KM_COMPONENT(RewardWeaponPanel, "RewardWeaponPanel", km::Field("weaponName", &RewardWeaponPanel::weaponName),
             km::Field("weaponNameModel", &RewardWeaponPanel::weaponNameModel),
             km::Field("fragmentCount", &RewardWeaponPanel::fragmentCount),
             km::Field("price", &RewardWeaponPanel::price), km::Field("btn", &RewardWeaponPanel::btn),
             km::Field("btnGet", &RewardWeaponPanel::btnGet),
             km::Field("go_Next", &RewardWeaponPanel::go_Next),
             km::Field("go_Buy", &RewardWeaponPanel::go_Buy),
             km::Field("point_Card", &RewardWeaponPanel::point_Card),
             km::Field("point_Model", &RewardWeaponPanel::point_Model),
             km::Field("goWeapon", &RewardWeaponPanel::goWeapon),
             km::Field("curWeapon", &RewardWeaponPanel::curWeapon),
             km::Field("goFx", &RewardWeaponPanel::goFx), km::Field("mAni", &RewardWeaponPanel::mAni),
             km::Field("cardPoint", &RewardWeaponPanel::cardPoint),
             km::Field("mImageList", &RewardWeaponPanel::mImageList),
             km::Field("weaponUI", &RewardWeaponPanel::weaponUI),
             km::Op("AnimtionEvent", &RewardWeaponPanel::AnimtionEvent));
