#include "ui/HpManager.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(HpManager, "HpManager");
