#include "engine/nav/NavMeshAgent.h"

#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace km {

void NavMeshAgent::Update() {
    velocity_ = glm::vec3(0.0f);
    if (!hasDestination_ || isStopped || speed <= 0.0f) return;
    Transform& t = GetTransform();
    const glm::vec3 pos = t.GetPosition();
    const glm::vec3 to = destination - pos;
    const float dist = glm::length(to);
    const float step = speed * static_cast<float>(Time::DeltaTime());
    if (dist <= step) {
        t.SetPosition(destination);
        hasDestination_ = false;
        return;
    }
    if (step <= 0.0f) return;
    const glm::vec3 dir = to / dist;
    t.SetPosition(pos + dir * step);
    velocity_ = dir * speed;
}

}  // namespace km
