#pragma once
// BaseArmView: the view of the arm and weapon in hand, on the arm-view node of the blank weapon.
// So far a stand-in: the two animators the battle loader sets when it mounts the arm and the
// weapon model.

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class BaseArmView : public km::Component {
public:
    // The first animator of the mounted arm model and of the mounted weapon model.
    km::Handle<km::Animator> armAnimator;
    km::Handle<km::Animator> gunAnimator;
};
