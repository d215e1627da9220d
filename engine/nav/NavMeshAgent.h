#pragma once
// NavMeshAgent: a walker's navigation-mesh agent, headless and state only. It holds what the
// game sets and reads of an agent: where it is sent, how fast it may go, whether it is stopped
// and whether it would turn its object along the path. There is no navigation mesh: no path is
// ever being worked out (pathPending is always false), the agent never moves (velocity is always
// zero) and it never touches its object's transform.
//
// SetDestination only records the point and answers true. In documents: "speed", "isStopped",
// "updateRotation" and "destination". Main thread only.

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace km {

class NavMeshAgent : public Component {
public:
    // The point the agent was last sent to.
    glm::vec3 destination{0.0f};
    // Highest speed in units a second.
    float speed = 3.5f;
    bool isStopped = false;
    // The agent would turn its object along its path.
    bool updateRotation = true;

    // Records `target` as the destination; true.
    bool SetDestination(const glm::vec3& target) {
        destination = target;
        return true;
    }
    bool pathPending() const { return false; }
    glm::vec3 velocity() const { return glm::vec3(0.0f); }
};

}  // namespace km
