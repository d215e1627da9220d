/*
 * Gives the settlement panels small steps that tolerate missing parts: each resolves its handle at
 * the moment of use and skips what is gone. Delayed work captures handles by value for the same
 * reason. The interstitial step starts two independent paths, the advert's close and a timer that
 * brings the button back, and either may come first.
 */
#include "battle/settle/SettleWidgets.h"

#include <string>
#include <utility>

#include "engine/anim/ClipPlayer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/async/CorvaneGame.h"
#include "services/ads/AdManager.h"
#include "services/bridge/GMSExt.h"

namespace settle {

void SetActive(const km::Handle<km::GameObject>& part, bool on) {
    if (km::GameObject* o = part.Get()) o->SetActive(on);
}

void ShowCount(const km::Handle<km::Text>& text, float from, float to, double seconds,
               km::GameObject* owner) {
    km::Tweens::Value(
        from, to, seconds,
        [text](float v) {
            // The cast drops the fraction, so while counting up 2.9 still shows as 2 and the
            // target appears only when the tween reaches it.
            if (km::Text* t = text.Get()) t->SetText(std::to_string(static_cast<int>(v)));
        },
        km::TweenTarget(owner));
}

float ShowDoubleTips(const km::Handle<km::Image>& badge, const std::shared_ptr<const km::Sprite>& sprite) {
    static constexpr const char* kDoubleTips = "DoubleTips";
    km::Image* image = badge.Get();
    if (!image) return 0.0f;
    image->SetSprite(sprite);
    image->SetNativeSize();
    image->GetGameObject()->SetActive(true);
    auto* tips = image->GetGameObject()->GetComponent<km::ClipPlayer>();
    if (!tips) return 0.0f;
    // The length is that of the clip at normal speed: a 2 s clip returns 2 but plays for 2.5 s at
    // speed 0.8. A badge without a clip player also returns 0, though it is already visible by
    // then.
    const float length = tips->GetStateLength(kDoubleTips);
    if (km::AnimationState* s = tips->GetState(kDoubleTips)) s->SetSpeed(0.8f);
    tips->Play(kDoubleTips);
    return length;
}

void ShowLevelEndInterstitial(const km::Handle<km::GameObject>& panel, const km::Handle<km::Button>& button,
                              std::function<void()> next, bool logOnClose) {
    AdManager::ShowInterstitialAd([panel, button, next = std::move(next), logOnClose] {
        // The continuation depends on the panel still existing, so a close after the panel is gone
        // only reports. `next` is called without a check and must not be empty.
        if (km::GameObject* p = panel.Get()) {
            if (km::Button* b = button.Get()) b->GetGameObject()->SetActive(false);
            p->SetActive(false);
            next();
        }
        if (logOnClose) GMSExt::LogInterstitialAd(InterstitialAdType::LEVEL_END);
    });
    corvane::Game::DelayedCall(
        [button] {
            if (km::Button* b = button.Get()) b->GetGameObject()->SetActive(true);
        },
        kButtonFallback);
    // This test is the opposite of the one in the close callback, so a given call reports from one
    // place only. Here the report goes out without waiting for the advert to close.
    if (!logOnClose) GMSExt::LogInterstitialAd(InterstitialAdType::LEVEL_END);
}

}  // namespace settle
