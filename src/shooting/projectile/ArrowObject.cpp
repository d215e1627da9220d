/*
 * Carries one shot arrow from launch to rest. Shoot keeps the shot's record and starts the flight
 * routine, which moves the arrow each frame, applies the recorded hits in list order as their
 * times come, and then has EndFlight place the arrow and notify the camera. An arrow that cannot
 * become active gets the same hits and the same ending at once. Fake arrows hang on the main one
 * as handles: they follow it as children in flight, then either share its new parent and stay
 * listed, or are let go with a timed destroy. PlayHitAnimation attaches an arrow to the target it
 * ended in.
 */
#include "shooting/projectile/ArrowObject.h"

#include <cmath>

#include <fmt/format.h>

#include "battle/match/ShootMediator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Layers.h"
#include "engine/time/Time.h"
#include "frame/async/CorvaneGame.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/uifx/DelayDisable.h"
#include "frame/util/Bezier.h"
#include "frame/util/OrvexUtils.h"
#include "modes/CollectFruit.h"
#include "shooting/camera/LocalMoveCamera.h"
#include "shooting/projectile/ArrowDecals.h"
#include "shooting/record/ShootData.h"
#include "targets/behaviours/destruction.h"
#include "targets/behaviours/drop/CloseColliderOnGround.h"
#include "targets/behaviours/drop/FeituDropArmController.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetData.h"
#include "targets/model/TargetObject.h"
#include "ui/FloatDamageText.h"
#include "ui/UIManager.h"
#include "ui/effects/ShadowProjector.h"
#include "ui/widgets/HandleSteps.h"

namespace {

constexpr const char* kFlyingLayer = "Arrow";
constexpr const char* kStuckLayer = "Default";
constexpr const char* kHitEffectFolder = "Prefabs/Effect/";
// Spread of the fake arrows around the arrow at launch, and their turn when released.
constexpr float kSpreadRadius = 0.3f;
constexpr float kReleaseTurn = 50.0f;
// Bounce: force factors off a target-kind object and off ground or walls, and the step back.
constexpr float kBounceTarget = 50.0f;
constexpr float kBounceGround = 200.0f;
constexpr float kBounceStepBack = 4.0f;
// Launch displacement factors (past and up to 50 units).
constexpr float kFarDisplace = 0.005f;
constexpr float kNearDisplace = 0.03f;
constexpr float kFarTrack = 50.0f;
// The flight goes on while more than this is left of its time.
constexpr double kFlightSlack = 0.01;
// The end point becomes the straight aim end for a ground shot whose control point is this near.
constexpr float kNearControlZ = 200.0f;
// Delay (game time) before the flight effects show.
constexpr double kFlyEffectDelay = 0.001;
// Spread of the fake arrows' marks around the hit point.
constexpr float kFakeDecalSpread = 0.1f;
// The decal's roll is drawn from 0..179 whole degrees.
constexpr int kRollRange = 180;

// EndFlight indexes this list with the numeric value of Landing, so the order here has to follow
// the order of that enum.
constexpr std::array<std::string_view, 4> kLandingNames = {"bounce", "sink", "shift", "none"};

// A random point in a flat disc of the given radius, with z at 0. Callers use it as an offset in
// units, as a turn in degrees about x and y, and as the sideways part of a force.
glm::vec3 Disc(float scale) {
    const glm::vec2 p = km::Random::Global().InsideUnitCircle();
    return glm::vec3(p.x, p.y, 0.0f) * scale;
}

// The walk stops at an inactive object, so that object and everything under it keep their old
// layers. Callers that need the layer changed therefore activate the object first.
void SetLayerActive(km::GameObject* obj, int layer) {
    if (!obj || !obj->IsActiveInHierarchy()) return;
    obj->SetLayer(layer);
    km::Transform& t = obj->GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i)
        SetLayerActive(t.GetChild(i)->GetGameObject(), layer);
}

bool Hard(EnvMaterials m) {
    return m == EnvMaterials::rock || m == EnvMaterials::metal || m == EnvMaterials::concrete;
}

}  // namespace

