#pragma once
// ArrowManager: the pool of projectiles of the weapon in hand. So far a stand-in: the pool
// singleton exists once asked for, records the size and arrow kind it was prepared for, and is
// dropped by clearInstance.

class ArrowManager {
public:
    // The pool, made on first use.
    static ArrowManager& Instance();
    // Whether a pool exists now.
    static bool HasInstance();
    // Drops the pool (nothing when there is none).
    static void clearInstance();

    // The pool's size and arrow kind (Shooter::LoadArrow).
    int totalArrows = 0;
    int arrowID = 0;
};
