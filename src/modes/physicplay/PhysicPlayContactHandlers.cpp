/*
 * Turns the start of a collision into a landing cloud, a release broadcast or a broken prop. Awake
 * looks for the body on the handler's own object, and handlers that copy numbers from their prop
 * do so in Awake and again in Start. The drop-break handler ignores contacts until the release
 * event reaches it; the others judge contacts as soon as they arrive. One-shot flags are set
 * before the break or broadcast they guard, because that call can set off further broadcasts
 * before it returns.
 */
#include "modes/physicplay/PhysicPlayContactHandlers.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/events/Messenger.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "frame/async/CorvaneGame.h"
#include "frame/sound/SoundManager.h"
#include "frame/uifx/DelayDisable.h"
#include "modes/physicplay/PhysicPlayBreakCtrl.h"
#include "targets/model/TargetObject.h"

namespace {

using Qel::Sound::MuteType;
using Qel::Sound::SoundManager;

constexpr const char* kRollSound = "ph_rockRoll";
constexpr const char* kFallBig = "ph_rock_fall_down";
constexpr const char* kFallSmall = "ph_rock_fall_down_small";

// Speeds at a contact are those the bodies came in with (before the step solved the contact).
float OwnSpeed(const km::Collision& c) {
    return glm::length(c.impactVelocity);
}
float OtherSpeed(const km::Collision& c) {
    return glm::length(c.otherImpactVelocity);
}

bool OnLayer(const km::Collision& c, const char* layer) {
    return c.otherLayer == km::Layers::NameToLayer(layer);
}

// An object without a body gives an empty handle, which is why some handlers look again in Start
// or at a contact.
km::Handle<km::Rigidbody> OwnBody(const km::Component& c) {
    km::Rigidbody* b = c.GetGameObject()->GetComponent<km::Rigidbody>();
    return b ? b->GetHandleAs<km::Rigidbody>() : km::Handle<km::Rigidbody>();
}

// A null prop, an empty model handle and an inactive model all answer false, so a caller that gets
// true may use the prop without a null test of its own.
bool ModelShown(const PhysicPlayBreakCtrl* prop) {
    const km::GameObject* m = prop ? prop->model.Get() : nullptr;
    return m && m->IsActiveInHierarchy();
}

// The contact's details when it has a point; null otherwise.
const km::Collision* WithPoint(const km::ContactInfo& info) {
    // Missing details and a contact with zero points both give null, because Dust and Break go on
    // to read contacts[0].
    const km::Collision* c = km::Physics::Details(info);
    return c && c->contactCount > 0 ? c : nullptr;
}

// Needs a contact that passed WithPoint. The first normal becomes the direction in which the prop
// shatters.
void Break(PhysicPlayBreakCtrl& prop, const km::Collision& c) {
    prop.DeathTarget(c.contacts[0].point, c.contacts[0].normal);
}

}  // namespace

namespace physicplay {

// A time of 0 changes nothing, so a later call with 2 still starts the loop. Once started, further
// calls return at once, even after the sound has ended.
void RollSound::Start(float seconds) {
    if (started_ || !(seconds > 0.0f)) return;
    started_ = true;
    // Shared by this object and the delayed call, true while the loop still awaits its stop.
    // Whichever of the two comes first clears it, so one start gets at most one stop.
    playing_ = std::make_shared<bool>(true);
    SoundManager::Instance().Play(kRollSound, MuteType::SoundEff, true, 1.0f);
    // The stop holds no handler: destroying the handler cancels it and stops the sound itself.
    stop_ = corvane::Game::DelayedCall(
        [playing = playing_] {
            *playing = false;
            if (SoundManager* m = SoundManager::InstanceIfMade()) m->Stop(kRollSound, MuteType::SoundEff);
        },
        seconds);
}

// If nothing was started playing_ is null, and if the timed stop already ran the flag is false;
// both cases leave the sound alone. started_ stays set, so the object does not play again after a
// cancel.
void RollSound::Cancel() {
    corvane::Game::CancelCall(stop_);
    stop_ = {};
    if (!playing_ || !*playing_) return;
    *playing_ = false;
    if (SoundManager* m = SoundManager::InstanceIfMade()) m->Stop(kRollSound, MuteType::SoundEff);
}

}  // namespace physicplay