// The flight routine (one per launch). It holds the arrow by handle: an arrow destroyed or
// deactivated mid-flight stops it.
class ArrowFlight {
public:
    // Both parameters are taken by value because the routine outlives the call: the shared pointer
    // keeps the record alive until the flight ends, and the handle can be asked again after every
    // wait.
    static km::Routine Run(km::Handle<ArrowObject> self, std::shared_ptr<ShootData> data) {
        ArrowObject* a = self.Get();
        if (!a || !data) co_return;
        km::Transform& t = a->GetTransform();
        glm::vec3 end = data->fireDestPos;
        const glm::vec3 start = data->firePos;
        // Measured to fireDestPos and not updated when the end point is swapped below; it only
        // scales the sideways displacement of HandlerFakeArrowPos.
        const float track = glm::distance(start, end);
        t.SetPosition(start);
        a->HandlerFakeArrowPos(start, start, track);
        t.SetParent(nullptr, true);
        if (data->controlPos.z <= kNearControlZ && data->targetType == HitObjectType::Ground)
            end = data->fireDirectDestPos;
        const Qel::Util::Bezier curve(start, data->controlPos, end);
        const double startTime = km::Time::GameTime();
        const float flight = data->hitTime;
        int index = 0;
        const int count = data->listResults ? static_cast<int>(data->listResults->size()) : 0;
        bool raised = false;
        co_await km::NextFrame{};

        for (;;) {
            // The arrow may have been destroyed while the routine waited, so the pointer is
            // fetched again after every wait and never carried across one.
            a = self.Get();
            if (!a) co_return;
            double elapsed = km::Time::GameTime() - startTime;
            // A flight time that is not a positive number lands at once.
            const float u = flight > 0.0f ? static_cast<float>(elapsed / flight) : 1.0f;
            // A penetrating shot flies straight from start to end, others follow the curve through
            // the control point. The fraction is not capped here: a flight of 0.5 with 0.6 elapsed
            // gives 1.2. EndFlight sets the final position from the end point, so such a last step
            // does not remain.
            glm::vec3 pos =
                data->containPenetrative ? km::math::Lerp(start, end, u) : curve.GetPointAtTime(u);
            // Once a final target is set, the head must not pass the end point in z, whichever way
            // the arrow faces. With the head 1 unit ahead, facing +z, end z 70 and centre z 69.5,
            // the head would be at 70.5, so the centre is put back to 69.
            if (a->final_to) {
                const glm::vec3 h = a->GetTransform().Forward() * a->getHeadDiffPosFromCenter().z;
                const bool forward = a->GetTransform().Forward().z > 0.0f;
                if ((forward && (pos + h).z >= end.z) || (!forward && (pos + h).z <= end.z)) pos = end - h;
            }
            a->GetTransform().SetPosition(pos);
            // The position was set afresh just above, so this displacement does not add up from
            // frame to frame.
            if (data->weaponType == WeaponType::Shotgun) a->HandlerFakeArrowPos(start, pos, track);
            CollectFruit::instance();
            // At most one hit is applied per pass. If two are due in the same frame, the second
            // waits for the next one, and the index test further down keeps the flight going until
            // the list is used up, even past the flight time.
            if (index < count) {
                ShootResult& hit = (*data->listResults)[static_cast<size_t>(index)];
                if (km::Time::Reached(elapsed, hit.hitTime)) {
                    a->ApplyHit(*data, hit, index);
                    ++index;
                }
            }
            // One frame after the last hit the shotgun reports its track as finished, once per
            // flight. With no hits at all this happens on the first pass. The elapsed time is read
            // again because the wait used some of it.
            if (data->weaponType == WeaponType::Shotgun && index >= count && !raised) {
                raised = true;
                co_await km::NextFrame{};
                a = self.Get();
                if (!a) co_return;
                elapsed = km::Time::GameTime() - startTime;
                a->RaiseTrackFinished();
            }
            // With a flight of 0.5 and 0.495 elapsed, only 0.005 is left, which is under the
            // slack, so the arrow lands now provided no hit is outstanding.
            if (static_cast<double>(flight) - elapsed > kFlightSlack || index < count) {
                co_await km::NextFrame{};
                continue;
            }
            a->EndFlight(data, end);
            co_return;
        }
    }
};

// The head's position in the arrow's own space. Without a head it is zero, and the landing and
// clamping sums then treat the arrow's centre as its tip.
glm::vec3 ArrowObject::getHeadDiffPosFromCenter() const {
    const km::GameObject* head = arrowHeader.Get();
    return head ? GetTransform().InverseTransformPoint(head->GetTransform().GetPosition()) : glm::vec3(0.0f);
}

glm::vec3 ArrowObject::getHeadTailDiffPosFromCenter() const {
    const km::GameObject* tail = arrowHeaderTail.Get();
    return tail ? GetTransform().InverseTransformPoint(tail->GetTransform().GetPosition()) : glm::vec3(0.0f);
}

