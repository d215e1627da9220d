#pragma once
// BlastingPromptCtrl: the warning marker that hovers over a target about to blow. So far an empty component,
// so a template can carry it and a target can hold it.

#include "engine/scene/Component.h"

class BlastingPromptCtrl : public km::Component {};
