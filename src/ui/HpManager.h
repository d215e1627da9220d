#pragma once
// HpManager: the mesh life bar of a monster. So far it only dies: OnDie marks the bar dead and
// hides its object. A template can carry it and a target can hold it.

#include "engine/scene/Component.h"

class HpManager : public km::Component {
public:
    bool isDead = false;

    void OnDie();
};
