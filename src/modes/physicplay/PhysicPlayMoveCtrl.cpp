/*
 * Moves an object along a straight line on the real-time clock and sets the props it carries to
 * the same displacement. Start records the props and both end points, then calls Play at once or
 * through a delayed call. Play only stamps the time and raises mIsUpdate; Update does the moving
 * and decides what follows a finished pass. mLastUpdateTime is the zero point of the current wait
 * or pass, so whatever begins a new one must reset it.
 */
#include "modes/physicplay/PhysicPlayMoveCtrl.h"

#include <algorithm>

#include "battle/match/ShootMediator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "frame/async/CorvaneGame.h"
#include "modes/physicplay/PhysicPlayBreakCtrl.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetData.h"
#include "targets/model/TargetObject.h"

namespace {

float RealNow() {
    return static_cast<float>(km::Time::RealTime());
}

}  // namespace

void PhysicPlayMoveCtrl::Start() {
    // The props' positions and `from` have to be taken before anything moves, because Update adds
    // the mover's displacement from `from` to the recorded positions.
    Carry();
    from = GetGameObject()->GetTransform().GetPosition();
    to = moveDestPos;
    if (during <= 0.0f) return;
    if (delay != 0.0f) {
        mCor = corvane::Game::DelayedCall([this] { Play(); }, delay, this);
    } else {
        Play();
    }
}

void PhysicPlayMoveCtrl::Play() {
    mLastUpdateTime = RealNow();
    mIsUpdate = true;
}

void PhysicPlayMoveCtrl::Carry() {
    const PhysicPlayBreakCtrl* prop = breakCtrl.Get();
    const TargetObject* own = prop ? prop->targetObj : nullptr;
    const TargetData* data = own ? own->m_shape.Get() : nullptr;
    if (!data || data->moveRigiBody.empty()) return;
    TargetManager* mgr = own->GetTargetMgr();
    // Keeps the manager alive until the end of the method when it comes from Instance(), since
    // `mgr` and `targets` only refer to it.
    std::shared_ptr<TargetManager> fallback;
    if (!mgr) {
        fallback = TargetManager::Instance();
        mgr = fallback.get();
    }
    if (!mgr) return;
    const ShootMediator* match = own->mediator();
    const int32_t round = match && match->CurPlayer ? match->CurPlayer->curRound : 0;
    const TargetManager::TargetList& targets = mgr->GetRoundTargets(round);
    for (const int32_t id : data->moveRigiBody) {
        const auto it = std::find_if(targets.begin(), targets.end(), [id](const TargetObject* t) {
            return t && !t->IsDead && t->m_targetData.ID == id;
        });
        km::GameObject* shape = it != targets.end() ? (*it)->m_objShape.Get() : nullptr;
        if (!shape) continue;
        // The two lists are read by the same index in Update, so they must grow together. An id
        // listed twice just places the same shape twice.
        mSubList.push_back(shape->GetHandle());
        mSubOriginPosList.push_back(shape->GetTransform().GetPosition());
        std::vector<km::Rigidbody*> bodies;
        shape->GetComponentsInChildren(bodies, true);
        for (km::Rigidbody* b : bodies)
            carriedBodies_.push_back(b->GetHandleAs<km::Rigidbody>());
    }
}

// A carried prop moves with the mover: a release does not make it fall off.
void PhysicPlayMoveCtrl::Hold() {
    for (const auto& h : carriedBodies_) {
        if (km::Rigidbody* b = h.Get(); b && !b->IsKinematic()) {
            b->SetKinematic(true);
            b->SetUseGravity(false);
            b->SetVelocity(glm::vec3(0.0f));
        }
    }
}

void PhysicPlayMoveCtrl::Update() {
    if (!mIsUpdate) return;
    const float now = RealNow();
    if (delay > 0.0f) {
        if (!(now - mLastUpdateTime > delay)) return;
        mLastUpdateTime = now;
        // Zeroing the delay makes this wait happen once; later passes of Loop and PingPang follow
        // without a pause.
        delay = 0.0f;
    }
    const float e = now - mLastUpdateTime;
    if (e < during) {
        // With `during` 4 and 1 second elapsed, t is 0.25 forward or 0.75 in reverse; on a linear
        // curve from x 0 to x 10 that is 2.5 or 7.5.
        const float t = mReverse ? 1.0f - e / during : e / during;
        // The clamp keeps a curve that overshoots from carrying the mover beyond either end point.
        const float a = std::clamp(animationCurve.Evaluate(t), 0.0f, 1.0f);
        mPos = from + (to - from) * a;
        GetGameObject()->GetTransform().SetPosition(mPos);
        Hold();
        for (size_t i = 0; i < mSubList.size(); ++i)
            if (km::GameObject* sub = mSubList[i].Get())
                sub->GetTransform().SetPosition(mSubOriginPosList[i] + (mPos - from));
    }
    if (e > during) {
        switch (ballMoveType) {
            case MoveType::One:
                mIsUpdate = false;
                break;
            case MoveType::Loop:
                GetGameObject()->GetTransform().SetPosition(from);
                mLastUpdateTime = now;
                break;
            // The mover is not touched here; the next step starts from t near 1, or near 0 after a
            // reverse pass.
            case MoveType::PingPang:
                mReverse = !mReverse;
                mLastUpdateTime = now;
                break;
        }
    }
}

void PhysicPlayMoveCtrl::OnDestroy() {
    // The delayed call captured a plain `this`, so it must not run after the component is gone.
    corvane::Game::CancelCall(mCor);
    mCor = {};
    mIsUpdate = false;
}

KM_COMPONENT(PhysicPlayMoveCtrl, "PhysicPlayMoveCtrl", km::Field("breakCtrl", &PhysicPlayMoveCtrl::breakCtrl),
             km::Field("moveDestPos", &PhysicPlayMoveCtrl::moveDestPos),
             km::Field("during", &PhysicPlayMoveCtrl::during),
             km::Field("ballMoveType", &PhysicPlayMoveCtrl::ballMoveType),
             km::Field("delay", &PhysicPlayMoveCtrl::delay),
             km::Field("animationCurve", &PhysicPlayMoveCtrl::animationCurve));
