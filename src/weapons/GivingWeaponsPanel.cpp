/*
 * Runs a gift pop-up in one of two modes, currency or weapon, chosen by `isWeapon`. The opener
 * fills in the gift after creation, and the first frame wires the button to the matching click
 * handler. The currency path hides the body and passes control to the settlement panel, while the
 * weapon path stores the weapon on the player and then either goes on to the level or opens the
 * rating prompt. `item` and `level` carry the destination through both paths.
 */
#include "weapons/GivingWeaponsPanel.h"

#include "battle/settle/UISettle.h"
#include "data/player/Player.h"
#include "data/texts/MultipleLanguagesInfo.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/platform/Device.h"
#include "frame/sound/SoundManager.h"
#include "menu/entry/StageWrapperData.h"
#include "menu/map/ChallengeItem.h"
#include "menu/rating/ToEvaluate.h"
#include "ui/widgets/HandleSteps.h"
#include "weapons/WeaponRules.h"

void GivingWeaponsPanel::Awake() {
    if (km::ClipPlayer* a = ani.Get()) a->Play(kAni);
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::UI_TURN_OUT, false);
}

void GivingWeaponsPanel::Start() {
    // The click handler holds a handle instead of `this`, so a click that outlives the panel
    // resolves to null and does nothing.
    const km::Handle<GivingWeaponsPanel> self = GetHandleAs<GivingWeaponsPanel>();
    // The mode is copied here, so an opener has to clear `isWeapon` before the first frame; a
    // later change doesn't reach the button.
    const bool weapon = isWeapon;
    if (km::Button* b = btn.Get())
        b->OnClick().Add([self, weapon] {
            GivingWeaponsPanel* p = self.Get();
            if (!p) return;
            if (weapon)
                p->OnClickWeapon();
            else
                p->OnClickCurrency();
        });
    SetTheLanguage();
}

void GivingWeaponsPanel::SetTheLanguage() {
    // A language outside the table's nineteen takes the English entry.
    languageInfo = &MultipleLanguagesInfo::GiftTextsFor(km::Device::Language());
    SetText(mText, languageInfo->giveHints);
}

void GivingWeaponsPanel::OnGiveCurrency() {
    SetText(rewardName, kGiftName);
    SetActive(currlevel, false);
    SetActive(img_box, true);
}

void GivingWeaponsPanel::OnGiveWeapon(int32_t id, bool isFree) {
    weaponID = id;
    // An id without a row leaves the name text as it was, though `weaponID` already holds the new
    // id.
    if (km::Text* t = rewardName.Get())
        if (const corvane::WeaponDefine* row = WeaponRules::Row(id)) t->SetText(row->name);
    SetActive(currlevel, true);
    isPureFree = isFree;
    if (km::Image* g = gun.Get()) {
        g->SetSprite(id == 2 ? weapon_2 : weapon_16);
        // The size is taken after the sprite is set, because it depends on the picture now shown.
        g->SetNativeSize();
    }
    SetActive(img_weapon, true);
}

void GivingWeaponsPanel::OnClickCurrency() {
    SetActive(go_panel, false);
    UISettle* panel = settle.Get();
    if (!panel) return;
    panel->GetGameObject()->SetActive(true);
    panel->OnSettleRewardCurrency(kGiftDollars, 0);
    // The settlement panel gets a handle back to this one, which is why this path hides the body
    // and doesn't destroy the panel as the weapon path does.
    panel->givingWeapon = GetHandleAs<GivingWeaponsPanel>();
    panel->PalyEnterAni();
}

void GivingWeaponsPanel::GiveWeapon() const {
    corvane::Player& player = corvane::Player::instance();
    player.SetWeaponOwn(weaponID);
    player.SetWeaponInUse(weaponID);
}

void GivingWeaponsPanel::OnClickWeapon() {
    // The weapon is given before either branch, so it is already in use when the level or the
    // prompt opens.
    GiveWeapon();
    if (isPureFree) {
        DoJob();
    } else {
        ToEvaluate::Open(item, level);
        PlayAniBackwards();
    }
    km::GameObject::Destroy(GetGameObject());
}

void GivingWeaponsPanel::PlayAniBackwards() {
    km::ClipPlayer* a = ani.Get();
    km::AnimationState* s = a ? a->GetState(kAni) : nullptr;
    if (!s) return;
    s->SetSpeed(-1.0f);
    // At speed -1 the clip must start from its end: a 0.5 s clip runs from 0.5 down to 0.
    s->SetTime(s->Length());
    a->Play(kAni);
}

void GivingWeaponsPanel::OnClickOnIOS() {
    GiveWeapon();
    km::GameObject::Destroy(GetGameObject());
    DoJob();
}

void GivingWeaponsPanel::DoJob() {
    // The two destinations are checked separately: a dead or unset `item` is skipped, and so is a
    // `level` of 0.
    if (ChallengeItem* cell = item.Get()) cell->OnLevelEnter();
    if (level > 0) OpenLevel(level);
}

void GivingWeaponsPanel::OpenLevel(int32_t lv) {
    ToEvaluate::OnChoise(lv, &GivingWeaponsPanel::worker);
}

void GivingWeaponsPanel::worker(const StageWrapperData& wrapperData) {
    if (!wrapperData.challengeData) return;
    ToEvaluate::worker(wrapperData);
}

// `item` and `languageInfo` are not registered here, so they are set from code only.
KM_COMPONENT(GivingWeaponsPanel, "GivingWeaponsPanel", km::Field("mText", &GivingWeaponsPanel::mText),
             km::Field("btn", &GivingWeaponsPanel::btn), km::Field("weaponID", &GivingWeaponsPanel::weaponID),
             km::Field("level", &GivingWeaponsPanel::level), km::Field("ani", &GivingWeaponsPanel::ani),
             km::Field("rewardName", &GivingWeaponsPanel::rewardName),
             km::Field("currlevel", &GivingWeaponsPanel::currlevel),
             km::Field("img_box", &GivingWeaponsPanel::img_box),
             km::Field("img_weapon", &GivingWeaponsPanel::img_weapon),
             km::Field("isWeapon", &GivingWeaponsPanel::isWeapon),
             km::Field("go_panel", &GivingWeaponsPanel::go_panel),
             km::Field("settle", &GivingWeaponsPanel::settle), km::Field("gun", &GivingWeaponsPanel::gun),
             km::Field("weapon_16", &GivingWeaponsPanel::weapon_16),
             km::Field("weapon_2", &GivingWeaponsPanel::weapon_2),
             km::Field("isPureFree", &GivingWeaponsPanel::isPureFree),
             km::Op("OnClickOnIOS", &GivingWeaponsPanel::OnClickOnIOS));
