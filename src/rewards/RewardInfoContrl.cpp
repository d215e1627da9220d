#include "rewards/RewardInfoContrl.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(RewardInfoContrl, "RewardInfoContrl");
