#pragma once
// ShopTest: the developer scene of the weapon shop (`kestrelmark --scene ShopTest`; the game's
// flow never opens the shop). When it is made it brings up the framework as every developer
// scene does (DevScene) and adds a "CameraShop" camera unless the scene already has one; once the
// framework is up (tables published) it instantiates "Unpack/ShopPanel", which fills itself on
// its first frame. Main thread only.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"

class ShopTest : public km::Component {
public:
    void Awake() override;

    // The shop instantiated once the framework was up; null before.
    km::Handle<km::GameObject> shop;

private:
    km::RoutineHandle wait_;
};