// The transform that carries the clip player. Landing shifts this one, so the drawn arrow moves
// while the arrow's own position stays as placed.
km::Transform* ArrowObject::Model() const {
    km::ClipPlayer* anim = arrowAnim.Get();
    return anim ? &anim->GetTransform() : nullptr;
}

// Calls f with each live fake and its slot number, skipping empty or dead slots. The array is
// tested again on every step because a callback may clear a slot or drop the whole array.
template <class F>
void ArrowObject::EachFake(F&& f) {
    if (!fakeArrows) return;
    for (size_t i = 0; fakeArrows && i < fakeArrows->size(); ++i)
        if (ArrowObject* fake = (*fakeArrows)[i].Get()) f(*fake, i);
}

// ---- creation ----

void ArrowObject::Awake() {
    SetActive(decalEffect, false);
    SetActive(tailEffect, false);
    SetActive(flyEffect, false);
    if (ArrowDecals* d = arrowDecals.Get()) d->HidDecal();
    CloseArrowRigid();
    // The full length is taken as twice the distance from centre to head, so the centre marker has
    // to sit midway: 0.5 between them gives a length of 1.
    if (const km::GameObject* center = arrowCenter.Get())
        if (const km::GameObject* head = arrowHeader.Get())
            mArrowLength = 2.0f * glm::distance(center->GetTransform().GetPosition(),
                                                head->GetTransform().GetPosition());
    if (km::Rigidbody* body = arrowRigid.Get())
        if (!body->GetGameObject()->GetComponent<corvane::CloseColliderOnGround>())
            body->GetGameObject()->AddComponent<corvane::CloseColliderOnGround>();
}

// After AttachFakeArrow_HitTarget the fakes are siblings of the arrow, not children, so switching
// the arrow off would leave them visible without this.
void ArrowObject::OnDisable() {
    HideFakeArrow();
}

// ---- launch ----

void ArrowObject::Shoot(std::shared_ptr<ShootData> data, TargetManager* targetMgr, float /*velocity*/,
                        LocalMoveCamera* camera) {
    if (!data) return;
    km::Transform& t = GetTransform();
    // When both points coincide there is no direction to normalize, so the arrow keeps the
    // rotation it had.
    const glm::vec3 dir = data->fireDirectDestPos - data->firePos;
    if (glm::length(dir) > 0.0f) t.SetRotation(km::math::LookRotation(glm::normalize(dir)));
    mShootData = data;
    mCam = camera ? camera->GetHandleAs<LocalMoveCamera>() : km::Handle<LocalMoveCamera>{};
    weaponType = data->weaponType;
    targetMgr_ = targetMgr;
    if (glm::length(dir) > 0.0f) t.LookAt(data->fireDirectDestPos);
    // The flight detaches the arrow, so its holder has to be noted now for ResetParent to bring it
    // back later.
    km::Transform* parent = t.GetParent();
    mParent = parent ? parent->GetGameObject()->GetHandle() : km::Handle<km::GameObject>{};
    GetGameObject()->SetActive(true);
    ShowArrowEffect();
    HideFakeArrow();
    // Being switched on is not enough: an inactive ancestor still leaves the arrow inactive in the
    // hierarchy, and that is the case the other branch settles.
    if (GetGameObject()->IsActiveInHierarchy()) {
        AddSubArrowObject();
        km::Routines::Start(GetGameObject(), ArrowFlight::Run(GetHandleAs<ArrowObject>(), data), "Flight");
    } else {
        // No flight can run on an inactive object: the record is settled at once, so score and
        // targets agree with what the sweep found.
        km::Log::Errorf("ArrowObject.Shoot: {} is not active in the scene; its {} hits are applied at once",
                        GetGameObject()->GetName(), data->listResults ? data->listResults->size() : 0);
        const int count = data->listResults ? static_cast<int>(data->listResults->size()) : 0;
        for (int i = 0; i < count; ++i)
            ApplyHit(*data, (*data->listResults)[static_cast<size_t>(i)], i);
        // The same choice of end point as in the flight routine; the two have to stay in step, or
        // a shot would land elsewhere depending on whether its arrow was active.
        const glm::vec3 end = data->controlPos.z <= kNearControlZ && data->targetType == HitObjectType::Ground
                                  ? data->fireDirectDestPos
                                  : data->fireDestPos;
        t.SetParent(nullptr, true);
        t.SetPosition(end);
        if (data->weaponType == WeaponType::Shotgun) RaiseTrackFinished();
        EndFlight(data, end);
    }
    // In flight the active fakes are children by now, so this also replaces the layer
    // AddSubArrowObject gave them.
    ChangeChildLayer(kFlyingLayer);
}

