#pragma once
// Fixture for the physics-play props: a prop object made in code (a held model body, pieces on
// "Fragment" under the parts object), its target record and the frame loop to step physics.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/loop/FrameLoop.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/time/Time.h"
#include "src/frame/FrameFixture.h"
#include "targets/model/TargetData.h"
#include "targets/model/TargetObject.h"

namespace physicplaytest {

class PhysicPlayTest : public frametest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        km::Time::SetFixedDeltaTime(0.02);
    }
    void TearDown() override {
        targets_.clear();
        FrameTest::TearDown();
    }

    // A body held in place (kinematic, no gravity) with a unit box.
    static km::Rigidbody* HeldBody(km::GameObject* obj, int layer = 0) {
        obj->SetLayer(layer);
        obj->AddComponent<km::BoxCollider>();
        auto* body = obj->AddComponent<km::Rigidbody>();
        body->SetKinematic(true);
        body->SetUseGravity(false);
        return body;
    }

    // A prop of behaviour T at `pos`: "model" with its body "body", and `pieces` pieces under
    // "parts"; a real target of row `row` releasing `open`.
    template <class T>
    T* Prop(int row, const glm::vec3& pos, int pieces = 0, std::vector<int32_t> open = {}) {
        km::GameObject* root = km::GameObject::Create("Prop" + std::to_string(row));
        root->GetTransform().SetPosition(pos);
        km::GameObject* model = km::GameObject::Create("model");
        model->GetTransform().SetParent(&root->GetTransform(), false);
        km::GameObject* body = km::GameObject::Create("body");
        body->GetTransform().SetParent(&model->GetTransform(), false);
        HeldBody(body, km::Layers::NameToLayer("Target"));
        km::GameObject* parts = nullptr;
        if (pieces > 0) {
            parts = km::GameObject::Create("parts");
            parts->GetTransform().SetParent(&root->GetTransform(), false);
            for (int i = 0; i < pieces; ++i) {
                km::GameObject* piece = km::GameObject::Create("piece" + std::to_string(i));
                piece->GetTransform().SetParent(&parts->GetTransform(), false);
                piece->GetTransform().SetLocalPosition({0.3f * float(i), 0, 0});
                piece->GetTransform().SetLocalScale(glm::vec3(0.2f));
                HeldBody(piece, km::Layers::NameToLayer("Fragment"));
            }
        }
        auto* data = root->AddComponent<TargetData>();
        data->targetDataID = row;
        data->openRigiBody = std::move(open);
        T* ctrl = root->AddComponent<T>();
        ctrl->model = model->GetHandle();
        if (parts) ctrl->partsModel = parts->GetHandle();
        auto target = std::make_unique<TargetObject>();
        target->m_targetData.ID = row;
        target->m_targetData.Attrib = 2;  // a hit kills it
        target->m_life = 1;
        target->isRealTarget = true;
        target->m_objShape = root->GetHandle();
        target->m_shape = data->GetHandleAs<TargetData>();
        target->aniPlayer = ctrl->template GetHandleAs<AnimationPlayer>();
        ctrl->targetObj = target.get();
        targets_.push_back(std::move(target));
        return ctrl;
    }

    static km::GameObject* Find(km::GameObject* root, std::string_view path) {
        km::Transform* t = root->GetTransform().Find(path);
        return t ? t->GetGameObject() : nullptr;
    }
    static km::Rigidbody* ModelBody(km::Component* ctrl) {
        return Find(ctrl->GetGameObject(), "model/body")->GetComponent<km::Rigidbody>();
    }
    static km::Rigidbody* Piece(km::Component* ctrl, int i) {
        return Find(ctrl->GetGameObject(), "parts/piece" + std::to_string(i))->GetComponent<km::Rigidbody>();
    }

    static void Frames(int n) { km::FrameLoop::Step(n, 1.0 / 50.0); }

    std::vector<std::unique_ptr<TargetObject>> targets_;
};

}  // namespace physicplaytest
