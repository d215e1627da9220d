#pragma once
// TargetEnterLocation: a component with hooks for a target's entrance, all doing nothing.

#include "battle/view/BaseShootView.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class TargetEnterLocation : public km::Component {
public:
    // The shooting view.
    km::Handle<BaseShootView> view;

    void OnTargetActivate() {}
    void OnTargetEnter() {}
    void OnTargetDestroy() {}
};
