/*
 * Gives each asset its name and a fresh instance id.
 */
#include "engine/res/Asset.h"

#include "engine/core/InstanceId.h"

namespace km {

Asset::Asset(std::string name) : name_(std::move(name)), instanceId_(NextInstanceId()) {}

}  // namespace km
