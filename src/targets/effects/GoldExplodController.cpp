/*
 * Splits the plane's move over two lifecycle steps that share mPos, so a move made between Awake
 * and Start is overwritten by the position Awake saw.
 */
#include "targets/effects/GoldExplodController.h"

#include "engine/content/ComponentRegistry.h"

void GoldExplodController::Awake() {
    if (km::GameObject* g = goldCollison.Get()) mPos = g->GetTransform().GetPosition();
}

void GoldExplodController::Start() {
    mPos.y = 0.0f;
    if (km::GameObject* g = goldCollison.Get()) g->GetTransform().SetPosition(mPos);
}

KM_COMPONENT(GoldExplodController, "GoldExplodController",
             km::Field("goldCollison", &GoldExplodController::goldCollison));
