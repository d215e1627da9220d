/*
 * Moves the shot camera from release to impact and sets off the impact's effects and sounds.
 * OnTrackEx accepts a shot only in status None, picks a track method and starts its routine;
 * OnCollision switches to Focus and starts Hold for a target or Miss without one. These share the
 * track method, target and direction stored by OnTrackEx, so it has to come first. Hold and Miss
 * report the end through CameraTrackFinished, except for a shotgun, and OnReset makes the camera
 * ready for the next shot.
 */
#include "shooting/camera/LocalMoveCamera.h"

#include <algorithm>
#include <string>

#include "battle/StaticObjectManager.h"
#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/time/Time.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/sound/SoundManager.h"
#include "frame/uifx/DelayDisable.h"
#include "frame/uifx/OrvexAnimUtility.h"
#include "frame/util/Bezier.h"
#include "frame/util/ObjectPools.h"
#include "frame/util/OrvexUtils.h"
#include "shooting/projectile/ArrowObject.h"
#include "shooting/record/ShootData.h"
#include "shooting/tuning/MagicNum.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetObject.h"
#include "ui/UIManager.h"

using Qel::Loader::ResCacheMode;
using Qel::Loader::ResLoaderMgr;
using Qel::Sound::SoundEnum;

namespace {

constexpr const char* kEffectFolder = "Prefabs/Effect/";
constexpr const char* kStuckLayer = "Default";
// Impact hold: the wait before it, the ease of the FollowHalf move, the hold times.
constexpr double kHoldDelay = 0.2;
constexpr float kEaseTime = 1.5f;
constexpr float kShotgunEaseTime = 0.5f;
constexpr double kHold = 1.0;
constexpr double kPassThroughHold = 0.5;
constexpr double kShotgunHold = 0.5;
constexpr double kMachineGunHold = 0.01;
// Miss move: its ease time and how long it runs.
constexpr float kMissEase = 0.7f;
constexpr double kMissMove = 0.6;
// A ground miss aims at the wind end only past this depth.
constexpr float kMissWindDepth = 250.0f;
// Effects after the first of an impact start within this many seconds, within ±1 sideways.
constexpr float kEffectSpread = 0.2f;
constexpr double kCatchFireDelay = 0.2;

const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Covers the share TRACTOR_FACTOR of the gap that is left. Called once per frame from the current
// position, it makes the camera lag behind its goal instead of jumping to it.
glm::vec3 Towards(const glm::vec3& from, const glm::vec3& to) {
    return from + (to - from) * MagicNum::TRACTOR_FACTOR;
}

float CubicOut(float elapsed, float ease) {
    // The clamp keeps the result at 1 once the ease time is over, and an ease of 0 counts as
    // finished. Halfway through, 0.5 - 1 = -0.5 gives 1 - 0.125 = 0.875, so most of the way is
    // covered early.
    const float c = km::math::Clamp(ease > 0.0f ? elapsed / ease : 1.0f, 0.0f, 1.0f) - 1.0f;
    return 1.0f + c * c * c;
}

SoundEnum MaterialSound(EnvMaterials mat) {
    switch (mat) {
        case EnvMaterials::grass:
            return SoundEnum::SE_MISSGRASS;
        case EnvMaterials::rock:
        case EnvMaterials::brick:
            return SoundEnum::SE_MISS_ROCKS;
        case EnvMaterials::wood:
            return SoundEnum::SE_MISS_WOOD;
        case EnvMaterials::metal:
            return SoundEnum::SE_MISS_METAL;
        case EnvMaterials::concrete:
        case EnvMaterials::sand:
            return SoundEnum::SE_MISS_WALL;
        case EnvMaterials::cloth:
            return SoundEnum::SE_MISS_CLOTH;
        default:
            // Tells the caller to play nothing; materials without a case of their own, such as
            // Zombie_Fire, end up here.
            return SoundEnum::None;
    }
}

// Decides whether an arrow that missed stays stuck to the collider it struck; see the Target case
// in Miss.
bool Soft(EnvMaterials m) {
    return m == EnvMaterials::wood || m == EnvMaterials::sand || m == EnvMaterials::cloth ||
           m == EnvMaterials::brick;
}

// Raises "HitCount" of an active animator with a controller that is not `own`.
void RaiseHitCount(km::Animator* a, const km::Animator* own) {
    if (!a || a == own || !a->HasController() || !a->GetGameObject()->IsActiveInHierarchy()) return;
    a->SetInteger("HitCount", a->GetInteger("HitCount") + 1);
}

}  // namespace

