#pragma once
// HpManager: the mesh life bar of a monster. So far it is set up for its target (Init keeps the
// target) and dies: OnDie marks the bar dead and hides its object. A template can carry it and a
// target can hold it.

#include "engine/scene/Component.h"

class TargetObject;

class HpManager : public km::Component {
public:
    bool isDead = false;
    TargetObject* targetObj = nullptr;

    void Init(TargetObject* target) { targetObj = target; }
    void OnDie();
};
