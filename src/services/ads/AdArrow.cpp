/*
 * Builds the extra-shots panel and connects its two buttons to their outcomes. ShowAdPanel fills
 * in the score, stars and picture and returns the panel so that the caller can attach OnWatchEnd
 * and OnQuit. Watching hands the whole attempt to cor_, whose callbacks come back through handles
 * because the panel may be gone by then.
 */
#include "services/ads/AdArrow.h"

#include <algorithm>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Log.h"
#include "frame/res/UnPackTemplates.h"

int32_t AdArrow::StarsReached(const std::vector<int32_t>& condition, int32_t score) {
    int32_t n = 0;
    for (const int32_t threshold : condition) {
        // Stopping at the first miss makes the order of thresholds matter: score 25 gives 2 for
        // {10, 20, 30}, but 1 for {10, 30, 20}.
        if (score < threshold) break;
        ++n;
    }
    return n;
}

AdArrow* AdArrow::ShowAdPanel(const corvane::ChallengeDataDefine* challenge, int32_t currentScore,
                              WeaponType weaponType) {
    km::GameObject* go = UnPackTemplates::Instantiate(kPath);
    AdArrow* panel = go ? go->GetComponent<AdArrow>() : nullptr;
    if (!panel) {
        km::Log::Errorf("AdArrow.ShowAdPanel: {} has no AdArrow", kPath);
        return nullptr;
    }
    panel->score = currentScore;
    const int32_t reached = challenge ? StarsReached(challenge->Condition, currentScore) : 0;
    // A level can have more thresholds than the panel has star objects; the smaller number keeps
    // the index in range.
    const size_t shown = std::min(static_cast<size_t>(reached), panel->stars.size());
    for (size_t i = 0; i < shown; ++i)
        if (km::GameObject* star = panel->stars[i].Get()) star->SetActive(true);
    if (weaponType == WeaponType::Shotgun)
        if (km::Image* img = panel->image.Get()) {
            img->SetSprite(panel->darts);
            // The native size comes from the current sprite, so it is set after the sprite is
            // swapped.
            img->SetNativeSize();
        }
    return panel;
}

void AdArrow::Start() {
    const km::Handle<AdArrow> me = GetHandleAs<AdArrow>();
    if (km::Button* b = btnWatch.Get())
        b->OnClick().Add([me] {
            if (AdArrow* p = me.Get()) p->OnClickWatch();
        });
    if (km::Button* b = btnContinue.Get())
        b->OnClick().Add([me] {
            if (AdArrow* p = me.Get()) p->OnClickContinue();
        });
}

void AdArrow::OnClickWatch() {
    const km::Handle<AdArrow> me = GetHandleAs<AdArrow>();
    // The flow is configured afresh on each click, and Press comes last because it starts the
    // attempt with these settings.
    RewardedAdButton& ad = cor_;
    ad.owner = GetHandleAs<km::Component>();
    ad.button = btnWatch;
    ad.neighbours = {btnContinue};
    ad.playFace = play;
    ad.spinner = loading;
    ad.needsInit = false;
    ad.timeout = kTimeout;
    ad.adTimeout = kAdTimeout;
    ad.report = RewardedAdButton::Report::None;
    ad.tip = RewardedAdButton::Tip::Own;
    ad.ownTip = [me] {
        if (AdArrow* p = me.Get()) RewardedAdButton::ShowPurchaseTip(p->NoEnoughCoin);
    };
    ad.direct = true;
    ad.keepLockedOnSuccess = true;
    ad.onGranted = [me] {
        AdArrow* p = me.Get();
        if (!p) return;
        // OnWatchEnd may destroy the panel, and the std::function with it, so a local copy is run
        // and the handle is looked up again before Destroy.
        std::function<void()> done = p->OnWatchEnd;
        if (done) done();
        if (AdArrow* still = me.Get()) km::GameObject::Destroy(still->GetGameObject());
    };
    ad.Press();
}

void AdArrow::OnClickContinue() {
    // The callback is copied out first because it belongs to the panel being destroyed.
    std::function<void()> quit = OnQuit;
    km::GameObject::Destroy(GetGameObject());
    if (quit) quit();
}

KM_COMPONENT(AdArrow, "AdArrow", km::Field("stars", &AdArrow::stars),
             km::Field("btnWatch", &AdArrow::btnWatch), km::Field("btnContinue", &AdArrow::btnContinue),
             km::Field("text", &AdArrow::text), km::Field("loading", &AdArrow::loading),
             km::Field("play", &AdArrow::play), km::Field("image", &AdArrow::image),
             km::Field("arrow", &AdArrow::arrow), km::Field("darts", &AdArrow::darts),
             km::Field("NoEnoughCoin", &AdArrow::NoEnoughCoin), km::Field("score", &AdArrow::score),
             km::Op("OnClickWatch", &AdArrow::OnClickWatch),
             km::Op("OnClickContinue", &AdArrow::OnClickContinue));
