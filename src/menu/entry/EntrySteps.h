#pragma once
// Steps the level entry panels share (EnterViewPanel, its older form and EnterView).

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/anim/ClipPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/RewardedAdButton.h"
#include "ui/widgets/HandleSteps.h"

namespace entrysteps {

inline constexpr const char* kBoxOpenClip = "Level_Box_bullet";

// Plays `clip` on `player` and destroys `panel` after the clip's length; nothing when the clip is
// already playing (a second close).
void CloseAfterClip(km::GameObject* panel, const km::Handle<km::ClipPlayer>& player, std::string_view clip);

// Plays the reward box's "Level_Box_bullet" on `box` and, after half its length, SE_BINGOBOARD on
// the effects group; the delayed sound dies with `owner`.
void PlayBoxOpenClip(km::GameObject* owner, const km::Handle<km::ClipPlayer>& box);

// The level's weapon kind on `icon`: its Level row's fittedWeapon 0 shows `rifle`, 2 `shotgun`,
// anything else (or no row) leaves the picture; the icon then takes its native size.
void ShowWeaponKind(const km::Handle<km::Image>& icon, int32_t level, const km::SpriteRef& rifle,
                    const km::SpriteRef& shotgun);

// Binds the panel's close, ad and Play buttons to its CloseSelf, OnClickAd and OnClickPlay; the
// bindings hold the panel's handle, so a press after it is gone does nothing.
template <class Panel>
void BindButtons(Panel& panel) {
    const km::Handle<Panel> me = panel.template GetHandleAs<Panel>();
    BindClick(panel.btnClose, me, &Panel::CloseSelf);
    BindClick(panel.btnAD, me, &Panel::OnClickAd);
    BindClick(panel.btnPlay, me, &Panel::OnClickPlay);
}

// The entry panels' rewarded ad (the panel's kAdTimeout for the time-out and the request, no tag, type
// Roller, the panel's own no-ad tip): Play locked while it runs, the panel's spinner and Play face; `report`
// and `keepLockedOnSuccess` as the form has them, `onGranted` on a watched ad.
template <class Panel>
void SetUpRollerAd(RewardedAdButton& ad, Panel& panel, RewardedAdButton::Report report,
                   bool keepLockedOnSuccess, std::function<void()> onGranted) {
    const km::Handle<Panel> me = panel.template GetHandleAs<Panel>();
    ad.owner = panel.template GetHandleAs<km::Component>();
    ad.button = {};
    ad.neighbours = {panel.btnPlay};
    ad.playFace = panel.play;
    ad.spinner = panel.loading;
    ad.needsInit = false;
    ad.timeout = Panel::kAdTimeout;
    ad.adTimeout = Panel::kAdTimeout;
    ad.tag = "";
    ad.type = RewardedAdType::Roller;
    ad.report = report;
    ad.tip = RewardedAdButton::Tip::Own;
    ad.ownTip = [me] {
        if (Panel* p = me.Get()) p->TipOfNoEnoughCoin();
    };
    ad.keepLockedOnSuccess = keepLockedOnSuccess;
    ad.onGranted = std::move(onGranted);
}

// With no stamina left, opens the stamina panel, destroys `panel` and answers true.
bool StaminaExhausted(km::GameObject* panel);

}  // namespace entrysteps
