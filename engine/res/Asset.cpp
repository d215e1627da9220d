#include "engine/res/Asset.h"

#include "engine/scene/SceneWorld.h"

namespace km {

Asset::Asset(std::string name) : name_(std::move(name)), instanceId_(SceneWorld::NextInstanceId()) {}

}  // namespace km
