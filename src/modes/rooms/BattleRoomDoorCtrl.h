#pragma once
// BattleRoomDoorCtrl: an animated door of a room of the actual-combat mode. Its clip player's
// default clip (taken when the door is created) opens the door played forward and closes it
// played backward.
//
//   Closed --OnOpenTheDoor(round)--> Playing --clip length--> Opened --open time--> Playing
//   --clip length--> Closed
//
//   OnOpenTheDoor(round)  only from Closed: plays the clip from 0 at speed 1 and the door sound,
//                         and answers the clip's length (0 from any other state, which stays).
//                         With round >= 0 the door becomes Opened after the clip's length (game
//                         time) and stays open for BattleRoomManager::GetDoorDuring(round, the
//                         door object's instance id) seconds; with round < 0 (the boss door of a
//                         room change) it stays Playing.
//   Update                while Opened the open seconds count up; once they exceed the open time
//                         the door closes (a wave without a time for it: in its first open frame).
//   OnCloseTheDoor()      only from Opened: plays the clip backward from its end at speed -1 and
//                         the door sound; Closed after the clip's length.
//   PlaySound()           with sound effects on, `mDoorSoundName` once at volume 1.

#include <cstdint>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class BattleRoomDoorCtrl : public km::Component {
public:
    enum class DoorState : int32_t { Closed = 0, Opened = 1, Playing = 2 };

    km::Handle<km::ClipPlayer> mAnim;
    DoorState mDoorState = DoorState::Closed;
    km::ClipRef mClip;
    float mCloseDoorTimeDelta = 0.0f;
    float mDoorOpenDuring = 0.0f;
    std::string mDoorSoundName = "tiemen";

    void Awake() override;
    void Update() override;

    float OnOpenTheDoor(int32_t round);
    void OnCloseTheDoor();
    void PlaySound();
    // The clip's length; 0 without a clip.
    float ClipLength() const { return mClip ? mClip->Length() : 0.0f; }

private:
    void PlayClip(bool forward);
};
