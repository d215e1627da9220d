#pragma once
// ShotInjector: a test seam that fires a whole shot as a release would, without a touch. Given
// the hits as (target row id, collider name) pairs of the current round, none for a miss, it
// builds the shot record (fire point: the shooter's eye, or (0, 5, 0) without one; end point: the
// last hit's collider, or 300 ahead for a miss; a 0.3 s flight, each hit at its share of the
// distance; material and kind of the end collider), and only when the shooter accepts a shot
// (Idle with all three load bits, not stopped, no projectile in flight, no refill, drag input
// on): switches the round's colliders on, makes the record the match's current shot, sets
// bulletFlying, looses as a release does (a shotgun keeps its status; drag input off until the
// round step) and hands the record to Shooter::PostFire: the firing animation launches the
// projectile on the weapon, which applies the hits during its flight, and the follow camera (or,
// for a shotgun, the projectile) ends the shot.
//
// Without a shooter, Build makes the same record for a given round from (0, 5, 0) looking along
// +z, and Inject also applies its hits at their times (game time, on the main-thread queue), in
// list order, with MultiOnCollider(record, hit, index) on the round's target of the hit's id when
// the round still holds it; nothing else of a shot happens. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Shooter;
class ShootData;

class ShotInjector {
public:
    struct Hit {
        int32_t targetId = 0;
        std::string collider;
    };

    // The shooter takes a shot now (idle, or a shotgun aiming after its refill).
    static bool Accepts(const Shooter& shooter);
    // The shot's record, or none when the shooter refuses the shot, has no player, or a hit names
    // a target or collider the round does not have (one error line).
    static std::shared_ptr<ShootData> Fire(Shooter& shooter, const std::vector<Hit>& hits);

    // The record of a shot in `round` without a shooter, not applied; none (one error line) when a
    // hit names a target or collider the round does not have.
    static std::shared_ptr<ShootData> Build(int32_t round, const std::vector<Hit>& hits);
    // Build, then its hits applied at their times as the projectile applies them.
    static std::shared_ptr<ShootData> Inject(int32_t round, const std::vector<Hit>& hits);
};
