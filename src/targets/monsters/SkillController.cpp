#include "targets/monsters/SkillController.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(SkillController, "SkillController");
