// The shot: the two aim rays, the fire routine that sweeps the path over three frames, and one
// segment of the sweep.
#include <algorithm>
#include <cmath>
#include <optional>

#include "data/player/Player.h"
#include "data/tables/CommonDefines.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "shooting/arm/ArmController.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/record/ShootData.h"
#include "shooting/shooter/Shooter.h"
#include "shooting/tuning/GamePredata.h"
#include "shooting/tuning/MagicNum.h"
#include "shooting/wind/WindManager.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetObject.h"

namespace {

// Aim ray lengths.
constexpr float kShotgunRayLength = 400.0f;
constexpr float kRayLength = 500.0f;
// Sweep segments.
constexpr int kShotgunSegments = 30;
constexpr int kSegments = 50;
// Applies to shots from Fire_Machinegun, except that a Riflt is swept in kSegments there too.
constexpr int kMachinegunSegments = 10;
// How far the last segment of a shot other than a shotgun's reaches past the aim end.
constexpr float kLastSegmentReach = 1.01f;
// Where the control point of the projectile's curve sits between the ends.
constexpr float kControlFraction = 0.618f;
// The tag (lower case, unlike score colliders' "Target") that lifts a machine-gun shot's curve.
constexpr const char* kLowerTargetTag = "target";

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Without a collider the tag is empty and the layer 0. Both fields are overwritten, so the last
// hit taken wins.
void TakeTagAndLayer(const km::PhysicsHit& hit, Shooter::ShootResult_Raycast& r) {
    const km::Collider* c = hit.GetCollider();
    const km::GameObject* obj = c ? c->GetGameObject() : nullptr;
    r.tag = obj ? obj->GetTag() : std::string();
    r.layer = obj ? obj->GetLayer() : 0;
}

// Ends the shot: the record becomes the match's current shot, the round's colliders are told to
// switch off (which leaves them on; a machine-gun shot leaves them alone), and postFire runs
// unless it ran part-way.
void Store(Shooter& s, const std::shared_ptr<ShootData>& record, bool postFired, bool machineGun,
           const std::function<void(std::shared_ptr<ShootData>)>& postFire) {
    // A callback that ran part-way through the sweep ran before this line, so it cannot count on
    // the record being the current shot yet.
    if (const std::shared_ptr<PlayerInfo> player = s.mCurPlayer()) player->curShoot(record);
    if (!machineGun) s.targetMgr()->roundCollision(record->round, false);
    if (!postFired && postFire) postFire(record);
}

// How a machine-gun shot is aimed: at a given ray result (routine A), or by the aim rays with
// wind (routine B, the gun with the machine-gun id).
struct MachinegunAim {
    bool interactive = false;
    std::optional<Shooter::ShootResult_Raycast> given;
};

// The control point of a machine-gun shot: halfway, or over a "target" collider in a round
// without penetrable targets the 0.618 point raised by at least bezierMinY.
glm::vec3 MachinegunControl(const Shooter& s, const glm::vec3& start, const glm::vec3& end,
                            const Shooter::ShootResult_Raycast& aim, bool interactive) {
    if (interactive || aim.tag != kLowerTargetTag) return (start + end) * 0.5f;
    glm::vec3 control = start + (end - start) * kControlFraction;
    // The raise grows with the z of the wind-bent end and has bezierMinY as its floor. With MinZ
    // 10, MaxZ 100, MaxY 5 and MinY 0.5, z = 50 gives 40 / 100 * 5 = 2, while z = 12 gives 0.1 and
    // is lifted to 0.5.
    control.y += std::max(s.bezierMinY, (aim.result_wind.z - s.bezierMinZ) / s.bezierMaxZ * s.bezierMaxY);
    return control;
}

// Aims, builds the record, then sweeps the straight line from start to end in segments until a
// target stops the shot. Without machine it is an ordinary shot. Arguments are taken by value
// because the routine outlives the call that starts it. Unless the shooter goes away, postFire
// runs once, part-way or in Store.
km::Routine FireRoutine(km::Handle<Shooter> self, glm::vec3 fireStartPos, WeaponType weaponType,
                        std::function<void(std::shared_ptr<ShootData>)> postFire,
                        std::optional<MachinegunAim> machine) {
    Shooter* s = self.Get();
    if (!s) co_return;
    const std::shared_ptr<PlayerInfo> player = s->mCurPlayer();
    const int round = player ? player->curRound : 0;
    TargetManager* mgr = s->targetMgr();
    const bool machineGun = machine.has_value();

    // Release frame: the aim rays pass through the round's penetrable targets.
    s->bulletFlying = true;
    Shooter::ShootResult_Raycast aim;
    if (machine && machine->given) {
        aim = *machine->given;
    } else {
        const bool interactive = machine ? machine->interactive : mgr->isInteractive(round);
        // The penetrable targets are switched off just for the two rays and back on with no wait
        // between, so the sweep below can still hit them.
        if (interactive) mgr->roundInteractiveCollision(round, false);
        const km::Camera* eye = s->eyeCamera.Get();
        // The rays run along the line from the eye to the fire position. Without an eye camera the
        // direction is zero, both rays end at the start, the flight time is not positive and the
        // shot is stored without hits.
        aim = s->roughlyGetTarget(fireStartPos, fireStartPos - (eye ? eye->Position() : fireStartPos));
        if (interactive) mgr->roundInteractiveCollision(round, true);
        if (!machine)
            aim.result_nowind = aim.result_wind;  // the shot follows the wind-bent ray
        else if (aim.result_nowind.z > aim.result_wind.z)
            aim.result_nowind = aim.result_wind;  // never farther than the wind-bent end
    }
    const glm::vec3 end = aim.result_nowind;

    glm::vec3 control;
    if (machine) {
        control = MachinegunControl(*s, fireStartPos, end, aim, machine->interactive);
    } else {
        control = fireStartPos + (end - fireStartPos) * kControlFraction;
        control.y += glm::distance(fireStartPos, aim.result_wind) /
                     static_cast<float>(MagicNum::GRAVITY_RADIAN_COEFFICIENT);
    }
    const ArmController* arm = s->armCtrl.Get();
    // Set before ArrowSpeed is read, here and later in lookAtTarget. Without a player the speed is
    // 0, which the flight time check below catches.
    if (player) player->ArrowSpeedFactor = arm ? arm->bulletSpeed : 1000.0f;
    const float speed = player ? player->ArrowSpeed() : 0.0f;
    const float flight = glm::distance(fireStartPos, end) / speed;
    const EnvMaterials mat = Qel::Data::CommonDefines::getMaterial(aim.tag);
    const HitObjectType kind = Qel::Data::CommonDefines::getHitType(km::Layers::LayerToName(aim.layer));
    auto record = std::make_shared<ShootData>(ShootData::GetData(
        fireStartPos, end, machine ? end : aim.result_wind, control, flight, mat, kind, round));
    const corvane::WeaponDefine* row = player ? player->weapon() : nullptr;
    record->weaponId = row ? row->id : 0;
    record->weaponType = weaponType;
    record->multiRounds = player && player->maxRoundIndex > 0;
    if (machine && arm) {
        record->hitDamage = record->baseDamage = arm->currHitDamage;
        record->hitCrit = arm->currCritRate;
        record->hitAccuracy = arm->accuracyRate;
    }

    // A flight time that is not a positive number would put not-a-number points into the
    // queries: the shot is stored without hits.
    if (!(flight > 0.0f) || !std::isfinite(flight) || !Finite(end)) {
        km::Log::Errorf(
            "Shooter.Fire: flight time {} over {} units at speed {} is not a positive number; the "
            "shot is stored without hits",
            flight, glm::distance(fireStartPos, end), speed);
        record->hitTime = 0.0f;
        record->totalTime = 0.0f;
        Store(*s, record, false, machineGun, postFire);
        co_return;
    }

    const bool shotgun = weaponType == WeaponType::Shotgun;
    const int segments = machine ? (weaponType == WeaponType::Riflt ? kSegments : kMachinegunSegments)
                                 : (shotgun ? kShotgunSegments : kSegments);
    const float dt = flight / static_cast<float>(segments);
    // Places the two waits: 50 segments give a step of 17 and runs of 18, 17 and 15; 30 give 11
    // and runs of 12, 11 and 7; 10 give 4 and runs of 5, 4 and 1.
    const int yieldStep = segments / 3 + 1;
    glm::vec3 prev = fireStartPos;
    float current = 0.0f;
    float previous = 0.0f;
    bool postFired = false;
    for (int i = 0; i < segments; ++i) {
        current += dt;
        // The cap matters because adding dt up repeatedly can end slightly above flight, which
        // would carry the point past the end.
        glm::vec3 segEnd = fireStartPos + (end - fireStartPos) * std::min(current / flight, 1.0f);
        // Stretches the last segment along its own direction, so that a surface lying right at the
        // aim end is crossed and not just touched.
        if (i == segments - 1 && (machineGun || !shotgun))
            segEnd += km::math::LookRotation(segEnd - prev) * glm::vec3(0.0f, 0.0f, kLastSegmentReach);
        // True comes just after the stopping hit was appended, so back() is that hit as long as
        // anaylise keeps the list's order.
        if (s->CheckValidCollision(*record, segEnd, prev, previous, dt)) {
            record->hitTime = record->listResults->back().hitTime;
            break;
        }
        prev = segEnd;
        previous = current;
        // The callback gets a record that later segments may still add hits to. A shot stopped by
        // this segment or an earlier one has left the loop already, and Store makes the call.
        if (i == yieldStep) {
            postFired = true;
            if (postFire) postFire(record);
            co_await km::NextFrame{};
        } else if (i == 2 * yieldStep) {
            co_await km::NextFrame{};
        }
        s = self.Get();
        if (!s) co_return;  // the shooter went away mid-sweep: the shot is dropped
    }
    Store(*s, record, postFired, machineGun, postFire);
}

}  // namespace

