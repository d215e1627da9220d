#pragma once
// ZombieAniEvent: turns the zombie clips' animation events into game events.
// OnLauchAttackSkill broadcasts "ZOMBIE_READY_TO_ATTACK" and ZombieEmitBullet "ZOMBIE_Emit_Bullet"
// (no arguments: every subscribed controller reacts, not only this zombie's); PlayAttackSound
// plays `mAttackAudio` when it and its clip are set.

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class ZombieAniEvent : public km::Component {
public:
    km::Handle<km::AudioSource> mAttackAudio;

    void OnLauchAttackSkill();
    void ZombieEmitBullet();
    void PlayAttackSound();
};
