/*
 * Keeps a scene-wide list of enabled links that path planning can ask for. Enabling appends a
 * handle and disabling removes it; All() resolves the handles afresh on each call.
 */
#include "engine/nav/OffMeshLink.h"

#include <algorithm>

#include "engine/core/Resettable.h"
#include "engine/scene/Transform.h"

namespace km {
namespace {

std::vector<Handle<OffMeshLink>>& Links() {
    static Resettable<std::vector<Handle<OffMeshLink>>> links("km.nav.links", ResetLayer::Scene);
    return *links;
}

}  // namespace

void OffMeshLink::OnEnable() {
    Links().push_back(GetHandleAs<OffMeshLink>());
}

void OffMeshLink::OnDisable() {
    auto& links = Links();
    const Handle<OffMeshLink> self = GetHandleAs<OffMeshLink>();
    // std::remove keeps the order of the others, so enabling order still decides ties.
    links.erase(std::remove(links.begin(), links.end(), self), links.end());
}

bool OffMeshLink::Usable() const {
    return startTransform.Get() && endTransform.Get();
}

// A missing end reads as the origin, so check Usable() first to tell it from a real point there.
glm::vec3 OffMeshLink::StartPoint() const {
    GameObject* o = startTransform.Get();
    return o ? o->GetTransform().GetPosition() : glm::vec3(0.0f);
}

glm::vec3 OffMeshLink::EndPoint() const {
    GameObject* o = endTransform.Get();
    return o ? o->GetTransform().GetPosition() : glm::vec3(0.0f);
}

const std::string& OffMeshLink::Name() const {
    return GetGameObject()->GetName();
}

std::vector<OffMeshLink*> OffMeshLink::All() {
    std::vector<OffMeshLink*> out;
    for (const Handle<OffMeshLink>& h : Links())
        if (OffMeshLink* l = h.Get(); l && l->IsActiveAndEnabled() && l->Usable()) out.push_back(l);
    return out;
}

}  // namespace km
