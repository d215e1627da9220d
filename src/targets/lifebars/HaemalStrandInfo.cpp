/*
 * Runs the row of life pips on one target: setup turns pips on and widens the background, and each
 * later hit empties a single pip. OnInit has to come before the first hit, because it hides the
 * bar that OnBeingHit turns on again. A hit sets off a chain in which each step starts the next: a
 * delayed call, then a tween of the fill amount, then Break if that was the final pip. The steps
 * carry handles instead of pointers, since the bar may be destroyed between them.
 */
#include "targets/lifebars/HaemalStrandInfo.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frame/async/CorvaneGame.h"
#include "targets/behaviours/burst/PartsBurst.h"

KM_COMPONENT(HaemalStrandInfo, "HaemalStrandInfo", km::Field("mContentBG", &HaemalStrandInfo::mContentBG),
             km::Field("itemRect", &HaemalStrandInfo::itemRect),
             km::Field("mTrans", &HaemalStrandInfo::mTrans), km::Field("spacing", &HaemalStrandInfo::spacing),
             km::Field("goFX", &HaemalStrandInfo::goFX), km::Field("shield", &HaemalStrandInfo::shield),
             km::Field("ani", &HaemalStrandInfo::ani));

namespace {

// Gives null for a missing or childless pip as well as for a first child without an image, so the
// caller needs one test only.
km::Image* FillOf(km::GameObject* pip) {
    if (!pip || pip->GetTransform().GetChildCount() == 0) return nullptr;
    return pip->GetTransform().GetChild(0)->GetGameObject()->GetComponent<km::Image>();
}

}  // namespace

void HaemalStrandInfo::OnInit(int32_t life) {
    currHP = life - 1;
    OnInitHaemalStrand(life - 1);
    GetGameObject()->SetActive(false);
}

void HaemalStrandInfo::OnInitHaemalStrand(int32_t count) {
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(mTrans.size()); ++i)
        if (km::GameObject* pip = mTrans[static_cast<size_t>(i)].Get()) pip->SetActive(true);
    if (km::RectTransform* bg = mContentBG.Get()) {
        const glm::vec2 size = bg->GetSizeDelta();
        // The width is added to the present one, so a second call on the same bar would widen it
        // again. With life 4 and spacing 16, count is 3 and the background grows by 48.
        bg->SetSizeDelta(glm::vec2(size.x + spacing * static_cast<float>(count), size.y));
    }
}

void HaemalStrandInfo::OnBeingHit(int32_t mCurrHp) {
    // There is one pip fewer than lives, so the killing hit has no pip to empty and returns before
    // showing the bar.
    if (mCurrHp <= 0) return;
    km::GameObject* bar = GetGameObject();
    bar->SetActive(true);
    // With life 4 the pips 0 to 2 are on; the first single-point hit leaves 3 and picks index 2,
    // the last one shown.
    km::GameObject* pip = mCurrHp - 1 < static_cast<int32_t>(mTrans.size())
                              ? mTrans[static_cast<size_t>(mCurrHp - 1)].Get()
                              : nullptr;
    km::Image* fill = FillOf(pip);
    if (km::ClipPlayer* clip = ani.Get()) {
        if (km::AnimationState* s = clip->GetState(kHitClip)) s->SetSpeed(0.18f);
        clip->Play(kHitClip);
    }
    if (!fill) return;
    // The start value is read at the moment of the hit, not when the delayed tween begins.
    const float from = fill->GetFillAmount();
    const km::Handle<HaemalStrandInfo> self = GetHandleAs<HaemalStrandInfo>();
    const km::Handle<km::Image> image = fill->GetHandleAs<km::Image>();
    const bool last = mCurrHp == 1;
    km::Tweens::DelayedCall(bar, 0.5, [self, image, from, last] {
        HaemalStrandInfo* info = self.Get();
        if (!info || !image.Get()) return;
        km::Tweens::Value(
            from, 0.0f, 0.2,
            [image](float v) {
                if (km::Image* i = image.Get()) i->SetFillAmount(v);
            },
            info->GetGameObject())
            .OnComplete([self, last] {
                HaemalStrandInfo* done = self.Get();
                if (done && last) done->Break();
            });
    });
}

void HaemalStrandInfo::Break() {
    km::GameObject* fx = nullptr;
    if (goFX) {
        const km::GameObject* at = shield.Get();
        fx = km::Instantiate(*goFX, nullptr);
        // The effect appears at the shield, or at this component's own position when no shield is
        // set.
        if (fx) {
            fx->GetTransform().SetPosition(at ? at->GetTransform().GetPosition()
                                              : GetTransform().GetPosition());
            corvane::PlayParticles(*fx);
        }
    }
    if (!fx) km::Log::Error("FX IS NULL");
    const km::Handle<km::GameObject> bar = GetGameObject()->GetHandle();
    corvane::Game::DelayedCall(
        [bar] {
            if (km::GameObject* b = bar.Get()) b->SetActive(false);
        },
        0.5f);
}
