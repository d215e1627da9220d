#pragma once
// NavMeshAgent: a walker's navigation agent, headless. It stands in for navigation meshes: there
// is no mesh and no obstacle, so the agent walks its object in a straight line toward the point
// it was sent to.
//
//   - SetDestination records the point, arms the walk and answers true. A destination read from a
//     document is recorded only: an agent moves once it has been sent somewhere.
//   - Every frame, while armed, enabled and not stopped, the object's world position moves toward
//     the destination by at most speed x frame time (game time); it lands on the point exactly and
//     the walk disarms there. A speed of 0 or less does not move it.
//   - velocity is (direction x speed) in a frame where the agent moved and has not yet arrived,
//     else zero. A path is never being worked out: pathPending is always false.
//   - The agent never turns its object (updateRotation is recorded for the owner's use).
//
// In documents: "speed", "isStopped", "updateRotation" and "destination". Main thread only.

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
    // The owner wants the agent to turn its object along its path (this agent never turns it).
    bool updateRotation = true;

    // Records `target` as the destination and starts walking to it; true.
    bool SetDestination(const glm::vec3& target) {
        destination = target;
        hasDestination_ = true;
        return true;
    }
    bool pathPending() const { return false; }
    // True from SetDestination until the object stands on the destination.
    bool hasPath() const { return hasDestination_; }
    glm::vec3 velocity() const { return velocity_; }

    void Update() override;

private:
    bool hasDestination_ = false;
    glm::vec3 velocity_{0.0f};
};

}  // namespace km