km::RoutineHandle Shooter::Fire(glm::vec3 fireStartPos, WeaponType weaponType,
                                std::function<void(std::shared_ptr<ShootData>)> postFire) {
    return km::Routines::Start(
        GetGameObject(),
        FireRoutine(GetHandleAs<Shooter>(), fireStartPos, weaponType, std::move(postFire), std::nullopt),
        "Fire");
}

// The given ray replaces the aim rays: its result_nowind is the end as it stands, and
// isInteractive affects just the curve.
km::RoutineHandle Shooter::Fire_Machinegun(bool isInteractive, ShootResult_Raycast sr, glm::vec3 fireStartPos,
                                           WeaponType weaponType,
                                           std::function<void(std::shared_ptr<ShootData>)> postFire) {
    return km::Routines::Start(GetGameObject(),
                               FireRoutine(GetHandleAs<Shooter>(), fireStartPos, weaponType,
                                           std::move(postFire), MachinegunAim{isInteractive, std::move(sr)}),
                               "Fire_Machinegun");
}

// Casts the aim rays itself; isInteractive also decides whether penetrable targets are switched
// off for them.
km::RoutineHandle Shooter::Fire_Machinegun(bool isInteractive, glm::vec3 fireStartPos, WeaponType weaponType,
                                           std::function<void(std::shared_ptr<ShootData>)> postFire) {
    return km::Routines::Start(GetGameObject(),
                               FireRoutine(GetHandleAs<Shooter>(), fireStartPos, weaponType,
                                           std::move(postFire), MachinegunAim{isInteractive, std::nullopt}),
                               "Fire_Machinegun");
}

