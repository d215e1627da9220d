#pragma once
// FXAnimationEvent: animation events of a character target's clips. PlayFx(), with
// `wemonExplodEffect` set, plays that target's fireworks and the sound effect "SE_LIPAO" (effects group, not
// looped, volume 1); AnimationEvent(sound) does nothing. Main thread only.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "targets/behaviours/TargetExplodEffect.h"

class FXAnimationEvent : public km::Component {
public:
    static constexpr const char* kSound = "SE_LIPAO";

    km::Handle<TargetExplodEffect> wemonExplodEffect;

    void PlayFx();
    void AnimationEvent(int sound) {}
};