// The camera's routines. Each holds the camera by handle and ends when it is gone.
class CameraRoutines {
public:
    using Self = km::Handle<LocalMoveCamera>;

    static double Now() { return km::Time::GameTime(); }

    static km::Routine Look(Self self) {
        LocalMoveCamera* c = self.Get();
        c->m_trackMethod = LocalMoveCamera::TrackMethod::Look;
        km::Transform& t = c->GetTransform();
        // One unit to the side, one up and six behind the start, measured along the flight.
        t.SetPosition(c->m_startPos + c->TrackRotation() * glm::vec3(-1.0f, 1.0f, -6.0f));
        t.LookAt(c->m_targetPos);
        const double start = Now();
        // Copied before the first wait, because the camera pointer is not resolved again in this
        // routine and must not be used after a wait.
        const double moveTime = c->m_moveTime;
        while (!km::Time::Reached(Now() - start, moveTime))
            co_await km::NextFrame{};
        co_await km::NextFrame{};
    }

    static km::Routine FollowHalf(Self self) {
        LocalMoveCamera* c = self.Get();
        c->m_trackMethod = LocalMoveCamera::TrackMethod::FollowHalf;
        km::Random& rnd = km::Random::Global();
        const glm::quat r = c->TrackRotation();
        // With positive range fields both sideways offsets are zero or negative, so the camera
        // does not cross to the other side of the path during the move.
        const float a = rnd.Range(-c->m_startSideRange, -c->m_startSide_MinRange);
        const glm::vec3 from = c->m_startPos + r * glm::vec3(a, c->m_startAddHeight, -10.0f);
        const float b = rnd.Range(-c->m_destSideRange, 0.0f);
        glm::vec3 to = c->m_targetPos + r * glm::vec3(b, c->m_destAddHeight, -30.0f);
        to.z = std::min(to.z, c->m_maxTrackerZ);
        const double start = Now();
        for (;;) {
            // Resolved again on each pass, since the camera can be destroyed during the wait.
            c = self.Get();
            if (!c) co_return;
            const double elapsed = Now() - start;
            const float u =
                c->m_moveTime > 0.0f ? std::min(1.0f, static_cast<float>(elapsed / c->m_moveTime)) : 1.0f;
            c->GetTransform().SetPosition(km::math::Lerp(from, to, u));
            // Ends the track as soon as an impact or a reset changes the status. OnCollision does
            // not stop this routine when there is no target, so without the check it and Miss
            // would both move the camera.
            if (c->curStatus != LocalMoveCamera::status::Track) co_return;
            if (km::GameObject* head = c->m_arrowHeadTrans.Get()) {
                c->GetTransform().LookAt(head->GetTransform().GetPosition());
                // Miss starts turning from this point, so the view does not jump when the arrow
                // misses.
                c->m_lastLookAtPos = head->GetTransform().GetPosition();
            }
            if (km::Time::Reached(elapsed, c->m_moveTime)) break;
            co_await km::NextFrame{};
        }
        co_await km::NextFrame{};
    }

    static km::Routine Follow(Self self) {
        LocalMoveCamera* c = self.Get();
        c->m_trackMethod = LocalMoveCamera::TrackMethod::Follow;
        const glm::quat r = c->TrackRotation();
        // The three control points are the shot's start, middle and target, each moved to the
        // side, up and back by its own offset in the track's frame.
        const Qel::Util::Bezier curve(c->m_startPos + r * glm::vec3(3.0f, 1.0f, -20.0f),
                                      c->m_midPos + r * glm::vec3(-2.0f, 2.0f, -10.0f),
                                      c->m_targetPos + r * glm::vec3(-1.0f, 1.0f, -8.0f));
        const double start = Now();
        for (;;) {
            c = self.Get();
            if (!c) co_return;
            const double elapsed = Now() - start;
            const float u =
                c->m_moveTime > 0.0f ? std::min(1.0f, static_cast<float>(elapsed / c->m_moveTime)) : 1.0f;
            const glm::vec3 p = curve.GetPointAtTime(u);
            km::Transform& t = c->GetTransform();
            // Up to the depth limit the camera rides the curve and watches the arrow head. Beyond
            // it the camera only drifts towards the curve and keeps its last rotation.
            if (p.z <= c->m_maxTrackerZ) {
                t.SetPosition(p);
                if (km::GameObject* head = c->m_arrowHeadTrans.Get())
                    t.LookAt(head->GetTransform().GetPosition());
            } else {
                t.SetPosition(Towards(t.GetPosition(), p));
            }
            if (km::Time::Reached(elapsed, c->m_moveTime)) break;
            co_await km::NextFrame{};
        }
        co_await km::NextFrame{};
    }

