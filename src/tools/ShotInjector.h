#pragma once
// ShotInjector: a test seam that applies a shot record to the loaded targets as the projectile
// would, without a shooter's sweep or a projectile.
//
// Input: the round and the hits in flight order, each (target row ID, name of the collider's
// object); none for a miss. A hit names the first target of the round (the current
// TargetManager) with that row ID and that target's collider of that name; a hit whose target or
// collider is not there is left out with one warning line.
//
// The record: from the shooter's eye (the first Shooter's eye camera; (0, 5, 0) without one) to
// the last hit's collider centre, or 300 ahead for a miss; flight time 0.3 s; the material and
// kind of the end collider; the round. Each hit gets the unit direction from the fire point, its
// collider's centre, the time 0.3 s x (its distance / the end's distance), zone index -1 and the
// collider's score. containPenetrative, containUnPenetrative, collider and shortDis are set hit by
// hit as the shooter's sweep sets them; the list is kept as given.
//
// Each hit is applied at its time (game time, on the main-thread queue), in list order:
// MultiOnCollider(record, hit, index) on the round's target with the hit's id, when the round
// still holds it. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ShootData;

class ShotInjector {
public:
    using Hit = std::pair<int32_t, std::string>;

    static constexpr float kFlightTime = 0.3f;

    // The record of the hits, not applied.
    static std::shared_ptr<ShootData> Build(int32_t round, const std::vector<Hit>& hits);
    // Build, then each hit applied at its time; the record is returned.
    static std::shared_ptr<ShootData> Inject(int32_t round, const std::vector<Hit>& hits);
};
