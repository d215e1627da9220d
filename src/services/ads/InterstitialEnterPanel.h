#pragma once
// InterstitialEnterPanel: the notice shown just before an interstitial ad
// ("UnPack/InterstitialEnterTip"). OnInterstitialEnter writes the notice's text into `tipWords`
// and shows `node`; once the length of the clip "InterstitialAdAni" (of `mAnimation`) has passed
// in game seconds it runs the callback (a missing one is skipped) and hides `node` again. It
// starts no animation itself: the clip only gives the delay. A second call while one waits
// replaces it. The UI state keeps the one notice across scene loads
// (UIManager::OnPlayInterstitialAd).

#include <functional>
#include <string>

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "engine/ui/Text.h"

class InterstitialEnterPanel : public km::Component {
public:
    static constexpr const char* kClipName = "InterstitialAdAni";
    // The comma is the full-width one (U+FF0C).
    static constexpr const char* kTipText =
        "Viewing advertisement\xEF\xBC\x8Cyou can skip it 5 seconds later";

    km::Handle<km::ClipPlayer> mAnimation;
    km::Handle<km::Text> tipWords;
    km::Handle<km::GameObject> node;

    void OnInterstitialEnter(std::function<void()> callBack);

private:
    km::RoutineHandle pending_;
};