// Applies one recorded hit to the target found by round and id. A target that is gone costs only
// this hit; the callers still move on to the next index.
void ArrowObject::ApplyHit(ShootData& data, ShootResult& hit, int index) {
    TargetObject* target = targetMgr_ ? targetMgr_->FindObject(data.round, hit.id) : nullptr;
    if (!target) {
        km::Log::Warningf("ArrowObject: hit {} names target {}, which round {} no longer holds; skipped",
                          index, hit.id, data.round);
        return;
    }
    const km::Collider* col = hit.hitCollider.Get();
    km::Trace::Emit("shot", "hit", fmt::format("{} {}", index, col ? col->GetGameObject()->GetName() : "?"));
    target->MultiOnCollider(data, hit, index);
    if (data.weaponType == WeaponType::Shotgun)
        if (ArrowDecals* d = arrowDecals.Get())
            if (const TargetData* shape = target->m_shape.Get()) d->decalColor = shape->shape.hitColor;
    if (data.weaponId == UIManager::machineGunId)
        if (LocalMoveCamera* cam = mCam.Get()) cam->PlayCatchFireFx(data, hit);
    // Only a negative score floats up from here: -5 is shown in red as "-5", while 0 and above
    // show nothing.
    if (hit.hitScore < 0) {
        const ShootMediator* mediator = target->mediator();
        const BaseShootView* view = mediator ? mediator->baseView.Get() : nullptr;
        km::GameObject* trans = view ? view->transTarget.Get() : nullptr;
        FloatDamageText::SetContent(fmt::format("{0}", hit.hitScore), hit.hitRealPos,
                                    trans ? &trans->GetTransform() : nullptr, FloatDamageText::kRed);
    }
}

void ArrowObject::RaiseTrackFinished() {
    km::Trace::Emit("shot", "end");
    LocalMoveCamera* cam = mCam.Get();
    if (cam && cam->CameraTrackFinished) cam->CameraTrackFinished();
}

// The arrow is placed before the camera is told, so OnCollision sees it in its landing position.
// That call may destroy or deactivate the arrow, hence the test before the timed destroy is
// started on it.
void ArrowObject::EndFlight(const std::shared_ptr<ShootData>& data, const glm::vec3& end) {
    const Landing landing = tryPhysicalCollision(data->targetMat, data->targetType, data->getHited(), end);
    km::Trace::Emit("shot", "land", kLandingNames[static_cast<size_t>(landing)]);
    if (LocalMoveCamera* cam = mCam.Get()) cam->OnCollision(final_to, this, data, targetMgr_);
    if (data->weaponType == WeaponType::Shotgun && IsAlive() && GetGameObject()->IsActiveInHierarchy())
        DealyDestory(kDestroyDelay);
}

ArrowObject::Landing ArrowObject::tryPhysicalCollision(EnvMaterials hitted, HitObjectType objType,
                                                       bool hitRealTarget, const glm::vec3& endPos) {
    km::Transform& t = GetTransform();
    // Puts the tip, not the centre, on the end point. With no rotation, a head offset of (0, 0,
    // 0.5) and an end z of 70, the centre goes to 69.5.
    t.SetPosition(endPos - t.GetRotation() * getHeadDiffPosFromCenter());
    km::Transform* model = Model();
    // A real target comes before material, so an arrow sinks even into a hard one. The model moves
    // back by half the tail marker's offset: a marker at z 0.4 shifts it by -0.2, where the
    // soft-surface case below shifts it by +0.2.
    if (hitRealTarget) {
        if (model) model->SetLocalPosition(-getHeadTailDiffPosFromCenter() / 2.0f);
        return Landing::sink;
    }
    if (objType != HitObjectType::Ground && objType != HitObjectType::Wall &&
        objType != HitObjectType::Target)
        return Landing::none;
    if (!Hard(hitted)) {
        if (model) model->SetLocalPosition(getHeadTailDiffPosFromCenter() / 2.0f);
        return Landing::shift;
    }
    const km::GameObject* head = arrowHeader.Get();
    const glm::vec3 headForward = head ? head->GetTransform().Forward() : t.Forward();
    const float scale = objType == HitObjectType::Target ? kBounceTarget : kBounceGround;
    // The push goes against the head's direction with a random part in world x and y. For a head
    // facing +z and a ground hit this is -200 in z and up to 200 sideways; against a target-kind
    // object both are 50.
    const glm::vec3 force = (-headForward - Disc(1.0f)) * scale;
    t.SetPosition(t.GetPosition() - t.Forward() * kBounceStepBack);
    OpenArrowRigid(force);
    // The fakes start from the position after the step back and get the same force, so this has to
    // follow the SetPosition above.
    OpenFakeArrowRigid(force, t.GetPosition());
    return Landing::bounce;
}

