#include "rewards/SlotMachineView.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(SlotMachineView, "SlotMachineView");
