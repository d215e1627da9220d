#pragma once
// RoleHaemalStrandCtrl: the pip life bar over a target. So far an empty component, so a template can carry it
// and a target can hold it.

#include "engine/scene/Component.h"

class RoleHaemalStrandCtrl : public km::Component {};
