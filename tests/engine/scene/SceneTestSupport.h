#pragma once
// Shared fixture for scene tests: a component that records its hooks into one journal.

#include <functional>
#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "support/EngineTest.h"

namespace km::test {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// Writes "<object>.<hook>" for every hook; optional per-hook actions let a test act from inside.
class Recorder : public Component {
public:
    std::function<void(Recorder&)> onAwake, onStart, onUpdate, onLate, onFixed, onDestroy, onDisable;
    std::string label;

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", nullptr); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void Start() override { Note("Start", onStart); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate", onLate); }
    void FixedUpdate() override { Note("FixedUpdate", onFixed); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

private:
    void Note(const char* hook, const std::function<void(Recorder&)>& action) {
        Journal().push_back((label.empty() ? GetGameObject()->GetName() : label) + "." + hook);
        if (action) action(*this);
    }
};

// A recorder that carries its label from construction (so its Awake is labelled too).
class Extra : public Recorder {
public:
    Extra() { label = "extra"; }
};

// Only an update hook: the other frame lists never see it.
class UpdateOnly : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

class Plain : public Component {};

class SceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
        // No fixed steps unless a test asks for them, so journals show only the frame hooks.
        Time::SetFixedDeltaTime(1000.0);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Journal().clear();
    }
    static std::vector<std::string> Take() {
        auto j = Journal();
        Journal().clear();
        return j;
    }
};

}  // namespace km::test
