#pragma once
// RandomRewardExhibition: the roller's result view. Enter and Close run what the screen that
// holds the roller gives them (the level entry panel: enter the match, destroy the panel).

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"

class RandomRewardExhibition : public km::Component {
public:
    km::Handle<km::Button> btn_enter;
    km::Handle<km::Button> btn_close;
    std::function<void()> onEnter;
    std::function<void()> onClose;

    void Awake() override;
    // Activates the view's object.
    void Show();
    void OnClickEnter();
    void OnClickClose();
};
