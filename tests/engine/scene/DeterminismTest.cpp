// One seed gives one trace: a scene whose objects draw random numbers and start timers.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "SceneTestSupport.h"
#include "engine/core/Random.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/Trace.h"
#include "engine/schedule/Routine.h"
#include "engine/schedule/Timers.h"

namespace km::test {
namespace {

class Ticker : public Component {
public:
    void Start() override { Schedule(); }
    void Update() override {
        if (Random::Global().Range(0, 10) == 0) GetTransform().Translate({Random::Global().Value(), 0, 0});
    }

private:
    void Schedule() {
        double delay = Random::Global().Range(0.05f, 0.5f);
        Handle<Ticker> self = GetHandleAs<Ticker>();
        Timers::DelayedCall(
            [self] {
                if (Ticker* t = self.Get()) {
                    Trace::Emit("event", t->GetGameObject()->GetName(),
                                fmt::format("{:.3f}", t->GetTransform().GetPosition().x));
                    t->Schedule();
                }
            },
            delay, GetGameObject());
    }
};

std::vector<std::string> RunOnce(uint64_t seed) {
    ServiceRegistry::ResetAll();
    std::vector<std::string> lines;
    Trace::Enable([&](std::string_view line) { lines.emplace_back(line); });
    Random::Global().Seed(seed);
    SceneManager::Register("Range", [](Scene&) {
        for (int i = 0; i < 5; ++i)
            GameObject::Create(fmt::format("t{}", i))->AddComponent<Ticker>();
    });
    SceneManager::LoadScene("Range");
    FrameLoop::Step(180);
    Trace::Disable();
    return lines;
}

TEST_F(SceneTest, OneSeedGivesOneTrace) {
    auto a = RunOnce(7);
    auto b = RunOnce(7);
    auto c = RunOnce(8);
    ASSERT_GT(a.size(), 20u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

}  // namespace
}  // namespace km::test
