/*
 * Chooses the weapon on offer, fills the locked or the unlocked side of the panel, and carries a
 * finished ad through to the reward. Awake only wires the button; Init picks `info`, which
 * everything later depends on. A click fills `ad_` and presses it, and the granted result comes
 * back to OnAdSuccess, which updates the player and hands over to the entry panel. The callbacks
 * hold handles, looked up again when they run, so a view or panel that has gone by then is
 * skipped.
 */
#include "services/ads/weaponoffer/AdWeaponView.h"

#include <string>

#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/prefs/Preferences.h"
#include "frame/startup/Global.h"
#include "menu/entry/EnterViewPanel.h"
#include "ui/widgets/HandleSteps.h"
#include "weapons/WeaponRules.h"

namespace {

// Copies character by character and never rescans what it inserted, so a replacement that itself
// holds a 5 is fine: "Watch 5" with "15" gives "Watch 15". Each digit is matched alone, so "50"
// would become "150".
std::string ReplaceFives(std::string s, const std::string& with) {
    std::string out;
    for (const char c : s) {
        if (c == '5')
            out += with;
        else
            out += c;
    }
    return out;
}

}  // namespace

void AdWeaponView::Awake() {
    const km::Handle<AdWeaponView> me = GetHandleAs<AdWeaponView>();
    if (km::Button* b = btnAd.Get())
        b->OnClick().Add([me] {
            if (AdWeaponView* v = me.Get()) v->OnClickAd();
        });
}

void AdWeaponView::Init(EnterViewPanel* view) {
    // A null view leaves an empty handle and level 0, which finds the bows at most and ends on the
    // locked side.
    enterView = view ? view->GetHandleAs<EnterViewPanel>() : km::Handle<EnterViewPanel>{};
    const int32_t level = view ? view->mChallengeID : 0;
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::LevelDefine* row = tables ? tables->GetLevelByID(level) : nullptr;
    const bool darts = row && row->fittedWeapon == 2;
    weaponType = darts ? 2 : 0;
    // Clears the choice of an earlier Init, since the loop below assigns only on a match.
    info.reset();
    corvane::Player& player = corvane::Player::instance();
    for (const AdWeaponInfo& entry : darts ? AdWeaponInfo::Darts() : AdWeaponInfo::Bows()) {
        bool held = false, own = false;
        for (const auto& w : player.Info().weapons())
            if (w.key() == entry.weaponId) {
                held = true;
                own = w.value() == corvane::data::Own;
            }
        // A weapon missing from the player's map is passed over just like an owned one; list order
        // decides between several candidates.
        if (held && !own) {
            info = entry;
            break;
        }
    }

    // Level 12 is still locked and 13 is the first that can show the offer.
    if (info && level > kLockedUpTo) {
        SetActive(locked, false);
        SetActive(unlock, true);
        km::Image* picture = darts ? weaponUIDarts.Get() : weaponUIBow.Get();
        if (picture) {
            WeaponRules::ShowWeaponPicture(picture, info->weaponId);
            picture->GetGameObject()->SetActive(true);
        }
        if (km::Slider* s = slider.Get()) {
            s->SetMaxValue(static_cast<float>(info->totalCount));
            // The end of the bar gets no marker: with 5 views needed, lines[0] to lines[3] mark
            // steps 1 to 4. Fewer lines than steps simply leaves the later steps unmarked.
            for (int i = 1; i < info->totalCount && i <= static_cast<int>(lines.size()); ++i) {
                km::GameObject* marker = lines[i - 1].Get();
                if (!marker) continue;
                // The slider serves as a ruler: it is set to step i and the marker copies the
                // handle's position. This relies on the maximum set above.
                s->SetValueWithoutNotify(static_cast<float>(i));
                if (km::GameObject* h = sliderHandle.Get())
                    marker->GetTransform().SetPosition(h->GetTransform().GetPosition());
                marker->SetActive(true);
            }
            // Must follow the loop, which leaves the handle on the last marked step.
            s->SetValueWithoutNotify(static_cast<float>(info->Count()));
        }
        if (km::Text* t = text.Get())
            t->SetText(ReplaceFives(Global::GetLanguage(kTextRow), std::to_string(info->totalCount)));
        return;
    }
    SetActive(locked, true);
    if (!info)
        if (km::Text* t = unLockText.Get()) t->SetText("Lv.600 UnLock");
}

void AdWeaponView::OnClickAd() {
    const km::Handle<AdWeaponView> me = GetHandleAs<AdWeaponView>();
    ad_.owner = GetHandleAs<km::Component>();
    ad_.button = btnAd;
    ad_.neighbours = {btnPlay};
    ad_.playFace = play;
    ad_.spinner = loading;
    ad_.needsInit = false;
    ad_.timeout = kTimeout;
    ad_.adTimeout = kAdTimeout;
    ad_.tag = "";
    ad_.type = RewardedAdType::Roller;
    ad_.report = RewardedAdButton::Report::EveryResult;
    ad_.tip = RewardedAdButton::Tip::Own;
    ad_.ownTip = [me] {
        AdWeaponView* v = me.Get();
        if (EnterViewPanel* entry = v ? v->enterView.Get() : nullptr) entry->TipOfNoEnoughCoin();
    };
    ad_.onGranted = [me] {
        if (AdWeaponView* v = me.Get()) v->OnAdSuccess();
    };
    ad_.Press();
}

void AdWeaponView::OnAdSuccess() {
    // Without a weapon chosen by Init there is nothing to count or grant.
    if (!info) return;
    const int32_t views = info->AddView();
    km::Preferences::Instance().SetInt(AdWeaponInfo::kTempWeaponKey, info->weaponId);
    corvane::Player& player = corvane::Player::instance();
    // With 3 views needed, views 1 and 2 only lend the weapon and the third makes it owned, after
    // which Init passes over it.
    if (views >= info->totalCount) player.SetWeaponOwn(info->weaponId);
    player.SetWeaponInUse(info->weaponId);
    // Comes last because it starts the level, so the trial key and the weapon in use are already
    // stored.
    if (EnterViewPanel* entry = enterView.Get()) entry->OnClickEnter();
}

KM_COMPONENT(AdWeaponView, "AdWeaponView", km::Field("slider", &AdWeaponView::slider),
             km::Field("sliderHandle", &AdWeaponView::sliderHandle), km::Field("lines", &AdWeaponView::lines),
             km::Field("loading", &AdWeaponView::loading), km::Field("play", &AdWeaponView::play),
             km::Field("btnAd", &AdWeaponView::btnAd), km::Field("btnPlay", &AdWeaponView::btnPlay),
             km::Field("locked", &AdWeaponView::locked), km::Field("unlock", &AdWeaponView::unlock),
             km::Field("text", &AdWeaponView::text), km::Field("unLockText", &AdWeaponView::unLockText),
             km::Field("weaponUIBow", &AdWeaponView::weaponUIBow),
             km::Field("weaponUIDarts", &AdWeaponView::weaponUIDarts),
             km::Field("enterView", &AdWeaponView::enterView), km::Op("OnClickAd", &AdWeaponView::OnClickAd));
