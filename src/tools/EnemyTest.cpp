/*
 * Registers EnemyTest as a component, with no fields or operations listed.
 */
#include "tools/EnemyTest.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(EnemyTest, "EnemyTest");
