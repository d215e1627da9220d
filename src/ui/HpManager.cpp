/*
 * Records that the bar has died, then hides the object carrying it.
 */
#include "ui/HpManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

void HpManager::OnDie() {
    isDead = true;
    GetGameObject()->SetActive(false);
}

KM_COMPONENT(HpManager, "HpManager");
