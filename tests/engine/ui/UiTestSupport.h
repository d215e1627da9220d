#pragma once
// Shared set-up for UI tests: a 800x600 screen, an overlay canvas, and helpers that build
// rectangles and feed pointer samples.

#include <string>

#include "engine/input/Screen.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"

namespace km::test {

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Time::SetFixedDeltaTime(1000.0);
        Screen::SetResolution(800, 600);
    }
};

// An overlay canvas on a new root object.
inline Canvas* MakeCanvas(const std::string& name, int sortOrder = 0) {
    GameObject* o = GameObject::Create(name);
    Canvas* c = o->AddComponent<Canvas>();
    c->sortOrder = sortOrder;
    c->Refresh();
    return c;
}

// A child rectangle of `parent` pinned at the parent's centre, at `pos` (its centre), `size`.
inline GameObject* MakeRect(GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
    GameObject* o = GameObject::Create(name);
    o->GetTransform().SetParent(&parent->GetTransform(), false);
    RectTransform* rt = o->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return o;
}

inline void Tap(glm::vec2 at, int id = 1) {
    EventSystem::Process(id, PointerPhase::Began, at);
    EventSystem::Process(id, PointerPhase::Ended, at);
}

}  // namespace km::test