// ---- landing ----

void PhysicPlayCollusionHandler::Awake() {
    mRigi = OwnBody(*this);
    mDustEffect_big = km::Resources::Load<km::Template>(kDustBig);
    mDustEffect_small = km::Resources::Load<km::Template>(kDustSmall);
}

// An effect with a DelayDisable is placed by PlayEff and lives for its delay; any other is just
// moved to the point. A delay of 1.5 means destruction after 1.6 seconds, no DelayDisable means
// after 0.1. The landing sound plays even when the template is missing.
void PhysicPlayCollusionHandler::Dust(const glm::vec3& at, bool big) {
    const km::TemplateRef& tmpl = big ? mDustEffect_big : mDustEffect_small;
    if (tmpl) {
        if (km::GameObject* fx = km::Instantiate(*tmpl)) {
            float life = 0.0f;
            if (DelayDisable* d = fx->GetComponentInChildren<DelayDisable>(true)) {
                d->PlayEff(at, nullptr, false);
                life = d->delay;
            } else {
                fx->GetTransform().SetPosition(at);
            }
            // The delayed call keeps a handle, not the pointer, so an effect destroyed earlier is
            // skipped when its time comes.
            const km::Handle<km::GameObject> h = fx->GetHandle();
            corvane::Game::DelayedCall(
                [h] {
                    if (km::GameObject* go = h.Get()) km::GameObject::Destroy(go);
                },
                life + 0.1f);
        }
    }
    SoundManager::Instance().Play(big ? kFallBig : kFallSmall, MuteType::SoundEff, false, 1.0f);
}

// Dust and release are separate one-shots. At the default limits a ground contact at 1.0 uses up
// the release but raises no dust, and a later one at 2.5 raises it; a first contact at 2.5 does
// both in one call, since mCollision is tested only on entry.
void PhysicPlayCollusionHandler::OnContactEnter(const km::ContactInfo& info) {
    const km::Collision* c = WithPoint(info);
    if (mCollision || !c) return;
    if (OnLayer(*c, "Ground")) {
        if (OwnSpeed(*c) > dropGroundSpeed) {
            mCollision = true;
            Dust(c->contacts[0].point, c->contactCount >= 2);
        }
    } else if (OnLayer(*c, "Fragment")) {
        return;
    }
    if (mSendOpenRigi || !mRigi.Get() || !(OwnSpeed(*c) > openRigiSpeed)) return;
    // Set before the list is read, so a prop with no list is not looked up again at later
    // contacts.
    mSendOpenRigi = true;
    const PhysicPlayBreakCtrl* prop = breakCtrl.Get();
    const physicplay::RigiBodyList list = physicplay::OwnList(prop ? prop->targetObj : nullptr);
    // An empty list must not go out: receivers would take it as a release of every prop.
    if (list.ids && !list.ids->empty()) physicplay::BroadcastOpen(list);
}

// ---- drop-break ----

void PhysicPlayDropBreakHandler::Awake() {
    mRigi = OwnBody(*this);
    km::Messenger::MarkAsPermanent(physicplay::kOpenAllRigibody);
    // The listener holds a handle instead of `this`, so a message that finds the component gone
    // calls nothing.
    const km::Handle<PhysicPlayDropBreakHandler> self = GetHandleAs<PhysicPlayDropBreakHandler>();
    open_ = km::Subscription(km::Messenger::AddListener<physicplay::RigiBodyList>(
        physicplay::kOpenAllRigibody, [self](const physicplay::RigiBodyList& list) {
            if (PhysicPlayDropBreakHandler* h = self.Get()) h->OnOpenRigibody(list);
        }));
    CopyFromProp();
}