// Moves this arrow, and its children with it, to its right and down by an amount that shrinks to
// nothing as it nears maxDistance. On a track of 100 with 20 flown, 80 * 0.005 gives 0.4 units
// each way; on a track of 40 with 10 flown, 30 * 0.03 gives 0.9.
void ArrowObject::HandlerFakeArrowPos(const glm::vec3& startPos, const glm::vec3& currentPos,
                                      float maxDistance) {
    const float d = glm::distance(currentPos, startPos);
    if (maxDistance <= d) return;
    const float k = maxDistance > kFarTrack ? kFarDisplace : kNearDisplace;
    km::Transform& t = GetTransform();
    t.SetPosition(t.GetPosition() + (maxDistance - d) * (k * t.Right() - k * t.Up()));
}

// Keeps world position and rotation for restoreTrans. There is one slot, so a second call replaces
// the first pose, and neither scale nor parent is kept.
void ArrowObject::keepTrans() {
    bPos = GetTransform().GetPosition();
    bRotation = km::math::EulerAngles(GetTransform().GetRotation());
}

void ArrowObject::restoreTrans() {
    GetTransform().SetPosition(bPos);
    GetTransform().SetRotation(km::math::Euler(bRotation));
}

// ---- rigid body ----

void ArrowObject::OpenArrowRigid(const glm::vec3& forceVec) {
    // Needs both body and collider, else nothing changes. The body must stop being kinematic
    // before the force is added, since a kinematic body does not respond to forces.
    km::Rigidbody* body = arrowRigid.Get();
    km::Collider* col = arrowCollider.Get();
    if (!body || !col) return;
    body->SetUseGravity(true);
    body->SetKinematic(false);
    col->SetEnabled(true);
    body->AddForce(forceVec, km::ForceMode::Force);
}

void ArrowObject::CloseArrowRigid() {
    km::Rigidbody* body = arrowRigid.Get();
    km::Collider* col = arrowCollider.Get();
    if (body && col) {
        body->SetUseGravity(false);
        body->SetKinematic(true);
        col->SetEnabled(false);
    }
    CloseFakeArrowRigid();
}

// ---- effects and marks ----

void ArrowObject::ShowArrowEffect() {
    if (flyEffect.Get()) {
        const km::Handle<ArrowObject> self = GetHandleAs<ArrowObject>();
        // By the time this runs the arrow may be gone, so it is looked up by handle. The fakes are
        // listed then too, so those released in the meantime stay without the effect.
        corvane::Game::DelayedCall(
            [self] {
                ArrowObject* a = self.Get();
                if (!a) return;
                SetActive(a->flyEffect, true);
                a->EachFake([](ArrowObject& f, size_t) { SetActive(f.flyEffect, true); });
            },
            static_cast<float>(kFlyEffectDelay), this);
    }
    SetActive(tailEffect, true);
}

// Undoes what flight and landing left on the arrow, including the model's shift, then plays the
// hit effect if one is named. The fakes always have their physics closed, whatever closeRigid
// says, because HideFakeArrowEffect passes true.
void ArrowObject::HideArrowEffect(bool closeRigid) {
    HideFakeArrowEffect();
    if (km::Transform* model = Model()) {
        model->SetLocalPosition(glm::vec3(0.0f));
        model->SetLocalRotation(glm::identity<glm::quat>());
    }
    SetActive(flyEffect, false);
    SetActive(tailEffect, false);
    if (ArrowDecals* d = arrowDecals.Get()) d->HidDecal();
    if (!mHitEffectPrefabName.empty() && mShootData) {
        const glm::vec3 at = mShootData->fireDestPos;
        // The callback holds the record and the point but not the arrow, so the effect can still
        // play if the arrow is destroyed while the template loads.
        const std::shared_ptr<ShootData> record = mShootData;
        Qel::Loader::ResLoaderMgr::Instance().LoadAsync(
            kHitEffectFolder + mHitEffectPrefabName, "", Qel::Loader::ResCacheMode::Template, nullptr,
            [record, at](const Qel::Loader::ResLoaderMgr::Object& obj, const std::string&,
                         const std::string&) {
                const auto tmpl = std::dynamic_pointer_cast<const km::Template>(obj);
                km::GameObject* fx = tmpl ? km::Instantiate(*tmpl) : nullptr;
                DelayDisable* effect = fx ? fx->GetComponentInChildren<DelayDisable>(true) : nullptr;
                if (effect) effect->PlayEff(at, record.get(), false);
            });
    }
    if (closeRigid) CloseArrowRigid();
}

