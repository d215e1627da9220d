#pragma once
// EnemyController: the path walker of a monster. So far an empty component, so a template can
// carry it and a target can hold it; its operations do nothing yet.

#include "engine/scene/Component.h"

class EnemyController : public km::Component {
public:
    // Takes a new walking speed.
    void ResetMoveSpeed(float speed) {}
    // Starts a box or blast monster when its target is activated.
    void BoxActive() {}
    // Starts any other monster when its target is activated.
    void MonsterActive() {}
};
