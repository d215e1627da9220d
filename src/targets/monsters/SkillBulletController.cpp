#include "targets/monsters/SkillBulletController.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(SkillBulletController, "SkillBulletController");
