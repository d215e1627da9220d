#pragma once
// Bow: a marker on the bow rigs; it has no fields and does nothing.

#include "engine/scene/Component.h"

class Bow : public km::Component {};
