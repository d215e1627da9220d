// Physics world costs: the fire sweep's queries (50 ray casts, 30 capsule casts into a 30-slot
// buffer) against 200 and 1,000 static colliders, and one step with 300 live dynamic bodies.
// Reported as ns per query and ns per step. The component variants add the transform push and
// the write-back and contact delivery of the frame loop's physics system.

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "engine/core/ServiceRegistry.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace {

using km::PhysicsWorld;

km::PhysicsPose At(glm::vec3 p) {
    km::PhysicsPose pose;
    pose.position = p;
    return pose;
}

// Boxes and spheres scattered over a 60 x 20 x 100 field ahead of the shooter.
void Scatter(PhysicsWorld& world, int count) {
    uint32_t seed = 12345;
    auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < count; ++i) {
        km::ColliderDesc desc;
        desc.shape = i % 3 == 0 ? km::ColliderShape::Sphere : km::ColliderShape::Box;
        desc.size = glm::vec3(next(0.5f, 3), next(0.5f, 3), next(0.5f, 3));
        desc.radius = next(0.3f, 1.5f);
        world.CreateCollider(desc, At({next(-30, 30), next(-10, 10), next(5, 105)}));
    }
}

// One fire sweep's worth of segment queries along +z, spread a little across the field.
void BM_RaySweep(benchmark::State& state) {
    PhysicsWorld world;
    Scatter(world, static_cast<int>(state.range(0)));
    std::array<km::RaycastHit, 30> hits{};
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) {
            glm::vec3 from(static_cast<float>(i % 10) - 5, static_cast<float>(i % 7) - 3,
                           static_cast<float>(i) * 2);
            benchmark::DoNotOptimize(world.RaycastAll(from, {0, 0, 1}, 2.0f, hits));
        }
    }
    state.counters["ns_per_query"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 50 / 1e9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RaySweep)->Arg(200)->Arg(1000);

void BM_LongRay(benchmark::State& state) {
    PhysicsWorld world;
    Scatter(world, static_cast<int>(state.range(0)));
    std::array<km::RaycastHit, 30> hits{};
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) {
            glm::vec3 from(static_cast<float>(i % 10) - 5, static_cast<float>(i % 7) - 3, 0);
            benchmark::DoNotOptimize(world.RaycastAll(from, {0, 0, 1}, 500.0f, hits));
        }
    }
    state.counters["ns_per_query"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 50 / 1e9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LongRay)->Arg(200)->Arg(1000);

