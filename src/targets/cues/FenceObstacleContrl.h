#pragma once
// FenceObstacleContrl: the animation of a door obstacle. OnAttacked plays "Door_Hit" unless
// "Door_Hit" or "Door_Die" is playing; OnDie plays "Door_Die" whatever is playing. Nothing in play
// reaches a door yet (no target fills the reference the practice view would use).

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class FenceObstacleContrl : public km::Component {
public:
    km::Handle<km::ClipPlayer> mAnimation;

    void OnAttacked();
    void OnDie();
};
