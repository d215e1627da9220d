#pragma once
// GunShellController: the machine gun's ejected shells. So far a stand-in: SpawnFromWeapon makes
// no shell.

#include "engine/content/Template.h"
#include "engine/scene/GameObject.h"

class GunShellController {
public:
    static void SpawnFromWeapon(km::GameObject* outer, const km::TemplateRef& shell, bool isDisorderly) {}
};