void BM_CapsuleSweep(benchmark::State& state) {
    PhysicsWorld world;
    Scatter(world, static_cast<int>(state.range(0)));
    std::array<km::RaycastHit, 30> hits{};
    for (auto _ : state) {
        for (int i = 0; i < 30; ++i) {
            float z = static_cast<float>(i) * 3.5f;
            float radius = 0.05f * z;  // grows with distance, as the shotgun's does
            benchmark::DoNotOptimize(
                world.CapsuleCastAll({0, 0, z}, {0, 0, z + 3.5f}, radius, {0, 0, 1}, 3.5f, hits));
        }
    }
    state.counters["ns_per_query"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 30 / 1e9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CapsuleSweep)->Arg(200)->Arg(1000);

// 300 boxes tumbling in a walled pit, kept live (never asleep) by a nudge each step.
void BM_Step300Bodies(benchmark::State& state) {
    PhysicsWorld world;
    km::ColliderDesc ground;
    ground.size = {40, 1, 40};
    world.CreateCollider(ground, At({0, -0.5f, 0}));
    for (float s : {-1.0f, 1.0f}) {
        km::ColliderDesc wall;
        wall.size = {1, 20, 40};
        world.CreateCollider(wall, At({s * 20, 10, 0}));
        wall.size = {40, 20, 1};
        world.CreateCollider(wall, At({0, 10, s * 20}));
    }
    std::vector<km::BodyId> bodies;
    for (int i = 0; i < 300; ++i) {
        km::BodyDesc desc;
        glm::vec3 p(static_cast<float>(i % 10) * 2 - 9, 1 + static_cast<float>(i / 100) * 2,
                    static_cast<float>((i / 10) % 10) * 2 - 9);
        km::BodyId body = world.CreateBody(desc, At(p));
        world.CreateCollider(km::ColliderDesc{}, At(p), body);
        bodies.push_back(body);
    }
    for (int i = 0; i < 50; ++i)
        world.Step(0.02f);  // settle into contact
    int frame = 0;
    for (auto _ : state) {
        world.AddForce(bodies[static_cast<size_t>(frame++ % 300)], {0, 3, 0}, km::ForceMode::VelocityChange);
        world.Step(0.02f);
        world.DeliverContacts({});
    }
    state.counters["ns_per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 1e9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Step300Bodies);

// The same sweep through the component layer: collider objects, one of them moved before each
// sweep, so every sweep's first query pushes a changed transform.
void BM_ComponentRaySweep(benchmark::State& state) {
    km::ServiceRegistry::ResetAll();
    uint32_t seed = 12345;
    auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<km::GameObject*> objects;
    for (int i = 0; i < state.range(0); ++i) {
        km::GameObject* obj = km::GameObject::Create("box");
        obj->GetTransform().SetPosition({next(-30, 30), next(-10, 10), next(5, 105)});
        obj->AddComponent<km::BoxCollider>()->SetSize({next(0.5f, 3), next(0.5f, 3), next(0.5f, 3)});
        objects.push_back(obj);
    }
    std::array<km::PhysicsHit, 30> hits{};
    int sweep = 0;
    for (auto _ : state) {
        km::Transform& moved = objects[static_cast<size_t>(sweep++) % objects.size()]->GetTransform();
        moved.SetPosition(moved.GetPosition() + glm::vec3(0, 0.01f, 0));
        for (int i = 0; i < 50; ++i) {
            glm::vec3 from(static_cast<float>(i % 10) - 5, static_cast<float>(i % 7) - 3,
                           static_cast<float>(i) * 2);
            benchmark::DoNotOptimize(km::Physics::RaycastAll(from, {0, 0, 1}, 2.0f, hits));
        }
    }
    state.counters["ns_per_query"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 50 / 1e9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    km::ServiceRegistry::ResetAll();
}
BENCHMARK(BM_ComponentRaySweep)->Arg(200)->Arg(1000);

// One frame with one fixed step over 300 live rigid-body objects: push, step, write-back, contacts.
void BM_ComponentFrame300Bodies(benchmark::State& state) {
    km::ServiceRegistry::ResetAll();
    km::Time::SetFixedDeltaTime(0.02);
    km::GameObject* ground = km::GameObject::Create("ground");
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<km::BoxCollider>()->SetSize({40, 1, 40});
    std::vector<km::Rigidbody*> bodies;
    for (int i = 0; i < 300; ++i) {
        km::GameObject* obj = km::GameObject::Create("body");
        obj->GetTransform().SetPosition({static_cast<float>(i % 10) * 2 - 9,
                                         1 + static_cast<float>(i / 100) * 2,
                                         static_cast<float>((i / 10) % 10) * 2 - 9});
        obj->AddComponent<km::BoxCollider>();
        bodies.push_back(obj->AddComponent<km::Rigidbody>());
    }
    km::FrameLoop::Step(50, 0.02);  // settle into contact
    int frame = 0;
    for (auto _ : state) {
        bodies[static_cast<size_t>(frame++ % 300)]->AddForce({0, 3, 0}, km::ForceMode::VelocityChange);
        km::FrameLoop::Step(1, 0.02);
    }
    state.counters["ns_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 1e9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    km::ServiceRegistry::ResetAll();
}
BENCHMARK(BM_ComponentFrame300Bodies);

}  // namespace

BENCHMARK_MAIN();
