/*
 * Registers the component under its name; it adds no behaviour.
 */
#include "weapons/WeaponUnlockInfo3D.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(WeaponUnlockInfo3D, "WeaponUnlockInfo3D");
