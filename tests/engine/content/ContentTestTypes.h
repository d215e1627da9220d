/*
 * Supplies components whose fields span many value kinds and whose operations leave results a test
 * can check. Probe also reports its hooks to a shared log, which shows their order; the fixture
 * empties it before each test.
 */
#pragma once
// Component types the content tests build documents from.

#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "engine/scene/GameObject.h"
#include "support/EngineTest.h"

namespace km::test {

enum class ProbeMode { Idle = 0, Run = 1, Hide = 2 };
KM_ENUM_NAMES(ProbeMode, {"Idle", ProbeMode::Idle}, {"Run", ProbeMode::Run}, {"Hide", ProbeMode::Hide});

// A local static in an inline function is one object for the whole program, so hooks and tests in
// different source files share it.
inline std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}

class Probe : public Component {
public:
    float speed = 90.0f;
    int count = 3;
    std::string label = "none";
    bool flag = false;
    glm::vec3 offset{1.0f, 2.0f, 3.0f};
    glm::vec4 tint{1.0f};
    ProbeMode mode = ProbeMode::Idle;
    Curve curve = Curve::Linear(0, 0, 1, 1);
    LayerMask mask;
    Handle<GameObject> target;
    Handle<Probe> peer;
    std::vector<Handle<GameObject>> list;
    TemplateRef other;
    Binding onClick;

    int pings = 0;
    int total = 0;
    std::string said;

    void Ping() { ++pings; }
    void Add(int n) { total += n; }
    void Say(const std::string& s) { said = s; }

    void Awake() override {
        // Writes down label and target as they stand during Awake, which shows whether fields and
        // references were filled in before the hook ran.
        HookLog().push_back("Awake " + GetGameObject()->GetName() + " label=" + label +
                            " target=" + (target ? target->GetName() : std::string("null")));
    }
    void OnEnable() override { HookLog().push_back("OnEnable " + GetGameObject()->GetName()); }
};

// A second type, to test typed references.
class Marker : public Component {
public:
    int id = 0;
    void Ping() { ++pings; }
    int pings = 0;
};

class ContentTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The log is static and would otherwise carry lines over from the previous test.
        HookLog().clear();
    }
};

}  // namespace km::test
