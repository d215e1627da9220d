#pragma once
// CountDownTest: switches screen objects for the old crown layout on Time levels. At its start,
// as a routine, it waits for the end of the first frame; then, when the A/B switch
// ContrastTest::ArcheryNewCrown is off and the battle parameters' level has constraint type Time
// (1), it activates every object of `show` and deactivates every object of `hid` (empty entries
// skipped). Otherwise it changes nothing. Both lists are set on the template.
//
// CrownTestCtrl: at its start every non-empty entry of `_gameObjects` becomes active when
// ContrastTest::ArcheryNewCrown equals `isNewCrown`, inactive otherwise. Main thread only.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class CountDownTest : public km::Component {
public:
    std::vector<km::Handle<km::GameObject>> show;
    std::vector<km::Handle<km::GameObject>> hid;

    void Start() override;
    // The switch itself (the routine runs it after the first frame).
    void Apply();
};

class CrownTestCtrl : public km::Component {
public:
    bool isNewCrown = false;
    std::vector<km::Handle<km::GameObject>> _gameObjects;

    void Start() override;
};