    static km::Routine Hold(Self self, std::shared_ptr<ShootData> data, km::Handle<ArrowObject> arrow,
                            float limit) {
        LocalMoveCamera* c = self.Get();
        const WeaponType type = data->weaponType;
        const bool shotgun = type == WeaponType::Shotgun;
        const bool machineGun = type == WeaponType::Machinegun;
        c->playMaterialSE(data, arrow.Get(), data->targetMat);
        // These two weapons get no pause before the hold; waiting for the end of the frame is
        // enough.
        if (shotgun || machineGun)
            co_await km::WaitEndOfFrame{};
        else
            co_await km::WaitSeconds{kHoldDelay};
        c = self.Get();
        if (!c) co_return;
        const double holdStart = Now();
        const float ease = shotgun ? kShotgunEaseTime : kEaseTime;
        // The time is multiplied by this growing sum of frame times, so progress rises roughly
        // with the square of the time and the move starts softly. At 0.5 s with an ease of 1.5 the
        // input is about 0.25 / 1.5 = 0.17 and k about 0.42, where plain time would give about
        // 0.70.
        float rate = 0.0f;
        const glm::vec3 from = c->GetTransform().GetPosition();
        // A copy, so that the hold keeps watching this arrow even if the member is pointed at
        // another one.
        const km::Handle<km::GameObject> watched = c->m_arrowHeadTrans;
        const bool passThrough = data->getHited() && data->containPenetrative;
        double holdTime = passThrough ? kPassThroughHold : kHold;
        // The weapon checks come last and so override the pass-through time: a shotgun holds for
        // 0.5 s and a machine gun for 0.01 s whatever was hit.
        if (shotgun) holdTime = kShotgunHold;
        if (machineGun) holdTime = kMachineGunHold;
        // Cuts to a fixed view 12 units before the target. CloseUpShot repeats part of these
        // conditions itself because Miss calls it too.
        if (c->_followActive && c->m_trackMethod == LocalMoveCamera::TrackMethod::Look &&
            data->targetMat != EnvMaterials::miss && data->containUnPenetrative)
            c->CloseUpShot({-1.0f, 0.0f, -12.0f}, *data);
        co_await km::NextFrame{};
        for (;;) {
            c = self.Get();
            if (!c) co_return;
            const double e = Now() - holdStart;
            // A pass-through hit neither moves the camera nor ends early when the arrow
            // disappears; it just waits out its time.
            if (!passThrough) {
                const km::GameObject* w = watched.Get();
                // An arrow that is hidden or destroyed ends the hold early, but the finish below
                // is still reported.
                if (!w || !w->IsActiveInHierarchy()) break;
                if (c->m_trackMethod == LocalMoveCamera::TrackMethod::FollowHalf) {
                    const float k = CubicOut(static_cast<float>(e) * rate, ease);
                    rate += static_cast<float>(km::Time::DeltaTime());
                    // Stops one arrow length short of the target along the flight, then another 10
                    // units towards smaller z.
                    const glm::vec3 goal =
                        c->m_targetPos - c->m_direction * c->m_targetLength + glm::vec3(0.0f, 0.0f, -10.0f);
                    glm::vec3 p = from + (goal - from) * k;
                    // Keeps the camera from sinking below the stored ground height while it closes
                    // in.
                    p.y = std::max(c->m_fGroundMaxHeight, p.y);
                    km::Transform& t = c->GetTransform();
                    if (!shotgun && !machineGun && p.z > limit)
                        t.SetPosition(Towards(t.GetPosition(), p));
                    else
                        t.SetPosition(p);
                }
            }
            if (km::Time::Reached(e, holdTime)) break;
            co_await km::NextFrame{};
        }
        // Shotgun shots send no finish from here, so whoever waits for CameraTrackFinished must
        // end them in another way.
        if (!shotgun) c->RaiseTrackFinished();
    }

