#pragma once
// InterstitialEnterPanel: the notice shown just before an interstitial ad ("UnPack/InterstitialEnterTip").
// OnInterstitialEnter shows the notice and plays its clip; once the clip's length has passed
// (game time) it runs the callback and hides the notice again. The UI state keeps the one
// notice across scene loads (UIManager::OnPlayInterstitialAd).

#include <functional>
#include <string>

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"

class InterstitialEnterPanel : public km::Component {
public:
    km::Handle<km::ClipPlayer> ani;
    std::string aniName = "InterstitialEnterAni";

    // A missing callback is skipped; the notice still shows and hides.
    void OnInterstitialEnter(std::function<void()> callback);

private:
    km::RoutineHandle pending_;
};
