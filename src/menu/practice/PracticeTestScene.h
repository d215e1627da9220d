#pragma once
// PracticeTestScene: the developer scene "PracticeTest" (`kestrelmark --scene PracticeTest`),
// which the game never loads. It brings up the framework as every developer scene does
// (tools/DevScene.h) and, once the tables are published, opens the practice hub through the
// CsGameView on its own object.

#include "engine/scene/Component.h"
#include "engine/schedule/Routine.h"

class PracticeTestScene : public km::Component {
public:
    void Awake() override;
    void OnDestroy() override;

private:
    km::RoutineHandle wait_;
};
