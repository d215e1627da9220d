#include "targets/lifebars/RoleHaemalStrandCtrl.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(RoleHaemalStrandCtrl, "RoleHaemalStrandCtrl");
