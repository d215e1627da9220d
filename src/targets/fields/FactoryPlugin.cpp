/*
 * Copies the route layout of the scene into routes_: each child of the root becomes one route,
 * holding handles to that child's own children in order.
 */
#include "targets/fields/FactoryPlugin.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

KM_COMPONENT(FactoryPlugin, "FactoryPlugin", km::Field("EnemyRoutesRoot", &FactoryPlugin::EnemyRoutesRoot));

void FactoryPlugin::OnCreate() {
    km::GameObject* root = EnemyRoutesRoot.Get();
    if (!root) return;
    km::Log::Info("EnemyRoutesRoot exists");
    routes_.clear();
    const km::Transform& rt = root->GetTransform();
    for (int i = 0; i < rt.GetChildCount(); ++i) {
        // Added before its children are read, so a childless path still gets an empty route and
        // route indices match child indices.
        auto& route = routes_.emplace_back();
        const km::Transform* path = rt.GetChild(i);
        for (int j = 0; j < path->GetChildCount(); ++j)
            route.push_back(path->GetChild(j)->GetGameObject()->GetHandle());
    }
}
