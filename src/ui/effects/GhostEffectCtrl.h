#pragma once
// GhostEffectCtrl: starts `ghostEffect`'s after-images on "BEGIN_MOVE_ARM" and stops them on
// "STOP_MOVE_ARM" (permanent event names; the listeners go with the component).

#include "engine/events/ListenerHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "ui/effects/GhostEffect.h"

class GhostEffectCtrl : public km::Component {
public:
    km::Handle<GhostEffect> ghostEffect;

    void Awake() override;

private:
    km::Subscription begin_;
    km::Subscription stop_;
};
