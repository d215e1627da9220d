/*
 * Passes the registered ReceivedGolds operation on to the callback, if one is set.
 */
#include "rewards/OpenGoldBoxCtrl.h"

#include "engine/content/ComponentRegistry.h"

void OpenGoldBoxCtrl::ReceivedGolds() {
    if (OnReceivedGolds) OnReceivedGolds();
}

KM_COMPONENT(OpenGoldBoxCtrl, "OpenGoldBoxCtrl", km::Op("ReceivedGolds", &OpenGoldBoxCtrl::ReceivedGolds));
