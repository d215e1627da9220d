#pragma once
// CaptureTest: the scene component of the developer scene "CaptureTest" (`kestrelmark --scene
// CaptureTest`). When it is made it brings up the framework (DevScene.h); once the framework is
// up it keeps `receiver` (the object holding the GameVideoReceiver, inactive in the scene) across
// scene loads and switches it on, so the receiver connects then and its calls still run after
// "Rec" replaced this scene. The scene also carries the log overlay (corvane.ShowLog).

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"

class CaptureTest : public km::Component {
public:
    km::Handle<km::GameObject> receiver;

    void Awake() override;

private:
    km::RoutineHandle wait_;
};
