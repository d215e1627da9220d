#pragma once
// OrvexDistance: a marker component without fields or behaviour.

#include "engine/scene/Component.h"

class OrvexDistance : public km::Component {};
