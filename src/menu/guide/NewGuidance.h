#pragma once
// NewGuidance: a closable guide card. When it starts, `btnClose` is wired to Close, which
// destroys the card at once (also while its entry clip plays). PlayAni plays "GuideStart" on the
// card's clip player and, after that clip's length, scales the close button's object to (1, 1, 1)
// over 0.2 s and plays "GuideAnimation". The delayed step belongs to the card: a card gone before
// it is due runs nothing.

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"

class NewGuidance : public km::Component {
public:
    static constexpr const char* kStart = "GuideStart";
    static constexpr const char* kLoop = "GuideAnimation";
    static constexpr float kButtonScaleTime = 0.2f;

    km::Handle<km::Button> btnClose;
    km::Handle<km::ClipPlayer> ani;

    void Start() override;
    void PlayAni();
    void Close();
};