// A template sets the prop after the component is made: the copy is taken again before the first
// frame.
void PhysicPlayDropBreakHandler::Start() {
    if (!mRigi.Get()) mRigi = OwnBody(*this);
    CopyFromProp();
}

// Without a prop the present values stay; the defaults allow ground breaks and, being 0, switch
// off the pound and fall routes.
void PhysicPlayDropBreakHandler::CopyFromProp() {
    const PhysicPlayBreakCtrl* prop = breakCtrl.Get();
    if (!prop) return;
    mIsGroundBreak = prop->isGroundBreak;
    mPoundSpeed = prop->poundSpeed;
    mFallOffHeight = prop->fallOffHeight;
}

void PhysicPlayDropBreakHandler::OnDestroy() {
    open_.Cancel();
}

// Arms the contact checks. ModelShown comes first because it also rules out a null prop. A further
// release that names the prop records the origin anew, and the fall distance is then measured from
// there.
void PhysicPlayDropBreakHandler::OnOpenRigibody(const physicplay::RigiBodyList& list) {
    const PhysicPlayBreakCtrl* prop = breakCtrl.Get();
    if (!ModelShown(prop)) return;
    if (!list.Releases(physicplay::RowId(prop->targetObj))) return;
    IsCheckCollision = true;
    mOriginPos = GetGameObject()->GetTransform().GetPosition();
}

void PhysicPlayDropBreakHandler::Update() {
    if (!(mFallOffHeight > 0.0f) || mCollision || !IsCheckCollision || mFallDone) return;
    // Straight-line distance, so sideways travel counts: with a limit of 3, a body released at (0,
    // 5, 0) and now at (2, 2.5, 0) has moved about 3.2 and is marked. The mark stays if it moves
    // back.
    if (glm::distance(mOriginPos, GetGameObject()->GetTransform().GetPosition()) > mFallOffHeight)
        mFallDone = true;
}

void PhysicPlayDropBreakHandler::OnContactEnter(const km::ContactInfo& info) {
    if (!IsCheckCollision || mCollision) return;
    const km::Collision* c = WithPoint(info);
    if (!c || OnLayer(*c, "Fragment")) return;
    PhysicPlayBreakCtrl* prop = breakCtrl.Get();
    if (!prop) return;
    // A completed fall skips these tests, so even a slow touch by another drop-break prop then
    // breaks it.
    if (!mFallDone) {
        const km::GameObject* other = info.otherObject.Get();
        if (other && other->GetComponent<PhysicPlayDropBreakHandler>()) return;
        if (OnLayer(*c, "Ground") || OnLayer(*c, "Wall")) {
            if (!mRigi.Get() || !(OwnSpeed(*c) > 0.1f) || !mIsGroundBreak) return;
        } else {
            const km::Rigidbody* body = c->otherRigidbody.Get();
            // Here the other body's speed decides, not its own. With poundSpeed 4, a body of mass
            // 5 arriving at 6 breaks the prop; the same body at 3, or one of mass 1 at 6, does
            // not.
            if (!(mPoundSpeed > 0.0f) || !body || !(body->GetMass() > 1.0f) ||
                !(OtherSpeed(*c) > mPoundSpeed))
                return;
        }
    }
    mCollision = true;
    Break(*prop, *c);
}

// ---- blast contact ----

void PhysicPlayBoomCollusionHandler::Awake() {
    mRigi = OwnBody(*this);
    if (const PhysicPlayBreakCtrl* prop = breakCtrl.Get()) mPoundSpeed = prop->poundSpeed;
}

void PhysicPlayBoomCollusionHandler::Start() {
    if (!mRigi.Get()) mRigi = OwnBody(*this);
    if (const PhysicPlayBreakCtrl* prop = breakCtrl.Get()) mPoundSpeed = prop->poundSpeed;
}

void PhysicPlayBoomCollusionHandler::OnDestroy() {
    mSoundCor.Cancel();
}