    static km::Routine Miss(Self self, std::shared_ptr<ShootData> data, km::Handle<ArrowObject> arrow,
                            EnvMaterials hitted, HitObjectType objType, float limit) {
        LocalMoveCamera* c = self.Get();
        const double start = Now();
        const glm::vec3 from = c->GetTransform().GetPosition();
        // OnTrackEx sets both points to fireDestPos unless the shot only passed through targets;
        // then m_targetPos is the first hit. In that case a ground impact at a wind depth of 200
        // uses the target point, and one at 300 uses the wind point.
        const glm::vec3 aim = objType == HitObjectType::Ground && c->m_windPos.z <= kMissWindDepth
                                  ? c->m_targetPos
                                  : c->m_windPos;
        const glm::vec3 dest = aim - c->m_direction * 10.0f;
        c->playMaterialSE(data, arrow.Get(), hitted);
        if (data->weaponType == WeaponType::Riflt && c->m_trackMethod == LocalMoveCamera::TrackMethod::Look &&
            data->targetMat != EnvMaterials::miss)
            c->CloseUpShot({-1.0f, 0.0f, -22.0f}, *data);
        if (c->m_trackMethod == LocalMoveCamera::TrackMethod::FollowHalf) {
            do {
                co_await km::NextFrame{};
                c = self.Get();
                if (!c) co_return;
                // The move is cut off at 0.6 s of a 0.7 s ease. There k = 1 - (0.1 / 0.7)^3, about
                // 0.997, so the remaining gap is hardly visible.
                const float k = CubicOut(static_cast<float>(Now() - start), kMissEase);
                km::Transform& t = c->GetTransform();
                t.LookAt(c->m_lastLookAtPos + (aim - c->m_lastLookAtPos) * k);
                glm::vec3 p = from + (dest - from) * k;
                p.y = std::max(c->m_fGroundMaxHeight, p.y);
                t.SetPosition(p.z > limit ? Towards(t.GetPosition(), p) : p);
            } while (!km::Time::Reached(Now() - start, kMissMove));
        }
        // Looked up only now, as the arrow may have been destroyed while the camera was moving.
        if (ArrowObject* a = arrow.Get()) {
            switch (objType) {
                case HitObjectType::Ground:
                case HitObjectType::Wall:
                    a->AttachFakeArrow_Miss();
                    a->ChangeChildLayer(kStuckLayer);
                    a->ChangeFakeArrowLayer();
                    LocalMoveCamera::attachToField(a);
                    break;
                case HitObjectType::Target:
                    // The collider can be gone by now, so it is resolved through its handle. An
                    // arrow in a soft material becomes its child and moves along with it;
                    // otherwise only the layers change.
                    if (km::Collider* col = data->collider.Get(); col && Soft(hitted)) {
                        a->GetTransform().SetParent(&col->GetTransform(), true);
                        a->ChangeChildLayer(kStuckLayer);
                        a->AttachFakeArrow_Miss();
                    } else {
                        a->ChangeChildLayer(kStuckLayer);
                        a->ChangeFakeArrowLayer();
                    }
                    break;
                default:
                    a->restoreTrans();
                    a->ResetParent();
                    break;
            }
            a->HideArrowEffect(false);
        }
        if (data->weaponType != WeaponType::Shotgun) c->RaiseTrackFinished();
    }

    // One impact effect after `delay`, then the material's sound.
    static km::Routine Effect(km::Handle<DelayDisable> fx, double delay, glm::vec3 pos,
                              std::shared_ptr<ShootData> record, EnvMaterials mat) {
        // The effect is resolved after the delay, and the sound plays even if the effect object no
        // longer exists.
        if (delay > 0.0) co_await km::WaitSeconds{delay};
        if (DelayDisable* d = fx.Get()) d->PlayEff(pos, record.get(), false);
        const SoundEnum se = MaterialSound(mat);
        if (se != SoundEnum::None) Qel::Sound::SoundManager::Instance().PlaySoundfx(se, false);
    }
};

// ---- creation ----

