#pragma once
// GuideModelCtrl: poses the guide character ("Prefabs/Obstacle/Woman_Warrior 1"). The guide panel
// calls SetModelState with its word set: 1, 2 and 3 set the animator triggers "Guide_1",
// "Guide_2" and "Guide_3"; any other order (or no animator) changes nothing.

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class GuideModelCtrl : public km::Component {
public:
    km::Handle<km::Animator> mAni;

    void SetModelState(int order);
};