void PhysicPlayBoomCollusionHandler::OnContactEnter(const km::ContactInfo& info) {
    PhysicPlayBreakCtrl* prop = breakCtrl.Get();
    if (!ModelShown(prop)) return;
    // Runs before the contact is judged, so touching a piece, or a touch too slow to break
    // anything, also starts the sound.
    mSoundCor.Start(prop->rollSoundTime);
    const km::Collision* c = WithPoint(info);
    if (mCollision || !c || !(mPoundSpeed > 0.0f) || OnLayer(*c, "Fragment")) return;
    // The insulator flag is reached through the other object's landing handler; an object without
    // one is judged by speed alone.
    if (const km::GameObject* other = info.otherObject.Get())
        if (const auto* h = other->GetComponent<PhysicPlayCollusionHandler>())
            if (const PhysicPlayBreakCtrl* p = h->breakCtrl.Get(); p && p->isInsulator) return;
    // One fast side is enough: with a limit of 4, an own speed of 0.5 against 5 breaks the prop. A
    // side without a rigid body does not count.
    const bool otherFast = c->otherRigidbody.Get() && OtherSpeed(*c) > mPoundSpeed;
    const bool ownFast = mRigi.Get() && OwnSpeed(*c) > mPoundSpeed;
    if (!otherFast && !ownFast) return;
    mCollision = true;
    Break(*prop, *c);
}

// ---- boulder ----

void PhysicPlayRollCollusionHandler::Awake() {
    mRigi = OwnBody(*this);
}

void PhysicPlayRollCollusionHandler::OnDestroy() {
    mSoundCor.Cancel();
}

// The handler's own breakCtrl supplies just the sound time; the prop that breaks belongs to the
// object hit, whether or not it was released. Failed tests leave mCollision false, so a boulder
// can bump the ground first and still smash ice later.
void PhysicPlayRollCollusionHandler::OnContactEnter(const km::ContactInfo& info) {
    if (const PhysicPlayBreakCtrl* prop = breakCtrl.Get()) mSoundCor.Start(prop->rollSoundTime);
    const km::Collision* c = WithPoint(info);
    if (mCollision || !c) return;
    if (!mRigi.Get()) mRigi = OwnBody(*this);
    const km::GameObject* other = info.otherObject.Get();
    if (!mRigi.Get() || OwnSpeed(*c) < 0.3f || !other || !other->CompareTag("ice")) return;
    const auto* ice = other->GetComponent<PhysicPlayDropBreakHandler>();
    PhysicPlayBreakCtrl* prop = ice ? ice->breakCtrl.Get() : nullptr;
    if (!prop) return;
    mCollision = true;
    Break(*prop, *c);
}

KM_COMPONENT(PhysicPlayCollusionHandler, "PhysicPlayCollusionHandler",
             km::Field("dropGroundSpeed", &PhysicPlayCollusionHandler::dropGroundSpeed),
             km::Field("openRigiSpeed", &PhysicPlayCollusionHandler::openRigiSpeed),
             km::Field("breakCtrl", &PhysicPlayCollusionHandler::breakCtrl));
KM_COMPONENT(PhysicPlayDropBreakHandler, "PhysicPlayDropBreakHandler",
             km::Field("breakCtrl", &PhysicPlayDropBreakHandler::breakCtrl));
KM_COMPONENT(PhysicPlayBoomCollusionHandler, "PhysicPlayBoomCollusionHandler",
             km::Field("breakCtrl", &PhysicPlayBoomCollusionHandler::breakCtrl));
KM_COMPONENT(PhysicPlayRollCollusionHandler, "PhysicPlayRollCollusionHandler",
             km::Field("breakCtrl", &PhysicPlayRollCollusionHandler::breakCtrl),
             km::Field("viewRadius", &PhysicPlayRollCollusionHandler::viewRadius),
             km::Field("viewAngleStep", &PhysicPlayRollCollusionHandler::viewAngleStep));
