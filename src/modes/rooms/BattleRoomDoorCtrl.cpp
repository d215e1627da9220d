/*
 * Runs a door through opening, waiting and closing with one clip played in both directions.
 * OnOpenTheDoor and OnCloseTheDoor each enter Playing at once and leave the next state to a
 * delayed call timed by the clip's length. Update counts only in Opened, and then starts the
 * closing. mDoorState guards every step, so requests made while the clip runs are ignored.
 */
#include "modes/rooms/BattleRoomDoorCtrl.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "frame/async/CorvaneGame.h"
#include "frame/sound/SoundController.h"
#include "frame/sound/SoundManager.h"
#include "modes/rooms/BattleRoomManager.h"

KM_COMPONENT(BattleRoomDoorCtrl, "BattleRoomDoorCtrl",
             km::Field("mDoorSoundName", &BattleRoomDoorCtrl::mDoorSoundName));

void BattleRoomDoorCtrl::Awake() {
    if (km::ClipPlayer* anim = GetGameObject()->GetComponent<km::ClipPlayer>()) {
        mAnim = anim->GetHandleAs<km::ClipPlayer>();
        mClip = anim->GetClip();
    }
}

void BattleRoomDoorCtrl::PlayClip(bool forward) {
    km::ClipPlayer* anim = mAnim.Get();
    if (!anim || !mClip) return;
    const std::string& name = mClip->Name();
    if (!anim->Play(name)) return;
    if (km::AnimationState* s = anim->GetState(name)) {
        // Backward play has to start at the end: a clip of 1.5 seconds runs from 1.5 down to 0,
        // which takes as long as the delayed call waits.
        s->SetTime(forward ? 0.0 : static_cast<double>(s->Length()));
        s->SetSpeed(forward ? 1.0f : -1.0f);
    }
}

float BattleRoomDoorCtrl::OnOpenTheDoor(int32_t round) {
    if (mDoorState != DoorState::Closed) return 0.0f;
    mDoorState = DoorState::Playing;
    PlayClip(true);
    PlaySound();
    const float length = ClipLength();
    // A negative round schedules nothing, and neither Update nor OnCloseTheDoor acts on a door
    // left in Playing.
    if (round >= 0) {
        const km::Handle<BattleRoomDoorCtrl> self = GetHandleAs<BattleRoomDoorCtrl>();
        const int32_t doorId = GetGameObject()->GetInstanceId();
        corvane::Game::DelayedCall(
            [self, round, doorId] {
                // The door can be destroyed while the clip plays, so it is reached through its
                // handle.
                BattleRoomDoorCtrl* door = self.Get();
                if (!door) return;
                door->mDoorState = DoorState::Opened;
                door->mCloseDoorTimeDelta = 0.0f;
                // The open time is asked for when the clip has ended, not when the opening starts.
                door->mDoorOpenDuring = BattleRoomManager::Instance().GetDoorDuring(round, doorId);
            },
            length, this);
    }
    return length;
}

void BattleRoomDoorCtrl::Update() {
    if (mDoorState != DoorState::Opened) return;
    mCloseDoorTimeDelta += static_cast<float>(km::Time::DeltaTime());
    // The comparison is strict: with an open time of 3 and frames of 0.5 seconds, the sixth frame
    // reaches 3.0 and the door closes on the seventh.
    if (mCloseDoorTimeDelta > mDoorOpenDuring) {
        OnCloseTheDoor();
        mCloseDoorTimeDelta = 0.0f;
    }
}

void BattleRoomDoorCtrl::OnCloseTheDoor() {
    if (mDoorState != DoorState::Opened) return;
    mDoorState = DoorState::Playing;
    PlayClip(false);
    PlaySound();
    const km::Handle<BattleRoomDoorCtrl> self = GetHandleAs<BattleRoomDoorCtrl>();
    corvane::Game::DelayedCall(
        [self] {
            // Only from here on can OnOpenTheDoor start the cycle again. Without a clip the length
            // is 0, so the wait is 0 as well.
            if (BattleRoomDoorCtrl* door = self.Get()) door->mDoorState = DoorState::Closed;
        },
        ClipLength(), this);
}

void BattleRoomDoorCtrl::PlaySound() {
    if (!SoundController::IsSoundOn()) return;
    Qel::Sound::SoundManager::Instance().Play(mDoorSoundName, Qel::Sound::MuteType::SoundEff, false, 1.0f);
}
