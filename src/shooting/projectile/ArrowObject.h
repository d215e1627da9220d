#pragma once
// ArrowObject: the projectile on the weapon. So far a stand-in with nothing in it.

#include "engine/scene/Component.h"

class ArrowObject : public km::Component {};