void ArrowObject::ShowDecal(const glm::vec3& hitPos, const glm::vec3& hitNormal) {
    km::GameObject* decal = decalEffect.Get();
    if (!decal) return;
    decal->SetActive(true);
    decal->GetTransform().SetPosition(hitPos);
    const float roll = static_cast<float>(km::Random::Global().Range(0, kRollRange));
    // The roll is applied first, about z, and then z is turned onto the normal, so the mark spins
    // in the plane of the surface and never tilts out of it.
    decal->GetTransform().SetRotation(km::math::FromToRotation(glm::vec3(0, 0, 1), hitNormal) *
                                      km::math::AngleAxis(roll, glm::vec3(0, 0, 1)));
    if (ArrowDecals* d = arrowDecals.Get()) d->ShowDecal(hitPos, hitNormal);
}

void ArrowObject::ShowFakeArrowDecal(const glm::vec3& hitPos, const glm::vec3& hitNormal) {
    if (!decalEffect.Get() || !fakeArrows) return;
    EachFake([&](ArrowObject& f, size_t) {
        const glm::vec3 p = Disc(kFakeDecalSpread);
        f.ShowDecal({hitPos.x + p.x, hitPos.y + p.y, hitPos.z}, hitNormal);
    });
    ShowDecal(hitPos, hitNormal);
}

// ---- fake arrows ----

bool ArrowObject::InitFakeArrowArray(int size) {
    // True means a new array of empty slots was made and the caller has fakes to add. An array
    // with every slot live is kept, but one dead slot replaces it entirely, and the fakes still
    // alive in it are no longer listed.
    if (size <= 0) return false;
    if (fakeArrows) {
        bool full = true;
        for (const auto& h : *fakeArrows)
            full = full && h.Get() != nullptr;
        if (full) return false;
    }
    fakeArrows.emplace(static_cast<size_t>(size));
    return true;
}

void ArrowObject::AddFakeArrow(ArrowObject* fake, const std::vector<km::Handle<km::GameObject>>& parents) {
    if (!fakeArrows || !fake) return;
    fakeParents = parents;
    // The fake takes the first free slot that has a live holder. Slot i uses holder i + 1, so
    // holder 0 is passed over: three holders serve slots 0 and 1, and a fake that finds no place
    // is left as it was.
    for (size_t i = 0; i < fakeArrows->size(); ++i) {
        if ((*fakeArrows)[i].Get()) continue;
        if (i + 1 >= fakeParents.size() || !fakeParents[i + 1].Get()) continue;
        OrvexUtils::AddChild(fake->GetGameObject(), &fakeParents[i + 1].Get()->GetTransform());
        fake->GetTransform().SetLocalRotation(glm::identity<glm::quat>());
        fake->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        (*fakeArrows)[i] = fake->GetHandleAs<ArrowObject>();
        return;
    }
}

void ArrowObject::HideFakeArrow() {
    EachFake([](ArrowObject& f, size_t) { f.GetGameObject()->SetActive(false); });
}

void ArrowObject::ShowFakeArrow() {
    EachFake([](ArrowObject& f, size_t) { f.GetGameObject()->SetActive(true); });
}

void ArrowObject::AddSubArrowObject() {
    const int layer = km::Layers::NameToLayer(kStuckLayer);
    EachFake([&](ArrowObject& f, size_t) {
        // Activation has to come before SetLayerActive, which skips inactive objects.
        f.GetGameObject()->SetActive(true);
        km::Transform& ft = f.GetTransform();
        ft.SetParent(&GetTransform(), false);
        ft.SetLocalRotation(glm::identity<glm::quat>());
        ft.SetLocalPosition(Disc(kSpreadRadius));
        SetLayerActive(f.GetGameObject(), layer);
        SetActive(f.tailEffect, true);
    });
}

void ArrowObject::HideFakeArrowEffect() {
    EachFake([](ArrowObject& f, size_t) { f.HideArrowEffect(true); });
}