void LocalMoveCamera::Awake() {
    curStatus = status::None;
    if (km::Camera* cam = curCamera.Get()) {
        cam->SetEnabled(false);
        cam->nearClipPlane = 1.0f;
    }
    // The place OnReset returns to until SetOriginalPos stores another.
    original_world_Pos = GetTransform().GetPosition();
}

void LocalMoveCamera::OnDestroy() {
    mPrefabDict.clear();
}

void LocalMoveCamera::loadEnvCollisionFx(GameType /*gameType*/) {
    // Loading is asynchronous, so until a material's callback has run playMaterialSE finds no
    // entry and shows no effect for it.
    Fx_Dic.clear();
    const km::Handle<LocalMoveCamera> self = GetHandleAs<LocalMoveCamera>();
    for (int m = static_cast<int>(EnvMaterials::grass); m <= static_cast<int>(EnvMaterials::brick); ++m) {
        // Indexing by the enum value requires the name table to be in the same order as
        // EnvMaterials.
        const std::string name(kEnvMaterialNames[static_cast<size_t>(m)]);
        ResLoaderMgr::Instance().LoadAsync(
            kEffectFolder + name, name, ResCacheMode::No_Cache | ResCacheMode::Template, nullptr,
            [self](const ResLoaderMgr::Object& obj, const std::string&, const std::string& assetName) {
                LocalMoveCamera* c = self.Get();
                const auto tmpl = std::dynamic_pointer_cast<const km::Template>(obj);
                if (!c || !tmpl) return;
                EnvMaterials mat = EnvMaterials::None;
                // The callback does not capture the loop's material, so it is recovered from the
                // asset name it was loaded under.
                for (size_t i = 0; i < kEnvMaterialNames.size(); ++i)
                    if (kEnvMaterialNames[i] == assetName) mat = static_cast<EnvMaterials>(i);
                std::array<km::Handle<DelayDisable>, FX_CAP> effects;
                for (auto& slot : effects) {
                    km::GameObject* fx = km::Instantiate(*tmpl);
                    DelayDisable* d = fx ? fx->GetComponent<DelayDisable>() : nullptr;
                    // A failed instance leaves an empty handle in its slot, which Effect passes
                    // over; the other slots are still filled.
                    if (!d) continue;
                    d->EnableZ = false;
                    d->StopEff();
                    slot = d->GetHandleAs<DelayDisable>();
                }
                c->Fx_Dic[mat] = effects;
            });
    }
}

void LocalMoveCamera::LoadEnvCollisionFXFromPool() {
    const std::string path = std::string(kEffectFolder) + "Zombie_Fire";
    const km::Handle<LocalMoveCamera> self = GetHandleAs<LocalMoveCamera>();
    // Only the template is kept here; PlayCatchFireFx takes instances from the object pool when it
    // needs them.
    ResLoaderMgr::Instance().LoadAsync(
        path, "Zombie_Fire", ResCacheMode::Template, nullptr,
        [self](const ResLoaderMgr::Object& obj, const std::string&, const std::string&) {
            LocalMoveCamera* c = self.Get();
            const auto tmpl = std::dynamic_pointer_cast<const km::Template>(obj);
            if (c && tmpl) c->mPrefabDict[EnvMaterials::Zombie_Fire] = tmpl;
        });
}

// ---- the track ----

glm::quat LocalMoveCamera::TrackRotation() const {
    return km::math::LookRotation(m_direction, kUp);
}

std::vector<LocalMoveCamera::TrackMethod> LocalMoveCamera::TrackCandidates(const ShootData& data,
                                                                           const glm::vec3& targetPos) {
    std::vector<TrackMethod> out;
    // A miss or a fruit hit leaves Look as the sole choice. A hit deep enough for both thresholds
    // offers all three methods with one entry each.
    if (data.getHited() && !data.isFriutHitted()) {
        if (targetPos.z > kFollowHalfDepth) out.push_back(TrackMethod::FollowHalf);
        if (targetPos.z > kFollowDepth) out.push_back(TrackMethod::Follow);
    }
    // Added unconditionally, so the list is not empty and the random pick in OnTrackEx has
    // something to choose.
    out.push_back(TrackMethod::Look);
    return out;
}

