/*
 * Turns pointer presses, releases and drags into bursts of the fruit found by a ray under the
 * pointer. Start marks the fruits with DemoFruit, which is the component the ray test later looks
 * for. Update keeps a smoothed pointer speed and the fruit being crossed between frames, and
 * EndDrag clears both together with the drag flag.
 */
#include "tools/Demos/DemoManager.h"

#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "targets/behaviours/burst/ExplodingFruit.h"
#include "tools/Demos/DemoFruit.h"

void DemoManager::Start() {
    std::vector<ExplodingFruit*> fruits;
    for (int i = 0; i < km::SceneManager::GetSceneCount(); ++i)
        if (km::Scene* scene = km::SceneManager::GetSceneAt(i))
            for (km::GameObject* root : scene->GetRootObjects())
                root->GetComponentsInChildren(fruits);
    // The fruits are gathered first and given components afterwards, so the walk over the scene is
    // finished before objects change.
    for (ExplodingFruit* f : fruits) {
        km::GameObject* go = f->GetGameObject();
        DemoFruit* demo = go->AddComponent<DemoFruit>();
        if (!demo) continue;
        demoFruits.push_back(demo->GetHandleAs<DemoFruit>());
        go->SetLayer(kFruitLayer);
    }
}

DemoFruit* DemoManager::CheckForFruitUnderCursor() const {
    km::Camera* cam = km::Camera::Main();
    if (!cam) return nullptr;
    const glm::vec2 p = km::Input::MousePosition();
    const km::Ray ray = cam->ScreenPointToRay({p.x, p.y, 0.0f});
    km::PhysicsHit hit;
    if (!km::Physics::Raycast(ray.origin, ray.direction, hit, kRayLength)) return nullptr;
    km::Collider* c = hit.GetCollider();
    // Only the collider's own object is searched, so a collider on a child object doesn't count as
    // its parent's fruit.
    return c ? c->GetGameObject()->GetComponent<DemoFruit>() : nullptr;
}

void DemoManager::EndDrag() {
    isDragging = false;
    mouseVelocity = glm::vec2(0.0f);
    slicedFruit = nullptr;
}

void DemoManager::Update() {
    using km::Input;
    if (Input::GetMouseButtonDown(0)) {
        DemoFruit* fruit = CheckForFruitUnderCursor();
        mouseVelocity = glm::vec2(0.0f);
        if (fruit) {
            fruit->Explode(std::nullopt);
            return;
        }
        isDragging = true;
    } else if (Input::GetMouseButtonUp(0)) {
        if (DemoFruit* fruit = CheckForFruitUnderCursor())
            fruit->Explode(glm::vec3(0.5f * mouseVelocity.x, 0.5f * mouseVelocity.y, 0.0f));
        EndDrag();
    } else if (isDragging) {
        const float dt = static_cast<float>(km::Time::DeltaTime());
        const glm::vec2 axes(Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y"));
        // A frame of zero length counts as no movement, which avoids a division by zero.
        const glm::vec2 v = dt > 0.0f ? axes / dt : glm::vec2(0.0f);
        // With an old speed of 4 and an axis value of 0.2 over 0.02 s (10), the result is 7, and a
        // burst now would get 3.5.
        mouseVelocity = 0.5f * mouseVelocity + 0.5f * v;
        DemoFruit* fruit = CheckForFruitUnderCursor();
        DemoFruit* sliced = slicedFruit.Get();
        if (sliced && sliced != fruit) {
            // The burst must come before EndDrag, which zeroes the speed it uses. With the drag
            // over, crossing further fruits does nothing until the next press.
            sliced->Explode(glm::vec3(0.5f * mouseVelocity, 0.0f));
            EndDrag();
        } else if (!sliced && fruit) {
            slicedFruit = fruit->GetHandleAs<DemoFruit>();
        }
    }
}

KM_COMPONENT(DemoManager, "DemoManager");
