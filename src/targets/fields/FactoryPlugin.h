#pragma once
// FactoryPlugin: the factory's plugin, which holds the routes its zombies walk. When it starts
// (in place of the base's creation step, so it takes no sun and no skybox) it reads one route
// per child of EnemyRoutesRoot, in child order, each the children of that child, in order; it
// logs "EnemyRoutesRoot exists" then. Without a route root the routes stay empty. Wind does
// nothing; the light is the base's.

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "targets/fields/BaseField.h"

class FactoryPlugin : public BaseField {
public:
    km::Handle<km::GameObject> EnemyRoutesRoot;

    // The routes, each a list of waypoint objects; set only by the plugin.
    const std::vector<std::vector<km::Handle<km::GameObject>>>& EnemyRoutes() const { return routes_; }

    void OnCreate() override;
    void windTakeEffect(const glm::vec3&) override {}

private:
    std::vector<std::vector<km::Handle<km::GameObject>>> routes_;
};
