/*
 * The hooks installed by SetUp capture the fixture and append to its two record lists, which tests
 * read directly or through CountCalls. A derived fixture calls this SetUp before it builds its own
 * objects, so the engine and the hooks are in place first.
 */
#pragma once
// Shared fixture for animation tests: a fresh engine, no fixed steps, and an event invoker and
// property setter that record what the clips call.

#include <string>
#include <vector>

#include "engine/anim/AnimationHooks.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "support/EngineTest.h"

namespace km::test {

class AnimTest : public EngineTest {
protected:
    struct Call {
        std::string object, op;
        EventArg arg;
        long long frame;
    };
    std::vector<Call> calls;
    std::vector<std::string> propertyWrites;

    void SetUp() override {
        EngineTest::SetUp();
        Time::SetFixedDeltaTime(1000.0);
        AnimationHooks::SetEventInvoker([this](GameObject& o, std::string_view op, const EventArg& arg) {
            calls.push_back({o.GetName(), std::string(op), arg, static_cast<long long>(Time::FrameCount())});
            // Runs after the call is recorded, so a test's callback already finds it in the list.
            if (onEvent) onEvent(o, op);
            return true;
        });
        AnimationHooks::SetPropertySetter(
            [this](GameObject& o, std::string_view type, std::string_view prop, float v) {
                // Gives tests a component type whose write fails: the setter reports false and
                // records nothing.
                if (type == "Missing") return false;
                propertyWrites.push_back(o.GetName() + "." + std::string(type) + "." + std::string(prop) +
                                         "=" + std::to_string(v));
                return true;
            });
    }
    std::function<void(GameObject&, std::string_view)> onEvent;

    int CountCalls(std::string_view op) const {
        int n = 0;
        for (const auto& c : calls)
            if (c.op == op) ++n;
        return n;
    }
};

}  // namespace km::test
