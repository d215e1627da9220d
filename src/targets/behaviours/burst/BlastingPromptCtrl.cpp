/*
 * Shows a prompt above a target's model shortly after OnInit, plays its enter clip and then its
 * cycle clip, and follows the model each frame until OnExplode removes it.
 */
#include "targets/behaviours/burst/BlastingPromptCtrl.h"

#include "engine/content/ComponentRegistry.h"
#include "frame/async/CorvaneGame.h"
#include "targets/model/TargetData.h"
#include "targets/model/TargetObject.h"

void BlastingPromptCtrl::OnInit(TargetObject* target) {
    if (target)
        if (TargetData* shape = target->m_shape.Get()) blastTrans = shape->GetGameObject()->GetHandle();
    // The timer holds a handle, so a prompt destroyed within the first 0.5 s is simply not shown.
    const km::Handle<BlastingPromptCtrl> self = GetHandleAs<BlastingPromptCtrl>();
    corvane::Game::DelayedCall(
        [self] {
            BlastingPromptCtrl* me = self.Get();
            if (!me || !me->goRoot.Get()) return;
            me->isEnter = true;
            me->goRoot.Get()->SetActive(true);
            km::ClipPlayer* ani = me->mAni.Get();
            if (!ani) return;
            ani->Play("BlastingPromptEnterAni");
            const km::Handle<km::ClipPlayer> a = me->mAni;
            corvane::Game::DelayedCall(
                [a] {
                    if (km::ClipPlayer* p = a.Get()) p->Play("BlastingPromptCycleAni");
                },
                ani->GetStateLength("BlastingPromptEnterAni"));
        },
        0.5f);
}

void BlastingPromptCtrl::OnExplode() {
    isEnter = false;
    km::GameObject::Destroy(GetGameObject());
}

void BlastingPromptCtrl::Update() {
    if (!isEnter) return;
    // A model at height 1 puts the prompt at 1.5; once the model is gone, the prompt stays put.
    if (km::GameObject* t = blastTrans.Get())
        GetGameObject()->GetTransform().SetPosition(t->GetTransform().GetPosition() +
                                                    glm::vec3(0.0f, 0.5f, 0.0f));
}

KM_COMPONENT(BlastingPromptCtrl, "BlastingPromptCtrl", km::Field("mAni", &BlastingPromptCtrl::mAni),
             km::Field("goRoot", &BlastingPromptCtrl::goRoot));