// Reads the arrow's parent at the time of the call, so PlayHitAnimation runs it after AttachArrow.
// The fakes stay listed, so they can still be hidden with the arrow or put back in their holders.
void ArrowObject::AttachFakeArrow_HitTarget() {
    km::Transform* parent = GetTransform().GetParent();
    const int layer = GetGameObject()->GetLayer();
    EachFake([&](ArrowObject& f, size_t) {
        f.GetGameObject()->SetActive(true);
        f.GetTransform().SetParent(parent, true);
        f.ChangeChildLayer(layer);
        const glm::vec3 e = km::math::EulerAngles(f.GetTransform().GetRotation()) + Disc(kReleaseTurn);
        f.GetTransform().SetRotation(km::math::Euler(e));
    });
}

// Lets the fakes go for good: each gets the arrow's parent, a random turn and a timed destroy, and
// the array is dropped. Effects are hidden first, while the fakes can still be reached through it.
void ArrowObject::AttachFakeArrow_Miss() {
    if (!fakeArrows) return;
    HideFakeArrowEffect();
    km::Transform* parent = GetTransform().GetParent();
    const int layer = GetGameObject()->GetLayer();
    EachFake([&](ArrowObject& f, size_t i) {
        f.GetGameObject()->SetActive(true);
        DestroyLater(f.GetGameObject(), kDestroyDelay);
        f.GetTransform().SetParent(parent, true);
        f.ChangeChildLayer(layer);
        (*fakeArrows)[i] = {};
        const glm::vec3 e = km::math::EulerAngles(f.GetTransform().GetRotation()) + Disc(kReleaseTurn);
        f.GetTransform().SetRotation(km::math::Euler(e));
    });
    fakeArrows.reset();
}

// Like the miss case, but the fakes keep their current parent and pose; those still under the
// arrow move with it until their time is up.
void ArrowObject::ChangeFakeArrowLayer() {
    if (!fakeArrows) return;
    HideFakeArrowEffect();
    const int layer = GetGameObject()->GetLayer();
    EachFake([&](ArrowObject& f, size_t i) {
        f.GetGameObject()->SetActive(true);
        f.ChangeChildLayer(layer);
        DestroyLater(f.GetGameObject(), kDestroyDelay);
        (*fakeArrows)[i] = {};
    });
    fakeArrows.reset();
}

void ArrowObject::OpenFakeArrowRigid(const glm::vec3& force, const glm::vec3& arrowPos) {
    if (!fakeArrows) return;
    // Must come before the loop: it also closes the fakes' physics, and after OpenArrowRigid it
    // would stop them again.
    HideFakeArrowEffect();
    const int layer = km::Layers::NameToLayer(kStuckLayer);
    EachFake([&](ArrowObject& f, size_t i) {
        f.GetGameObject()->SetActive(true);
        DestroyLater(f.GetGameObject(), kDestroyDelay);
        f.GetTransform().SetParent(nullptr, true);
        f.GetTransform().SetPosition(arrowPos);
        f.GetGameObject()->SetLayer(layer);
        f.OpenArrowRigid(force);
        (*fakeArrows)[i] = {};
    });
    fakeArrows.reset();
}

void ArrowObject::CloseFakeArrowRigid() {
    EachFake([](ArrowObject& f, size_t) { f.CloseArrowRigid(); });
}

void ArrowObject::ResetSubArrowObject() {
    const size_t count = fakeParents.size();
    EachFake([&](ArrowObject& f, size_t i) {
        // Holders are used from the back: with three, slot 0 goes to holder 2 and slot 1 to holder
        // 1, the reverse of AddFakeArrow. The test also covers an empty holder list, where count -
        // 1 - i would wrap around.
        if (i + 1 > count) return;
        km::GameObject* holder = fakeParents[count - 1 - i].Get();
        if (!holder) return;
        OrvexUtils::AddChild(f.GetGameObject(), &holder->GetTransform());
        f.GetTransform().SetLocalRotation(glm::identity<glm::quat>());
        f.GetTransform().SetLocalPosition(glm::vec3(0.0f));
        f.GetTransform().SetLocalScale(glm::vec3(1.0f));
        SetActive(f.tailEffect, false);
        SetActive(f.flyEffect, false);
    });
}

// ---- sticking ----