// Casts a straight ray and a wind-bent one and reports both ends. dir need not be of unit length,
// but its length sets how far the wind bends it: a dir of (0, 0, 2) with a wind of 0.1 along x
// leans by 0.05, about 25 units at 500.
Shooter::ShootResult_Raycast Shooter::roughlyGetTarget(const glm::vec3& fireStartPos, const glm::vec3& dir) {
    ShootResult_Raycast r;
    const float length = CurWeaponType() == WeaponType::Shotgun ? kShotgunRayLength : kRayLength;
    const float dirLength = glm::length(dir);
    if (!(dirLength > 0.0f) || !std::isfinite(dirLength) || !Finite(fireStartPos)) {
        // No direction to cast along: both rays end where they start, having hit nothing.
        r.result_nowind = r.result_wind = fireStartPos;
        return r;
    }
    const glm::vec3 straight = dir / dirLength;
    const glm::vec3 farEnd = fireStartPos + straight * length;
    // This physics setting is global, so a return added before it is restored would change later
    // queries elsewhere.
    const bool triggers = km::Physics::QueriesHitTriggers();
    km::Physics::SetQueriesHitTriggers(false);

    km::PhysicsHit hit;
    if (km::Physics::Raycast(fireStartPos, straight, hit, length)) {
        r.result_nowind = hit.point;
        TakeTagAndLayer(hit, r);
        r.hited = true;
    } else {
        r.result_nowind = farEnd;
    }
    const glm::vec3 wind = WindManager::Instance().WindWithRotation(GetTransform().GetParent());
    glm::vec3 bent = dir;
    if (glm::length(wind) > 0.0f) bent = dir + wind;
    const float bentLength = glm::length(bent);
    km::PhysicsHit windHit;
    if (bentLength > 0.0f && std::isfinite(bentLength) &&
        km::Physics::Raycast(fireStartPos, bent / bentLength, windHit, length)) {
        r.result_wind = windHit.point;
        // Replaces the straight ray's tag and layer; if the wind ray misses, those of the straight
        // ray remain. hited is left as the straight ray set it.
        TakeTagAndLayer(windHit, r);
    } else {
        r.result_wind = farEnd;
        r.hited = false;
    }
    km::Physics::SetQueriesHitTriggers(triggers);
    return r;
}

