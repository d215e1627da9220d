#pragma once
// EnemyController: the path walker of a monster. So far an empty component, so a template can
// carry it and a target can hold it.

#include "engine/scene/Component.h"

class EnemyController : public km::Component {
public:
    // Takes a new walking speed; nothing to do yet.
    void ResetMoveSpeed(float speed) {}
};
