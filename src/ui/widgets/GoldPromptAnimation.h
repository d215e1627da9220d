#pragma once
// GoldPromptAnimation: a marker component of the dollar prompt; it has no behaviour.

#include "engine/scene/Component.h"

class GoldPromptAnimation : public km::Component {};