// Collects the targets one segment crosses, nearest first, and returns true when one of them stops
// the shot. time is the flight time at prev_pos.
bool Shooter::CheckValidCollision(ShootData& sdata, const glm::vec3& curr_pos, const glm::vec3& prev_pos,
                                  float time, float delta_time) {
    const glm::vec3 seg = curr_pos - prev_pos;
    const float d = glm::length(seg);
    preAlloc.fill({});
    if (!(d > 0.0f) || !std::isfinite(d)) return false;
    const glm::vec3 dir = seg / d;
    int count = 0;
    if (sdata.weaponType == WeaponType::Shotgun) {
        // The spread widens with distance from the fire position: if range times ratio is 0.05,
        // the radius is 2 at 40 units and 20 at 400.
        const float radius = GamePredata::Instance().ShotgunRange *
                             corvane::Player::instance().shotgunRangeRatio() *
                             glm::distance(sdata.firePos, curr_pos);
        // The capsule already spans the segment and is then cast d further, so neighbouring
        // segments can report the same target; the id check below drops the repeats.
        count = km::Physics::CapsuleCastAll(prev_pos, curr_pos, radius, dir, d, preAlloc);
    } else {
        count = km::Physics::RaycastAll(prev_pos, dir, d, preAlloc);
    }
    if (count <= 0) return false;

    // Nearest first by squared distance from the segment's start; equal distances keep the
    // query's order (an insertion sort: stable, and no allocation).
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (!preAlloc[static_cast<size_t>(i)].collider.Get()) continue;
        hitOrder_[static_cast<size_t>(n++)] = i;
    }
    const auto key = [&](int i) {
        const glm::vec3 v = preAlloc[static_cast<size_t>(i)].point - prev_pos;
        return glm::dot(v, v);
    };
    // Squared distances 9, 4, 4 for hits 0, 1, 2 give the order 1, 2, 0. The order matters because
    // a stopping target hides what lies behind it.
    for (int i = 1; i < n; ++i) {
        const int moving = hitOrder_[static_cast<size_t>(i)];
        const float k = key(moving);
        int j = i - 1;
        for (; j >= 0 && key(hitOrder_[static_cast<size_t>(j)]) > k; --j)
            hitOrder_[static_cast<size_t>(j) + 1] = hitOrder_[static_cast<size_t>(j)];
        hitOrder_[static_cast<size_t>(j) + 1] = moving;
    }

    TargetManager* mgr = targetMgr();
    const int round = CurRound();
    if (!sdata.listResults) sdata.listResults.emplace();
    bool stopped = false;
    for (int k = 0; k < n && !stopped; ++k) {
        const km::PhysicsHit& hit = preAlloc[static_cast<size_t>(hitOrder_[static_cast<size_t>(k)])];
        km::Collider* col = hit.GetCollider();
        TargetObject* target = mgr->foundTarget(round, col);
        mHitMonster = target != nullptr;
        if (!target) continue;
        sdata.collider = col->GetHandleAs<km::Collider>();
        const corvane::TargetController* ctrl = target->targetCtrl.Get();
        const int id = target->ID();
        if (!ctrl) continue;
        bool listed = false;
        // The list spans the whole shot, so a target counts once, with the score of the first
        // collider reached, even if later segments meet it again.
        for (const ShootResult& r : *sdata.listResults)
            listed = listed || r.id == id;
        if (listed) continue;
        // Places the hit in time by its share of the segment: with time 0.2, delta_time 0.02 and a
        // hit a quarter of the way along, 0.205.
        const float at = time + glm::distance(hit.point, prev_pos) / d * delta_time;
        sdata.listResults->push_back(
            ShootResult::GetData(id, dir, hit.point, at, -1, ctrl->GetScore(col), col));
        sdata.shortDis = target->distanceLimist();
        if (target->IsStopArrowMoving()) {
            sdata.containUnPenetrative = true;
            stopped = true;
        } else {
            sdata.containPenetrative = true;
        }
    }
    // Runs after each segment whose query hit something, target or not, so it has to cope with
    // repeated calls on a growing list.
    sdata.anaylise(*mgr);
    return stopped;
}

// Starts the release animation, which launches the arrow later. A Riflt pauses the round at once;
// for other weapons lookAtTarget does so, and only if the view switches.
void Shooter::PostFire(std::shared_ptr<ShootData> data) {
    if (!data) return;
    BowShootAnim(data);
    if (data->weaponType == WeaponType::Riflt) targetMgr()->PauseRoundAnim(CurRound());
}