void ArrowObject::PlayHitAnimation(const ShootData& data) {
    // A machine gun prefers the obstacle it hit and falls back to the final hit; other weapons use
    // the final hit only. Without a hit or a final target the arrow stays where it landed.
    const bool machineGun = data.weaponType == WeaponType::Machinegun;
    const ShootResult* hit = machineGun ? data.GetObstacleHitTarget() : nullptr;
    const bool obstacle = hit != nullptr;
    if (!hit) hit = data.getFinalHitTarget();
    if (!hit || !final_to) return;
    km::Collider* col = hit->hitCollider.Get();
    final_to->AttachArrow(this, col);
    AttachFakeArrow_HitTarget();
    if (ShadowProjector* shadow = shadowTarget.Get()) shadow->GetTransform().SetParent(&GetTransform(), true);
    if (obstacle) GetTransform().SetPosition(hit->hitRealPos);
    // Machine gun arrows stop here, so they are neither hidden by the checks below nor given
    // marks.
    if (machineGun) return;
    // An arrow in a limb that drops, in a prop that hides its scars or in a living character
    // disappears; a dead character keeps it without marks.
    const FeituDropArmController* limbs = final_to->GetFeituDrop();
    const destruction* prop = final_to->GetHiddenDestruction();
    if ((limbs && limbs->IsHitDropPart(col)) || (prop && prop->HiddenScarInTheMomentOfHit)) {
        // Switching the arrow off runs OnDisable, which hides the fakes attached beside it.
        GetGameObject()->SetActive(false);
        return;
    }
    if (final_to->IsWoman()) {
        if (final_to->Life() > 0) GetGameObject()->SetActive(false);
        return;
    }
    ShowDecal(hit->hitRealPos, hit->hitNormal);
    ShowFakeArrowDecal(hit->hitRealPos, hit->hitNormal);
}

// ---- the rest ----

void ArrowObject::ResetParent() {
    km::Transform& t = GetTransform();
    // An arrow that has a parent, such as one held by a target, is left alone. A detached one goes
    // back to its holder, or for the shotgun stays detached, and is switched off in both cases.
    if (t.GetParent()) return;
    if (weaponType != WeaponType::Shotgun)
        if (km::GameObject* holder = mParent.Get()) {
            t.SetParent(&holder->GetTransform(), true);
            // Done before the arrow is switched off, because the layer walk skips inactive
            // objects.
            ChangeChildLayer(holder->GetLayer());
        }
    GetGameObject()->SetActive(false);
}

void ArrowObject::ChangeChildLayer(std::string_view layer_name) {
    ChangeChildLayer(km::Layers::NameToLayer(layer_name));
}

void ArrowObject::ChangeChildLayer(int layer) {
    SetLayerActive(GetGameObject(), layer);
}

namespace {
// Waits in real seconds, so game time does not stretch or shorten the delay. The handle makes it
// harmless if the victim was destroyed earlier.
km::Routine DestroyRoutine(km::Handle<km::GameObject> victim, float seconds) {
    co_await km::WaitRealSeconds{seconds};
    if (km::GameObject* o = victim.Get()) km::GameObject::Destroy(o);
}
}  // namespace

void ArrowObject::DealyDestory(float seconds) {
    DestroyLater(GetGameObject(), seconds);
}

// The countdown runs on this arrow, not on the victim, so for a released fake it lasts only while
// this arrow's own routines keep running.
void ArrowObject::DestroyLater(km::GameObject* victim, float seconds) {
    km::Routines::Start(GetGameObject(), DestroyRoutine(victim->GetHandle(), seconds), "DealyDestory");
}

// HideArrowEffect reads the name when the shot is cleaned up; an empty name means no hit effect is
// loaded.
void ArrowObject::SetArrowInfo(std::string hitEffectName, bool rotate) {
    mHitEffectPrefabName = std::move(hitEffectName);
    mIsRotate = rotate;
}

KM_COMPONENT(ArrowObject, "ArrowObject", km::Field("arrowHeader", &ArrowObject::arrowHeader),
             km::Field("arrowHeaderTail", &ArrowObject::arrowHeaderTail),
             km::Field("arrowCenter", &ArrowObject::arrowCenter),
             km::Field("arrowAnim", &ArrowObject::arrowAnim),
             km::Field("arrowRigid", &ArrowObject::arrowRigid),
             km::Field("arrowCollider", &ArrowObject::arrowCollider),
             km::Field("decalEffect", &ArrowObject::decalEffect),
             km::Field("tailEffect", &ArrowObject::tailEffect),
             km::Field("flyEffect", &ArrowObject::flyEffect),
             km::Field("arrowDecals", &ArrowObject::arrowDecals),
             km::Field("shadowTarget", &ArrowObject::shadowTarget));
