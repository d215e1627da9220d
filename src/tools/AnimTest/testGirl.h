#pragma once
// testGirl: plays a left and a right firing state on layers 1 and 2 of one animator in a fixed
// rhythm. Every frame animDeltatime grows by the frame's time; once it exceeds 3 x step (0.3 s)
// it goes back to 0 and the routines ShowLeft ("leftFire" on layer 1 after step) and ShowRight
// ("rightFire" on layer 2 after 2 x step) start by name. ShowReload ("reload" on the base layer
// after 1.1 s) is started by nothing. mainAnim needs three layers (the scene sets layerCount).

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"

class testGirl : public km::Component {
public:
    km::Handle<km::Animator> mainAnim;
    km::Handle<km::Animator> leftAnim;
    km::Handle<km::Animator> rightAnim;
    float animDeltatime = 0.0f;
    float step = 0.1f;

    void Update() override;
    km::Routine ShowLeft();
    km::Routine ShowRight();
    km::Routine ShowReload();
};
