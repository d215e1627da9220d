/*
 * Registers the component with its one document field, the body part.
 */
#include "targets/model/ColliderInfo.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(ColliderInfo, "ColliderInfo", km::Field("mCollider", &ColliderInfo::mCollider));
