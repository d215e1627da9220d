/*
 * Registers the component's five document fields. TargetObject::InitInfo overwrites targetDataID
 * at spawn, but the id lists only when the level names the row.
 */
#include "targets/model/TargetData.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(TargetData, "TargetData", km::Field("shape", &TargetData::shape),
             km::Field("targetDataID", &TargetData::targetDataID),
             km::Field("openRigiBody", &TargetData::openRigiBody),
             km::Field("moveRigiBody", &TargetData::moveRigiBody),
             km::Field("TargetScoreAreaGroupID", &TargetData::TargetScoreAreaGroupID));
