// The arrow pool of the weapon in hand. So far the shooter only takes the pool; handing its
// arrows to the weapon comes with the shooter's match set-up.
#include "shooting/projectile/ArrowManager.h"
#include "shooting/shooter/Shooter.h"

void Shooter::LoadArrow(int totalArrows, int arrowID) {
    ArrowManager::getInstance(arrowID, totalArrows);
}
