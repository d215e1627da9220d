#pragma once
// SkillController: the skill controller of a monster. So far a component without skills, so a template can
// carry it and a target can hold it; it is never invincible.

#include "engine/scene/Component.h"

class SkillController : public km::Component {
public:
    // The monster takes no damage while a skill makes it invincible; no skill does so far.
    bool IsInvincible() const { return false; }
};
