#pragma once
// CrosshairObject: the crosshair of the weapons that are not machine guns, mounted on the rig's
// crosshair holder. So far a stand-in whose animation call does nothing.

#include "engine/scene/Component.h"
#include "shooting/shooter/ShootStates.h"

class CrosshairObject : public km::Component {
public:
    void PlayAnim(Bow_Anim anim) {}
};
