#pragma once
// OffMeshLink: an authored jump between two navigation areas (NavArea.h), from the world position
// of `startTransform` to that of `endTransform`. The link joins the area holding its start to the
// area holding its end, both ways unless `biDirectional` is off. An agent that reaches a link's
// near end stands on it (NavMeshAgent::isOnOffMeshLink) until the crossing is completed.
//
// OffMeshLinkData describes the link an agent stands on, in the direction it crosses it: the
// link's name (its object's name) and the points it crosses from and to.
//
// An enabled link on an active object whose two ends are set counts. Main thread only; the list
// of links is reset with the scene (layer Scene). In documents: "startTransform",
// "endTransform", "biDirectional".

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace km {

class OffMeshLink : public Component {
public:
    Handle<GameObject> startTransform;
    Handle<GameObject> endTransform;
    bool biDirectional = true;

    void OnEnable() override;
    void OnDisable() override;

    // Both ends set and alive.
    bool Usable() const;
    glm::vec3 StartPoint() const;
    glm::vec3 EndPoint() const;
    const std::string& Name() const;

    // The links that count, in the order they were enabled.
    static std::vector<OffMeshLink*> All();
};

struct OffMeshLinkData {
    bool valid = false;
    std::string name;
    glm::vec3 startPos{0.0f};
    glm::vec3 endPos{0.0f};
};

}  // namespace km
