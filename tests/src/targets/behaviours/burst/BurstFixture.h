#pragma once
// Fixture for the bursting behaviours: pieces are unit boxes with gravity-free bodies, so one
// physics step turns a force into a velocity and a torque into a spin, both in proportion; a
// control piece pushed by a unit force and torque in the same step gives the factors. The random
// source is scripted: `Script` lists the values handed out in order, `asked` records each range.

#include <deque>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/loop/FrameLoop.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "src/targets/TargetsFixture.h"
#include "targets/behaviours/burst/PartsBurst.h"

namespace targettest {

class BurstTest : public TargetsTest {
protected:
    std::deque<float> script;
    std::vector<std::pair<float, float>> asked;

    corvane::BurstDraw Script(std::vector<float> values) {
        script.assign(values.begin(), values.end());
        asked.clear();
        return [this](float lo, float hi) {
            asked.emplace_back(lo, hi);
            if (script.empty()) return lo;
            const float v = script.front();
            script.pop_front();
            return v;
        };
    }

    // A still, kinematic unit box under `parent`.
    km::GameObject* Piece(const char* name, km::GameObject* parent, glm::vec3 local = glm::vec3(0.0f)) {
        km::GameObject* go = km::GameObject::Create(name);
        if (parent) go->GetTransform().SetParent(&parent->GetTransform(), false);
        go->GetTransform().SetLocalPosition(local);
        go->AddComponent<km::BoxCollider>()->SetSize({1, 1, 1});
        auto* body = go->AddComponent<km::Rigidbody>();
        body->SetUseGravity(false);
        body->SetKinematic(true);
        return go;
    }
    km::GameObject* Node(const char* name, km::GameObject* parent = nullptr) {
        km::GameObject* go = km::GameObject::Create(name);
        if (parent) go->GetTransform().SetParent(&parent->GetTransform(), false);
        return go;
    }
    static km::Rigidbody* Body(km::GameObject* go) { return go->GetComponent<km::Rigidbody>(); }

    // Factors from one step: velocity per unit force, spin per unit torque.
    struct Gain {
        float force = 0, torque = 0;
    };
    Gain StepWithControl() {
        km::GameObject* control = Piece("Control", nullptr, {500, 500, 500});
        km::Rigidbody* b = Body(control);
        b->SetKinematic(false);
        b->AddForce({1, 0, 0});
        b->AddTorque({1, 0, 0});
        km::FrameLoop::Step(1, 1.0 / 50.0);
        Gain g{b->GetVelocity().x, b->GetAngularVelocity().x};
        km::GameObject::Destroy(control);
        return g;
    }
    static void ExpectVec(const glm::vec3& got, const glm::vec3& want, float tol = 1e-3f) {
        EXPECT_NEAR(got.x, want.x, tol);
        EXPECT_NEAR(got.y, want.y, tol);
        EXPECT_NEAR(got.z, want.z, tol);
    }
};

}  // namespace targettest
