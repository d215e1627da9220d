// The engine's active lists (clip players, animators, audio sources, particle systems): what is
// listed after components come, go, and vanish without their hooks.
#include "engine/core/ActiveList.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneWorld.h"
#include "engine/time/Time.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using ActiveListTest = EngineTest;

TEST_F(ActiveListTest, ComponentsFreedWithoutTheirHooksAreDroppedByTheNextPass) {
    struct Case {
        const char* name;
        void (*add)(GameObject* o);
        size_t (*count)();
    };
    const Case cases[] = {
        {"clip player", [](GameObject* o) { o->AddComponent<ClipPlayer>(); }, &AnimationSystem::PlayerCount},
        {"animator", [](GameObject* o) { o->AddComponent<Animator>(); }, &AnimationSystem::AnimatorCount},
        {"audio source", [](GameObject* o) { o->AddComponent<AudioSource>(); }, &AudioSystem::SourceCount},
        {"particle system", [](GameObject* o) { o->AddComponent<ParticleSystem>(); },
         &ParticleSystems::Count},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAll();
        for (int i = 0; i < 3; ++i)
            c.add(GameObject::Create("o"));
        FrameLoop::Step(1);
        ASSERT_EQ(c.count(), 3u);
        // The scene's own reset frees every object without OnDisable: the list keeps stale ids.
        SceneWorld::Reset();
        c.add(GameObject::Create("new"));  // may take a freed slot
        FrameLoop::Step(1);
        EXPECT_EQ(c.count(), 1u);
        FrameLoop::Step(1);
        EXPECT_EQ(c.count(), 1u);
    }
}

TEST_F(ActiveListTest, AfterManyEnablesAndDisablesExactlyTheEnabledOnesAdvance) {
    // Particle systems keep their time since the last enable (disabling stops them).
    constexpr int kCount = 3000;
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < kCount; ++i)
        systems.push_back(GameObject::Create("p")->AddComponent<ParticleSystem>());
    FrameLoop::Step(2, 0.25);
    for (int i = 0; i < kCount; i += 2)
        systems[i]->SetEnabled(false);  // outside a frame
    EXPECT_EQ(ParticleSystems::Count(), static_cast<size_t>(kCount / 2));
    // Inside a frame: every third odd one goes, every fourth even one comes back.
    FrameSystems::Add(FramePhase::Input, "toggle", [&] {
        if (Time::FrameCount() != 3) return;
        for (int i = 1; i < kCount; i += 6)
            systems[i]->SetEnabled(false);
        for (int i = 0; i < kCount; i += 8)
            systems[i]->SetEnabled(true);
    });
    FrameLoop::Step(2, 0.25);
    size_t enabled = 0;
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        const bool off = (i % 2 == 0 && i % 8 != 0) || i % 6 == 1;
        const float time = off ? 0.0f : (i % 2 == 0 ? 0.5f : 1.0f);  // back on in frame 3: two frames
        ASSERT_EQ(systems[i]->GetTime(), time);
        enabled += off ? 0 : 1;
    }
    EXPECT_EQ(ParticleSystems::Count(), enabled);
}

}  // namespace
}  // namespace km::test
