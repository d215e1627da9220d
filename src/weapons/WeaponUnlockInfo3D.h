#pragma once
// WeaponUnlockInfo3D: the page view of the 3D weapon unlock screen (no screen opens it in this
// build). So far only what the gain-weapon screen needs of it: the page's parent object is the
// unlock screen, which that screen's buttons destroy.

#include "engine/scene/Component.h"

class WeaponUnlockInfo3D : public km::Component {};
