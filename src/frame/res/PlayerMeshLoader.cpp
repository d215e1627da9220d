/*
 * Registers the component type in the registry under its class name.
 */
#include "frame/res/PlayerMeshLoader.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(PlayerMeshLoader, "PlayerMeshLoader");
