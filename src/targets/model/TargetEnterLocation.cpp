/*
 * Registers the component with its one document field, the view.
 */
#include "targets/model/TargetEnterLocation.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(TargetEnterLocation, "TargetEnterLocation", km::Field("view", &TargetEnterLocation::view));
