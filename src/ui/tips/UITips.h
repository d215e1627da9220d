#pragma once
// UITips: a small two-message toast ("TipsAnimation"). The UI state's `uiTips` would point at
// one, but nothing assigns it, so the screens that ask for it show no toast.

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "engine/ui/Text.h"

class UITips : public km::Component {
public:
    enum class TipType { NoCoins = 0, NoAds = 1 };

    km::Handle<km::ClipPlayer> mAnimation;
    km::RoutineHandle cor;
    km::Handle<km::GameObject> goPoint;
    km::Handle<km::Text> tipWords;

    // While "TipsAnimation" plays, nothing; else sets the message of the type (any other value
    // keeps the text) and plays the clip at speed 0.3.
    void PlayAnimation(TipType type);
};
