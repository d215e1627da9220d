#pragma once
// NavMeshAgent: a walker's navigation agent, headless. It walks its object toward the point it
// was sent to, over the authored navigation areas (NavArea.h) and the off-mesh links between them
// (OffMeshLink.h); there are no obstacles.
//
//   - SetDestination records the point, plans the way there and answers true. A destination read
//     from a document is recorded only: an agent moves once it has been sent somewhere.
//   - The way: when the agent's position and the destination lie on different areas, the fewest
//     links that join the two areas (ties: the links enabled first); the agent walks to the near
//     end of the first link, crosses it, walks to the near end of the next one, and so on, then
//     to the destination. Without navigation areas, when either point lies on no area, when both
//     lie on the same one or when no links join their areas, it walks in a straight line.
//   - The object stands `baseOffset` above the way's points: the agent walks its object's world
//     position toward point + (0, baseOffset, 0).
//   - Every frame, while armed, enabled, not stopped and not on a link, the object moves toward
//     the next point by at most speed x frame time (game time), in a straight line in 3D, and
//     lands on it exactly. On the last leg it stops stoppingDistance short of the destination, on
//     the line to it (at 0, on the destination itself), and the walk disarms there. A speed of 0 or less does
//     not move it.
//   - Reaching a link's near end puts the agent on the link: isOnOffMeshLink() holds and
//     currentOffMeshLinkData() names the link with the points it crosses from and to. With
//     autoTraverseOffMeshLink the agent crosses it at its speed and completes it at the far end;
//     with it off the agent does not move its object while on the link (the owner moves it) until
//     CompleteOffMeshLink, which puts the object at the far end (+ baseOffset) and walks on.
//     A destination set while on a link is planned from the link's far end once it is completed.
//   - remainingDistance(): the length of the rest of the way from the object's position (less
//     baseOffset) through the points still ahead, a link counted by the distance between its
//     ends; on a link, from its far end. 0 when not armed.
//   - velocity is (direction x speed) in a frame where the agent walked and has not yet arrived,
//     else zero. A path is never being worked out: pathPending is always false.
//   - The agent never turns its object (updateRotation is recorded for the owner's use).
//
// In documents: "speed", "isStopped", "updateRotation", "destination", "stoppingDistance",
// "baseOffset" and "autoTraverseOffMeshLink". Main thread only.

#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/OffMeshLink.h"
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
    float stoppingDistance = 0.0f;
    float baseOffset = 0.0f;
    bool autoTraverseOffMeshLink = true;

    // Records `target` as the destination and plans the way to it; true.
    bool SetDestination(const glm::vec3& target);
    bool pathPending() const { return false; }
    // True from SetDestination until the walk disarms at the destination.
    bool hasPath() const { return hasDestination_; }
    glm::vec3 velocity() const { return velocity_; }
    float remainingDistance() const;
    bool isOnOffMeshLink() const { return onLink_; }
    // The link the agent stands on; `valid` false when it stands on none.
    OffMeshLinkData currentOffMeshLinkData() const;
    // Ends the crossing of the link the agent stands on (nothing when on none).
    void CompleteOffMeshLink();

    void Update() override;

private:
    struct Corner {
        glm::vec3 point{0.0f};
        Handle<OffMeshLink> link;  // set: `point` is a link's near end, crossed to `linkEnd`
        glm::vec3 linkEnd{0.0f};
    };
    void Plan(const glm::vec3& from);
    glm::vec3 Up() const { return {0.0f, baseOffset, 0.0f}; }

    bool hasDestination_ = false;
    bool onLink_ = false;
    bool replanAfterLink_ = false;
    std::vector<Corner> corners_;
    glm::vec3 velocity_{0.0f};
};

}  // namespace km
