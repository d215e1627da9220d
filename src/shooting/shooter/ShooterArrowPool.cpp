// The arrow pool of the weapon in hand. So far the pool only records what it was prepared for.
#include "shooting/projectile/ArrowManager.h"
#include "shooting/shooter/Shooter.h"

void Shooter::LoadArrow(int totalArrows, int arrowID) {
    ArrowManager& pool = ArrowManager::Instance();
    pool.totalArrows = totalArrows;
    pool.arrowID = arrowID;
}