void LocalMoveCamera::OnTrackEx(std::shared_ptr<ShootData> data, km::GameObject* arrowHeadTrans,
                                TargetManager* targetMgr, TargetObject* /*target*/, bool followActive) {
    // Stored before the status check, so even a call that is turned away updates it, and a Hold
    // already waiting will read the new value.
    _followActive = followActive;
    // A second shot is ignored until OnReset has set the status back to None.
    if (curStatus != status::None || !data) return;
    m_maxTrackerZ = targetMgr ? targetMgr->Max_Tractor_Z() : 0.0f;
    curStatus = status::Track;
    m_arrowHeadTrans = arrowHeadTrans ? arrowHeadTrans->GetHandle() : km::Handle<km::GameObject>{};
    m_startPos = data->firePos;
    m_windPos = data->fireDestPos;
    // When the arrow only passed through targets, the camera goes for the first hit instead of the
    // end of the flight. The middle point is then halfway along the straight line, as the shot's
    // own control point belongs to the full path. This branch needs listResults to exist and hold
    // at least one entry.
    if (data->containPenetrative && !data->containUnPenetrative && data->getHited()) {
        const ShootResult& first = data->listResults->front();
        m_targetPos = first.hitRealPos;
        m_midPos = (m_startPos + m_targetPos) / 2.0f;
        m_moveTime = first.hitTime;
    } else {
        m_targetPos = data->fireDestPos;
        m_midPos = data->controlPos;
        m_moveTime = data->hitTime;
    }
    const glm::vec3 d = m_targetPos - m_startPos;
    // A start equal to the target has no direction, and normalizing it would divide by zero, so
    // the track falls back to +z.
    m_direction = glm::length(d) > 0.0f ? glm::normalize(d) : glm::vec3(0.0f, 0.0f, 1.0f);
    // No track routine is started, and Invalid keeps Hold and Miss from choosing a follow move or
    // a close-up.
    if (data->weaponType == WeaponType::Machinegun) {
        m_trackMethod = TrackMethod::Invalid;
        km::Trace::Emit("shot", "track", kTrackMethodNames[0]);
        return;
    }
    TrackMethod method = TrackMethod::Look;
    // A shotgun skips the random choice and keeps Look.
    if (data->weaponType != WeaponType::Shotgun) {
        const std::vector<TrackMethod> candidates = TrackCandidates(*data, m_targetPos);
        method = candidates[static_cast<size_t>(
            km::Random::Global().Range(0, static_cast<int>(candidates.size())))];
    }
    km::Trace::Emit("shot", "track", kTrackMethodNames[static_cast<size_t>(method)]);
    const km::Handle<LocalMoveCamera> self = GetHandleAs<LocalMoveCamera>();
    switch (method) {
        case TrackMethod::FollowHalf:
            CorTrack = km::Routines::Start(GetGameObject(), CameraRoutines::FollowHalf(self), "Track");
            break;
        case TrackMethod::Follow:
            CorTrack = km::Routines::Start(GetGameObject(), CameraRoutines::Follow(self), "Track");
            break;
        default:
            CorTrack = km::Routines::Start(GetGameObject(), CameraRoutines::Look(self), "Track");
            break;
    }
}

void LocalMoveCamera::CloseUpShot(const glm::vec3& offset, const ShootData& sd) {
    if (m_trackMethod != TrackMethod::Look || sd.isFriutHitted() || sd.targetMat == EnvMaterials::miss)
        return;
    // The Look routine is ended and the method set to Invalid, so a further call for the same shot
    // returns at the check above.
    km::Routines::Stop(CorTrack);
    CorTrack = {};
    m_trackMethod = TrackMethod::Invalid;
    GetTransform().SetPosition(m_targetPos + TrackRotation() * offset);
    GetTransform().LookAt(m_targetPos);
}

void LocalMoveCamera::OnReset() {
    // Lets OnTrackEx accept a new shot and also makes a running FollowHalf end at its next step.
    curStatus = status::None;
    GetTransform().SetPosition(original_world_Pos);
    if (km::Camera* cam = curCamera.Get()) cam->SetEnabled(false);
}

void LocalMoveCamera::SetOriginalPos() {
    original_world_Pos = GetTransform().GetPosition();
}

void LocalMoveCamera::RaiseTrackFinished() {
    km::Trace::Emit("shot", "end");
    if (CameraTrackFinished) CameraTrackFinished();
}

// ---- the impact ----

