/*
 * Connects the gold box to the panel's exit and manages a mirrored pair of effect copies. Start
 * installs the exit action, EnterMainPanel performs it, and OnDestroy finishes by playing the
 * entry clip on the parent's first child. The two effect handles are shared state: PlaySettleFx
 * fills them and DestroyFx clears away what they point to.
 */
#include "battle/settle/SettlePanelOfGolds.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "frame/mvc/OrvexFacade.h"
#include "menu/rating/ToEvaluate.h"
#include "rewards/box/OpenGoldBoxCtrl.h"

void SettlePanelOfGolds::Start() {
    if (OpenGoldBoxCtrl* box = openGoldBoxCtrl.Get()) {
        const km::Handle<SettlePanelOfGolds> self = GetHandleAs<SettlePanelOfGolds>();
        // The box keeps this action, so it holds a handle and does nothing if the panel is gone
        // when the gold is received. The assignment replaces any action set earlier.
        box->OnReceivedGolds = [self] {
            if (SettlePanelOfGolds* p = self.Get()) p->EnterMainPanel();
        };
    }
}

// The lookup is by position, so the object to show again must stay at index 0 under the parent; a
// panel placed first would find itself.
km::GameObject* SettlePanelOfGolds::ParentFirstChild() const {
    km::Transform* parent = GetTransform().GetParent();
    return parent && parent->GetChildCount() > 0 ? parent->GetChild(0)->GetGameObject() : nullptr;
}

void SettlePanelOfGolds::PlaySettleFx() {
    if (!goFx) return;
    km::GameObject* left = km::Instantiate(*goFx);
    km::GameObject* right = km::Instantiate(*goFx);
    if (!left || !right) return;
    go_fx_left = left->GetHandle();
    go_fx_right = right->GetHandle();
    // Mirroring negates x and the yaw and keeps the rest: a left copy at (-3, 2, 5) with yaw 30
    // puts the right one at (3, 2, 5) with yaw -30.
    const glm::vec3 pos = left->GetTransform().GetPosition();
    glm::vec3 euler = km::math::EulerAngles(left->GetTransform().GetRotation());
    euler.y = -euler.y;
    right->GetTransform().SetPosition({-pos.x, pos.y, pos.z});
    right->GetTransform().SetRotation(km::math::Euler(euler));
    if (auto* ps = left->GetComponent<km::ParticleSystem>()) ps->Play();
    // The delayed start depends on the effect copy and not on the panel, so if DestroyFx removes
    // the copy within the delay, the lookup finds nothing and the step is skipped.
    const km::Handle<km::GameObject> later = go_fx_right;
    km::Tweens::DelayedCall(kRightFxDelay, [later] {
        if (km::GameObject* o = later.Get())
            if (auto* ps = o->GetComponent<km::ParticleSystem>()) ps->Play();
    });
}

// EnterMainPanel and OnDestroy both come here, so on the usual exit it runs twice and must cope
// with copies that are already gone.
void SettlePanelOfGolds::DestroyFx() {
    km::GameObject::Destroy(go_fx_left.Get());
    km::GameObject::Destroy(go_fx_right.Get());
}

void SettlePanelOfGolds::EnterMainPanel() {
    if (km::GameObject* first = ParentFirstChild()) first->SetActive(true);
    km::GameObject::Destroy(GetGameObject());
    DestroyFx();
    OrvexFacade::Instance().SendNotification("ready");
}

void SettlePanelOfGolds::OnDestroy() {
    DestroyFx();
    // This runs however the panel is destroyed, not just through EnterMainPanel. The speed is set
    // before Play; at 0.7 a clip of 1 s takes about 1.43 s.
    if (km::GameObject* first = ParentFirstChild())
        if (auto* player = first->GetComponent<km::ClipPlayer>();
            player && player->HasState(kEnterMapViewAni)) {
            if (km::AnimationState* s = player->GetState(kEnterMapViewAni)) s->SetSpeed(kEnterMapViewSpeed);
            player->Play(kEnterMapViewAni);
        }
    DoJob = nullptr;
}

void SettlePanelOfGolds::Worker(const StageWrapperData& wrapperData) {
    ToEvaluate::worker(wrapperData);
}

KM_COMPONENT(SettlePanelOfGolds, "SettlePanelOfGolds", km::Field("goFx", &SettlePanelOfGolds::goFx),
             km::Field("openGoldBoxCtrl", &SettlePanelOfGolds::openGoldBoxCtrl),
             km::Op("PlaySettleFx", &SettlePanelOfGolds::PlaySettleFx));
