#pragma once
// OnFillAfterEvent: sits next to an animator of the rig; the rig's clips call it at their event
// frames. PlayFillSound, PlayGunOpenSound, PlayGunCloseSound and PlayReloadSound play
// "wep_insert_bul", "gun_S686_open", "gun_S686_close" and "clip_sidefront" through the sound
// manager as sound effects (not looped, volume 1); OnFillComplete does nothing.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class ArmController;

class OnFillAfterEvent : public km::Component {
public:
    km::Handle<ArmController> armContrl;  // not used by the operations

    void OnFillComplete() {}
    void PlayFillSound();
    void PlayGunOpenSound();
    void PlayGunCloseSound();
    void PlayReloadSound();
};