void LocalMoveCamera::OnCollision(TargetObject* target, ArrowObject* arrow, std::shared_ptr<ShootData> data,
                                  TargetManager* targetMgr) {
    if (!data || !arrow) return;
    const km::Handle<LocalMoveCamera> self = GetHandleAs<LocalMoveCamera>();
    // The routines get a handle because the arrow can be destroyed while they wait.
    const km::Handle<ArrowObject> arrowHandle = arrow->GetHandleAs<ArrowObject>();
    const float maxTractor = targetMgr ? targetMgr->Max_Tractor_Z() : 0.0f;
    if (!target) {
        // CorTrack is left running here: FollowHalf ends itself on the new status, and CloseUpShot
        // stops Look when it applies.
        curStatus = status::Focus;
        km::Routines::Start(
            GetGameObject(),
            CameraRoutines::Miss(self, data, arrowHandle, data->targetMat, data->targetType, maxTractor),
            "Miss");
        return;
    }
    float limit = targetMgr ? targetMgr->Min_Target_Z() : 0.0f;
    const bool stops = target->IsStopArrowMoving();
    const ShootResult* finalHit = data->getFinalHitTarget();
    // Beyond this depth the hold only eases forward. For a stopping target with the final hit at z
    // = 80 the limit is 70; without a final hit the targets' maximum tractor depth is used.
    if (stops) limit = finalHit ? finalHit->hitRealPos.z - 10.0f : maxTractor;
    curStatus = status::Focus;
    // Hold reads the arrow head and the arrow length, so both are set before it starts.
    m_arrowHeadTrans = arrow->arrowHeader;
    m_targetLength = arrow->CurrArrowLength();
    // Ends the flight move first, or it would compete with Hold for the camera's position.
    km::Routines::Stop(CorTrack);
    CorTrack = {};
    km::Routines::Start(GetGameObject(), CameraRoutines::Hold(self, data, arrowHandle, limit), "Hold");
    // The raw pointer is used from here on, so the arrow has to exist still after the routine was
    // started.
    if (!arrowHandle.Get()) return;

    if (stops) {
        arrow->PlayHitAnimation(*data);
        if (data->listResults) {
            const ShootResult* last = finalHit;
            // A scoring hit sparkles at its score index. A negative index falls through to the
            // collider's "Spark" child, if the target has a controller.
            if (last && last->hitScoreIndex >= 0) {
                target->sparkleOnCollision(arrow, last->hitScoreIndex);
            } else if (target->targetCtrl.Get() && last) {
                km::Collider* col = last->hitCollider.Get();
                km::Transform* spark = col ? OrvexUtils::FindChild(&col->GetTransform(), "Spark") : nullptr;
                // A result equal to the collider's own node counts as not found.
                if (spark && spark != &col->GetTransform())
                    km::Routines::Start(GetGameObject(), TargetObject::spark(spark), "Spark");
            }
        }
        arrow->HideArrowEffect(true);
    } else if (data->targetType == HitObjectType::Ground || data->targetType == HitObjectType::Wall) {
        arrow->HideArrowEffect(true);
        attachToField(arrow);
        arrow->AttachFakeArrow_Miss();
        arrow->ShowDecal(data->fireDirectDestPos, arrow->GetTransform().Forward());
    } else {
        arrow->HideArrowEffect(true);
        arrow->restoreTrans();
    }
    arrow->ResetParent();

    km::Animator* own = target->animator.Get();
    // Raised here once; `own` is then passed to RaiseHitCount below so that the walks up and down
    // the hierarchy skip it.
    if (own && own->HasController()) own->SetInteger("HitCount", own->GetInteger("HitCount") + 1);
    if (km::GameObject* centre = target->transCenter.Get()) {
        // Starts at the centre itself and climbs to the root, so animators on enclosing objects
        // react to the hit as well.
        for (km::Transform* t = &centre->GetTransform(); t; t = t->GetParent())
            RaiseHitCount(t->GetGameObject()->GetComponent<km::Animator>(), own);
        std::vector<km::Animator*> below;
        centre->GetComponentsInChildren<km::Animator>(below, false);
        for (km::Animator* a : below)
            RaiseHitCount(a, own);
    }
}

