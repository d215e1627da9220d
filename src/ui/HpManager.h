#pragma once
// HpManager: the mesh life bar of a monster. So far an empty component, so a template can carry it and a
// target can hold it.

#include "engine/scene/Component.h"

class HpManager : public km::Component {};
