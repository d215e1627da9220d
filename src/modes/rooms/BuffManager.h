#pragma once
// BuffManager: the buff holder of a monster in the rooms of the actual-combat mode. So far an empty
// component, so a template can carry it and a target can hold it.

#include "engine/scene/Component.h"

class BuffManager : public km::Component {};
