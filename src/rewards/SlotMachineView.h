#pragma once
// SlotMachineView: the slot machine screen ("UnPack/SlotMachine"). So far only the weapon model
// the result screen hands over when it opens the machine (curWeapon); the machine itself is not
// built.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class SlotMachineView : public km::Component {
public:
    km::Handle<km::GameObject> curWeapon;
};
