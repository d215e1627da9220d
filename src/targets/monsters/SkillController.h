#pragma once
// SkillController: the skill controller of a monster. So far an empty component, so a template can carry it
// and a target can hold it.

#include "engine/scene/Component.h"

class SkillController : public km::Component {};
