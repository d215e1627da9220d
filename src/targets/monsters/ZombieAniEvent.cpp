/*
 * Relays a zombie's clip events to the rest of the game: two handlers broadcast without arguments,
 * and the third plays a sound.
 */
#include "targets/monsters/ZombieAniEvent.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/events/Messenger.h"

KM_COMPONENT(ZombieAniEvent, "ZombieAniEvent", km::Field("mAttackAudio", &ZombieAniEvent::mAttackAudio),
             km::Op("OnLauchAttackSkill", &ZombieAniEvent::OnLauchAttackSkill),
             km::Op("ZombieEmitBullet", &ZombieAniEvent::ZombieEmitBullet),
             km::Op("PlayAttackSound", &ZombieAniEvent::PlayAttackSound));

void ZombieAniEvent::OnLauchAttackSkill() {
    // SkillController::OnZombieWalkToAttack listens to this and checks its own monster's state,
    // since the message does not say which zombie sent it.
    km::Messenger::Broadcast("ZOMBIE_READY_TO_ATTACK");
}

void ZombieAniEvent::ZombieEmitBullet() {
    km::Messenger::Broadcast("ZOMBIE_Emit_Bullet");
}

void ZombieAniEvent::PlayAttackSound() {
    km::AudioSource* audio = mAttackAudio.Get();
    if (audio && audio->GetClip()) audio->Play();
}
