#pragma once
// ArrowFlyEffectshizibiao: spins an arrow's model about its axis during the flight. When made it
// draws a whole number of degrees a in 10..49 and a direction (a random value above 0.5 keeps a,
// else -a); every frame `arrowModel`'s Euler z angle grows by that.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class ArrowFlyEffectshizibiao : public km::Component {
public:
    km::Handle<km::GameObject> arrowModel;
    // Degrees per frame.
    float change = 1.0f;

    void Awake() override;
    void Update() override;
};
