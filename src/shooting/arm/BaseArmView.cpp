/*
 * Supplies the helpers the views' frame watch is built from, one-shot callback firing and a state
 * test that tolerates a missing animator, and registers the three animator handles as fields.
 */
#include "shooting/arm/BaseArmView.h"

#include <utility>

#include "engine/content/ComponentRegistry.h"

void BaseArmView::FireOnce(Callback& cb) {
    if (!cb) return;
    Callback run = std::move(cb);
    // A moved-from std::function has an unspecified value, so this explicit null is what makes the
    // slot test empty.
    cb = nullptr;
    run();
}

void BaseArmView::FireOnce(ReadyCallback& cb, km::Animator* animator, const std::string& state) {
    if (!cb) return;
    ReadyCallback run = std::move(cb);
    cb = nullptr;
    run(animator, state);
}

bool BaseArmView::InState(const km::Animator* animator, std::string_view state) {
    return animator && animator->GetCurrentStateInfo(0).IsName(state);
}

KM_COMPONENT(BaseArmView, "BaseArmView", km::Field("gunAnimator", &BaseArmView::gunAnimator),
             km::Field("armAnimator", &BaseArmView::armAnimator),
             km::Field("shellAnimator", &BaseArmView::shellAnimator));
