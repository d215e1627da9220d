#pragma once
// PhysicPlayEnemyCtrl: the physics-play behaviour of an enemy; a living one holds a physics round open. So
// far it keeps the base answers of AnimationPlayer (nothing handled, every reaction 0 s), so a template can
// carry it and a type test can find it.

#include "targets/behaviours/AnimationPlayer.h"

class PhysicPlayEnemyCtrl : public AnimationPlayer {};
