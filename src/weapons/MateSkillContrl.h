#pragma once
// MateSkillContrl: the mate skill buttons of the battle HUD. So far the remove-wind button, whose
// group alpha and object the shooting view sets.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/CanvasGroup.h"

class MateSkillContrl : public km::Component {
public:
    km::Handle<km::CanvasGroup> btn_removeWind;
};
