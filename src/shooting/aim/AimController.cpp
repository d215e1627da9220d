/*
 * Turns finger drags into the rotation of an aim pivot (m_aimTrans) and the body that carries the
 * overflow (m_parentTrans). Init sets the angle limits, and BeginTouch and EndTouch bracket the
 * frames in which LateUpdate works. Each such frame picks a steering path by weapon, reports how
 * close the aim line is to a target, adds the drag to lastRotation and lets CheckRotRange limit
 * and apply it. lastRotation is the shared aim angle in degrees, x for pitch and y for yaw. Recoil
 * runs beside this as a velocity that only the direct paths add.
 */
#include "shooting/aim/AimController.h"

#include <cmath>

#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/events/Messenger.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "frame/input/InputHelper.h"
#include "services/ads/ContrastTest.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/tuning/GamePredata.h"
#include "shooting/tuning/MagicNum.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetObject.h"

using Qel::Util::InputHelper;

namespace {

constexpr km::EventId kBeginBreath{"BEGIN_BREATH_NOISE"};
constexpr km::EventId kStopBreath{"STOP_BREATH_NOISE"};
constexpr const char* kTargetTag = "Target";
// Screen movement to degrees on the direct paths.
constexpr float kDirectGain = 0.05f;
// A shotgun's body yaw range in target practice, over other weapons'.
constexpr float kShotgunYawSpread = 1.2f;
// The body ranges in actual combat.
constexpr glm::vec2 kCombatPitch{-20.0f, 20.0f};
constexpr glm::vec2 kCombatYaw{-40.0f, 40.0f};

// An angle read in [0, 360) (or any angle) brought below 180 by one turn.
float Half(float a) {
    // The limits are signed, so a reading of 350 has to become -10 before it is compared with
    // them.
    return a > 180.0f ? a - 360.0f : a;
}

// Into (-180, 180].
float Signed(float a) {
    // fmod leaves a value strictly between -360 and 360, so one turn either way is enough: 540
    // gives 180, and 190 gives -170.
    a = std::fmod(a, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

void SetLocalEuler(km::GameObject* obj, const glm::vec3& euler) {
    if (obj) obj->GetTransform().SetLocalRotation(km::math::Euler(euler));
}

// The ancestor itself counts as below, and a null t gives false.
bool IsBelow(const km::Transform* t, const km::Transform* ancestor) {
    for (; t; t = t->GetParent())
        if (t == ancestor) return true;
    return false;
}

}  // namespace

AimController::AimController() : shooterInitAngle(MagicNum::ShooterInitAngle) {}

void AimController::Awake() {
    // The subscriptions are held in members so that OnDestroy can cancel them.
    km::Messenger::MarkAsPermanent(kBeginBreath);
    km::Messenger::MarkAsPermanent(kStopBreath);
    beginBreath_ = km::Messenger::AddListener<>(kBeginBreath, [] {});
    stopBreath_ = km::Messenger::AddListener<>(kStopBreath, [] {});
}

void AimController::OnDestroy() {
    beginBreath_.Cancel();
    stopBreath_.Cancel();
}

void AimController::Start() {
    // Keeps LateUpdate idle until the first BeginTouch.
    m_state = State::END_TOUCH;
    axisRevVelocity = {0.5f, 0.0f, 1.0f};
    m_touchTimeMul = 0.15f;
    const GamePredata& tuning = GamePredata::Instance();
    xRotValue = tuning.HumanRotRatio.x;
    yRotValue = tuning.HumanRotRatio.y;
}

void AimController::Init(float min_x_rot, float max_x_rot, float min_y_rot, float max_y_rot,
                         std::shared_ptr<PlayerInfo> player) {
    curPlayer = std::move(player);
    const GamePredata& tuning = GamePredata::Instance();
    // Without a player the target practice ranges from the tuning data apply.
    if (curPlayer && curPlayer->gameType != GameType::TargetPractice) {
        m_ClampAngleX = kCombatPitch;
        m_ClampAngleY = kCombatYaw;
    } else {
        m_ClampAngleX = {tuning.HumanVerticalFreeArea.Min, tuning.HumanVerticalFreeArea.Max};
        m_ClampAngleY = {tuning.HumanHorizontalFreeArea.Min, tuning.HumanHorizontalFreeArea.Max};
        // Scales both ends, so a yaw range of -30 to 30 would become -36 to 36.
        if (curPlayer && curPlayer->weaponType() == WeaponType::Shotgun) m_ClampAngleY *= kShotgunYawSpread;
    }
    // These limit the pivot; the clamp ranges above limit the body, relative to shooterInitAngle.
    m_min_x_rot_value = min_x_rot;
    m_max_x_rot_value = max_x_rot;
    m_min_y_rot_value = min_y_rot;
    m_max_y_rot_value = max_y_rot;
    // With no level, no tables or no angles in the level's row, shooterInitAngle keeps the value
    // it already has, at first the constructor's default.
    if (!curPlayer || curPlayer->choosenFieldID <= 0) return;
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::LevelDefine* level = tables ? tables->GetLevelByID(curPlayer->choosenFieldID) : nullptr;
    if (!level || level->initAngleRot.empty()) return;
    shooterInitAngle = {level->initAngleRotAt(0), level->initAngleRotAt(1), level->initAngleRotAt(2)};
}

// Picks up the pivot's present angles so the drag continues from where the aim stands. They may
// read as 350 rather than -10, which CheckRotRange corrects.
void AimController::BeginTouch() {
    m_state = State::BEGIN_TOUCH;
    if (km::GameObject* pivot = m_aimTrans.Get())
        lastRotation = km::math::EulerAngles(pivot->GetTransform().GetLocalRotation());
}

// Drops the leftover speed and any running recoil, so the next touch starts from rest.
void AimController::EndTouch() {
    m_state = State::END_TOUCH;
    velocity = glm::vec3(0.0f);
    mIsRecoilUpdate = false;
    mRecoilVelocity = glm::vec3(0.0f);
}

// Centres the pivot and returns the body to its start angle. lastRotation isn't changed here;
// BeginTouch reads it anew from the pivot.
void AimController::OnReset() {
    velocity = glm::vec3(0.0f);
    SetLocalEuler(m_aimTrans.Get(), glm::vec3(0.0f));
    SetLocalEuler(m_parentTrans.Get(), shooterInitAngle);
}

// Restarts the kick from the beginning, even when one is still running. It uses the time stored by
// InitOffsetData, which therefore has to be called before.
void AimController::ShootWithRecoil() {
    mRecoilVelocity = glm::vec3(0.0f);
    mRecoilOffsetDeltaTime = mRecoilOffsetTime;
    mIsRecoilUpdate = true;
}

void AimController::ResetRecoilVelocity() {
    mIsRecoilUpdate = false;
    mRecoilVelocity = glm::vec3(0.0f);
}

// Stores half the time because UpdateRecoil spends it twice, once on the kick and once on the
// return: 0.2 seconds becomes 0.1 for each. offset.x bounds the random yaw and offset.y is the
// rate at which the pitch speed changes.
void AimController::InitOffsetData(const glm::vec2& offset, float offsetTime) {
    mRecoilOffset = offset;
    mRecoilOffsetTime = offsetTime * 0.5f;
}

glm::vec3 AimController::GetPlayerCenter() const {
    return GetTransform().GetPosition();
}

// Gives a random point around this object, offset along the world's x and y axes only. Negating y
// just mirrors a range that is symmetric about 0.
glm::vec3 AimController::GetPlayerTargetPos(const glm::vec2& rangeOffset) const {
    km::Random& random = km::Random::Global();
    const float x = random.Range(-rangeOffset.x, rangeOffset.x);
    const float y = random.Range(-rangeOffset.y, rangeOffset.y);
    return GetPlayerCenter() + glm::vec3(x, -y, 0.0f);
}

void AimController::OnFingerCover(const glm::vec2& angel, float dur) {
    km::GameObject* pivot = m_aimTrans.Get();
    if (!pivot) return;
    const float roll = km::math::EulerAngles(pivot->GetTransform().GetLocalRotation()).z;
    km::Tweens::RotateLocalAxis(pivot, 0, angel.x, dur);
    // The end angles are stored at once, without waiting for the tween, and the roll is kept.
    lastRotation = {angel.x, angel.y, roll};
}

// Returns the pitch and yaw that would carry the eye-scope line onto the line through the target's
// centre, without turning anything. Both vectors end at the eye, so their rotation equals that of
// the opposite, forward ones. A missing object gives zero angles.
glm::vec3 AimController::autoAiming(const TargetPlan_Projection& proj) const {
    const km::GameObject* e = eye.Get();
    const km::GameObject* s = scope.Get();
    const km::GameObject* c = proj.nearTarCentre.Get();
    if (!e || !s || !c) return glm::vec3(0.0f);
    const glm::vec3 eyePos = e->GetTransform().GetPosition();
    const glm::vec3 from = eyePos - s->GetTransform().GetPosition();
    const glm::vec3 to = eyePos - c->GetTransform().GetPosition();
    const glm::vec3 euler = km::math::EulerAngles(km::math::FromToRotation(from, to));
    return {Signed(euler.x), Signed(euler.y), 0.0f};
}

const AimController::TargetPlan_Projection& AimController::findMiniProjection(bool cal) {
    // From a value: clang takes the nested type as not default-constructible inside optional.
    if (!_projRound) _projRound.emplace(TargetPlan_Projection{});
    // Without `cal` the caller gets the result of the last search. The reference is to the member,
    // so a later search changes what it shows.
    if (!cal) return *_projRound;
    const km::GameObject* e = eye.Get();
    const km::GameObject* s = scope.Get();
    if (!e || !s || !targetMgr) return *_projRound;
    const glm::vec3 eyePos = e->GetTransform().GetPosition();
    const glm::vec3 dir = km::math::Normalized(eyePos - s->GetTransform().GetPosition());
    targetMgr->foundRealTarget(curPlayer ? curPlayer->curRound : 0, candidates_);

    float best = kNoTarget;
    const TargetObject* winner = nullptr;
    km::PhysicsHit hit;
    for (const TargetObject* t : candidates_) {
        const km::GameObject* centre = t->transCenter.Get();
        if (!centre) continue;
        const glm::vec3 c = centre->GetTransform().GetPosition();
        const glm::vec3 v = c - eyePos;
        const float length = km::math::Magnitude(v);
        // The length test keeps v / length defined when the centre lies exactly at the eye.
        if (length > 0.0f && km::Physics::Raycast(c, v / length, hit, length)) {
            const km::Collider* col = hit.GetCollider();
            if (col && col->GetGameObject()->CompareTag(kTargetTag)) continue;
        }
        // The aim line against the plane through c facing the world's forward axis.
        if (std::fabs(dir.z) < 1e-6f) continue;
        // Steps along the aim line to the centre's depth. With the eye at the origin, dir (0.6, 0,
        // 0.8) and c (7, 0, 10), along is 12.5, the point is (7.5, 0, 10) and the distance 0.5.
        // The sign of dir doesn't matter, as along may be negative.
        const float along = (c.z - eyePos.z) / dir.z;
        const float distance = km::math::Distance(eyePos + dir * along, c);
        if (distance < best) {
            best = distance;
            winner = t;
        }
    }
    // When no candidate qualifies, the fields keep what an earlier search stored.
    if (winner) {
        _projRound->min_distance = best;
        _projRound->nearTarObj = winner->m_objShape;
        _projRound->nearTarCentre = winner->transCenter;
        _projRound->nearTarRadius = winner->radius();
    }
    return *_projRound;
}

// The timer runs from mRecoilOffsetTime down through 0 to its negative. Pitch speed falls in the
// first half and climbs back in the second: with a rate of 10 and a half time of 0.1 it reaches
// about -1 and returns to about 0. Yaw speed is drawn afresh on each call.
void AimController::UpdateRecoil(float dt) {
    if (!mIsRecoilUpdate) return;
    mRecoilOffsetDeltaTime -= dt;
    if (mRecoilOffsetDeltaTime >= 0.0f)
        mRecoilVelocity.x -= mRecoilOffset.y * dt;
    else
        mRecoilVelocity.x += mRecoilOffset.y * dt;
    mRecoilVelocity.y = km::Random::Global().Range(-mRecoilOffset.x, mRecoilOffset.x);
    // Clears the small remainder that uneven frame times leave in the pitch speed, along with the
    // last random yaw.
    if (mRecoilOffsetDeltaTime < -mRecoilOffsetTime) ResetRecoilVelocity();
}

void AimController::LateUpdate() {
    if (m_state != State::BEGIN_TOUCH) return;
    const float dt = static_cast<float>(km::Time::DeltaTime());
    // Stays in force for a missing player and for the rifle; the noSistance switch affects only
    // the shotgun and the machine gun.
    Path path = Path::Inertia;
    if (curPlayer) {
        const bool direct = ContrastTest::noSistance();
        switch (curPlayer->weaponType()) {
            case WeaponType::Riflt:
                break;
            case WeaponType::Shotgun:
                path = direct ? Path::Shotgun : Path::Inertia;
                break;
            case WeaponType::Machinegun:
                // Advanced before the touch test below, so the kick's time also runs in frames
                // without a finger down.
                UpdateRecoil(dt);
                path = direct ? Path::Machinegun : Path::Inertia;
                break;
            default:
                path = Path::None;
                break;
        }
    }
    // Also guards GetTouch(0) further down, which needs a touch to exist.
    if (path == Path::None || InputHelper::touchCount() == 0) return;

    const Hand hand = curHandLike ? curHandLike() : Hand::LeftHand;
    const glm::vec3 touch = InputHelper::TouchPos();
    const TargetPlan_Projection& proj = findMiniProjection(true);
    // Measured in target radii: a distance of 0.5 from a target of radius 0.25 gives 2, and a
    // value below 1 means the aim line passes inside the radius. It is taken before this frame's
    // drag is applied.
    const float ratio = proj.HasTarget() ? proj.min_distance / proj.nearTarRadius : kNoTarget;
    if (OnDetect) OnDetect(ratio, touch);

    const glm::vec2 delta = km::Input::GetTouch(0).deltaPosition;
    const GamePredata& tuning = GamePredata::Instance();
    if (path == Path::Inertia) {
        // Damps by the share of Resistance_Time that has passed: a frame lasting a tenth of it
        // keeps 90% of the speed. Speeds below Approximate are left alone.
        if (std::fabs(velocity.x) >= Approximate) velocity.x *= 1.0f - dt / Resistance_Time;
        if (std::fabs(velocity.y) >= Approximate) velocity.y *= 1.0f - dt / Resistance_Time;
        const float g = InputHelper::TouchDeltaRev() * m_touchTimeMul;
        velocity.x += -(xRotValue * delta.y * axisRevVelocity.y) * g * 2.0f;
        velocity.y += yRotValue * delta.x * axisRevVelocity.x * g * 2.0f;
        // Yaw is mirrored for any hand but the right: a velocity.y of 2 adds 2 degrees for the
        // right hand and takes 2 off otherwise. CheckRotRange mirrors the body's share to match.
        if (hand == Hand::RightHand) {
            lastRotation += velocity;
        } else {
            lastRotation.x += velocity.x;
            lastRotation.y -= velocity.y;
            lastRotation.z += velocity.z;
        }
    } else {
        const float sensitivity = path == Path::Shotgun ? tuning.ShotgunSensitivity : tuning.CsGunSensitivity;
        // Movement maps straight to degrees with no carried speed: at sensitivity 1 a delta of
        // (20, 10) changes pitch by -0.5 and yaw by 1. The recoil is added per frame, without a
        // further dt.
        lastRotation += glm::vec3(-delta.y, delta.x, 0.0f) * kDirectGain * sensitivity + mRecoilVelocity;
    }
    CheckRotRange(hand);
}

void AimController::CheckRotRange(Hand hand) {
    km::GameObject* body = m_parentTrans.Get();
    if (body) {
        const glm::vec3 bodyEuler = km::math::EulerAngles(body->GetTransform().GetLocalRotation());
        float bp = Half(bodyEuler.x);
        float by = Half(bodyEuler.y);
        lastRotation.x = Half(lastRotation.x);
        lastRotation.y = Half(lastRotation.y);
        // Yaw beyond the pivot's limit goes to the body: with a maximum of 5 and lastRotation.y at
        // 7, the body turns by 2, or by -2 for the other hand, and the pivot stops at 5.
        float o = 0.0f;
        if (lastRotation.y < m_min_y_rot_value)
            o = lastRotation.y - m_min_y_rot_value;
        else if (lastRotation.y > m_max_y_rot_value)
            o = lastRotation.y - m_max_y_rot_value;
        by += hand == Hand::RightHand ? o : -o;
        // Pitch overflows the same way but has the same sign for both hands.
        if (lastRotation.x < m_min_x_rot_value)
            bp += lastRotation.x - m_min_x_rot_value;
        else if (lastRotation.x > m_max_x_rot_value)
            bp += lastRotation.x - m_max_x_rot_value;
        // The body's range is centred on its start angle: a start pitch of 10 with -20 to 20
        // allows -10 to 30. Overflow past that is lost, since the pivot is clamped as well.
        bp = km::math::Clamp(Half(bp), shooterInitAngle.x + m_ClampAngleX.x,
                             shooterInitAngle.x + m_ClampAngleX.y);
        by = km::math::Clamp(Half(by), shooterInitAngle.y + m_ClampAngleY.x,
                             shooterInitAngle.y + m_ClampAngleY.y);

        // The camera turns with the body: one outside the body's tree is carried over for the turn.
        km::Camera* cam = m_3dCamera.Get();
        km::Transform* camT = cam ? &cam->GetTransform() : nullptr;
        // Read before the camera is attached to the body, because that call replaces the parent to
        // be restored.
        km::Transform* camParent = camT ? camT->GetParent() : nullptr;
        const bool carry = camT && !IsBelow(camT, &body->GetTransform());
        if (carry) camT->SetParent(&body->GetTransform(), true);
        SetLocalEuler(body, {bp, by, 0.0f});
        if (carry) camT->SetParent(camParent, true);
    } else {
        // Still needed without a body: a reading of 350 would otherwise clamp to the maximum
        // instead of counting as -10.
        lastRotation.x = Half(lastRotation.x);
        lastRotation.y = Half(lastRotation.y);
    }
    // Has to follow the body's share above, which is computed from the excess. Clamping
    // lastRotation itself means each excess is handed to the body once and not again in the next
    // frame.
    lastRotation.x = km::math::Clamp(lastRotation.x, m_min_x_rot_value, m_max_x_rot_value);
    lastRotation.y = km::math::Clamp(lastRotation.y, m_min_y_rot_value, m_max_y_rot_value);
    SetLocalEuler(m_aimTrans.Get(), lastRotation);
}

// Init overwrites both clamp ranges and InitOffsetData the recoil offset, so values set through
// these fields last only until those calls.
KM_COMPONENT(AimController, "AimController", km::Field("m_aimTrans", &AimController::m_aimTrans),
             km::Field("m_parentTrans", &AimController::m_parentTrans),
             km::Field("m_3dCamera", &AimController::m_3dCamera),
             km::Field("m_ClampAngleX", &AimController::m_ClampAngleX),
             km::Field("m_ClampAngleY", &AimController::m_ClampAngleY),
             km::Field("mRecoilOffset", &AimController::mRecoilOffset));
