#pragma once
// DevScene: what every developer scene of src/tools/<family>/ does to come up (`kestrelmark
// --scene NAME`). Its scene component calls BringUpFramework when it is made: the start-up
// object ("Global", tagged "Global", with BGMusic, UIManager and Global) is added unless one
// exists, so start-up runs (framework phase 2, tables read, "cred") as it does for the test
// range, and the scene can be loaded again. FrameworkUp holds once the phase is 2 and the tables
// are published; a tool that needs the framework waits for it (corvane::Game::WaitCallUntil).

#include "engine/scene/Component.h"

// The scene component of a developer scene that needs nothing more ("DevScene"): it brings up
// the framework when it is made.
class DevSceneRoot : public km::Component {
public:
    void Awake() override;
};

namespace DevScene {

void BringUpFramework();
bool FrameworkUp();

}  // namespace DevScene
