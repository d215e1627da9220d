#include "weapons/MateSkillContrl.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(MateSkillContrl, "MateSkillContrl",
             km::Field("btn_removeWind", &MateSkillContrl::btn_removeWind));