void LocalMoveCamera::attachToField(ArrowObject* arrow) {
    km::GameObject* field = StaticObjectManager::goField().Get();
    if (!field || !arrow) return;
    km::Transform* ground = nullptr;
    km::Transform& ft = field->GetTransform();
    // Looks at direct children only and takes the first match. Without one `ground` stays null,
    // and the arrow is detached with its world pose kept.
    for (int i = 0; i < ft.GetChildCount(); ++i)
        if (ft.GetChild(i)->GetGameObject()->GetName() == "ground") {
            ground = ft.GetChild(i);
            break;
        }
    arrow->GetTransform().SetParent(ground, true);
    arrow->ChangeChildLayer(kStuckLayer);
}

// ---- effects and sounds ----

void LocalMoveCamera::playMaterialSE(const std::shared_ptr<ShootData>& data, ArrowObject* arrow,
                                     EnvMaterials mat) {
    // The arrow's hit clip comes before the effect lookup, so it plays even for a material without
    // loaded effects.
    if (arrow) {
        if (km::ClipPlayer* anim = arrow->arrowAnim.Get()) {
            anim->Stop("Arrow_Rotate");
            OrvexAnimUtility::SafePlay(anim, "Hit");
        }
    }
    const auto it = Fx_Dic.find(mat);
    if (it == Fx_Dic.end() || !data) return;
    const bool firstOnly =
        data->weaponType == WeaponType::Riflt || data->weaponType == WeaponType::Machinegun;
    // Machine gun effects receive the shot record; the other weapons' effects get null.
    const std::shared_ptr<ShootData> record = data->weaponType == WeaponType::Machinegun ? data : nullptr;
    km::Random& rnd = km::Random::Global();
    // The first effect starts at once on the exact impact point and the others follow scattered in
    // time and place. Each one plays the material's sound itself, so a shotgun is heard as several
    // impacts.
    for (size_t i = 0; i < it->second.size(); ++i) {
        if (i > 0 && firstOnly) break;
        const double delay = i == 0 ? 0.0 : rnd.Range(0.0f, kEffectSpread);
        glm::vec3 at = data->fireDestPos;
        if (i > 0) at += glm::vec3(rnd.Range(-1.0f, 1.0f), rnd.Range(-1.0f, 1.0f), 0.0f);
        km::Routines::Start(GetGameObject(), CameraRoutines::Effect(it->second[i], delay, at, record, mat),
                            "Effect");
    }
}

void LocalMoveCamera::PlayCatchFireFx(const ShootData& shootData, const ShootResult& /*hit*/) {
    if (shootData.weaponId != UIManager::machineGunId) return;
    const ShootResult* enemy = shootData.IsHitEnemy();
    const auto it = mPrefabDict.find(EnvMaterials::Zombie_Fire);
    // Nothing happens when no enemy was hit or the template has not arrived yet.
    if (!enemy || it == mPrefabDict.end() || !it->second) return;
    km::GameObject* obj = corvane::ObjectPools::GetObject(ObjectTemplate::FromAsset(it->second));
    DelayDisable* fx = obj ? obj->GetComponent<DelayDisable>() : nullptr;
    if (!fx) return;
    // Marks the instance as pooled, since it was taken from the object pool above.
    fx->usePool = true;
    // Parented to the collider so the fire moves with the enemy, 0.1 below the collider's z.
    if (km::Collider* col = enemy->hitCollider.Get()) {
        obj->GetTransform().SetParent(&col->GetTransform(), true);
        obj->GetTransform().SetPosition(
            {enemy->hitRealPos.x, enemy->hitRealPos.y, col->GetTransform().GetPosition().z - 0.1f});
    }
    km::Random& rnd = km::Random::Global();
    const glm::vec3 at =
        shootData.fireDestPos + glm::vec3(rnd.Range(-1.0f, 1.0f), rnd.Range(-1.0f, 1.0f), 0.0f);
    // The routine runs on after this call returns, so it gets its own copy of the shot instead of
    // the caller's reference.
    km::Routines::Start(
        GetGameObject(),
        CameraRoutines::Effect(fx->GetHandleAs<DelayDisable>(), kCatchFireDelay, at,
                               std::make_shared<ShootData>(shootData), EnvMaterials::Zombie_Fire),
        "Effect");
}

KM_COMPONENT(LocalMoveCamera, "LocalMoveCamera", km::Field("curCamera", &LocalMoveCamera::curCamera),
             km::Field("m_destSideRange", &LocalMoveCamera::m_destSideRange));
