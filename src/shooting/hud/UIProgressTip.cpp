/*
 * Drives a ring of dots from two sources that share one painting routine. Update accumulates frame
 * time into progress and lights dots, while a cancel hands the reached progress to a tween that
 * runs it down to zero and darkens them. Both routes end in OnReset, which hides the holder and
 * clears the counters. Awake has to collect exactly maxCount images first, because painting is
 * skipped for any other number.
 */
#include "shooting/hud/UIProgressTip.h"

#include <cmath>

#include "battle/view/ShootView.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Math.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "frame/core/Core.h"
#include "shooting/player/PlayerInfo.h"
#include "ui/UIManager.h"

namespace {

constexpr glm::vec4 kLit{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kDark{1.0f, 1.0f, 1.0f, 0.0f};

}  // namespace

void UIProgressTip::Awake() {
    Qel::Data::PlayerProxy* proxy =
        QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    // The level is read once here, so a later change does not affect Open. Without a proxy it is
    // 0, which passes the level test there.
    maxValue = proxy ? proxy->maxlevel() : 0;
    km::GameObject* point = goPoint.Get();
    km::GameObject* holder = parentTrans.Get();
    km::Image* first = point ? point->GetComponent<km::Image>() : nullptr;
    if (!first || !holder) return;
    pointList.push_back(first->GetHandleAs<km::Image>());
    for (int32_t i = 0; i + 1 < maxCount; ++i) {
        km::GameObject* copy = km::Instantiate(*point, &holder->GetTransform());
        if (!copy) continue;
        km::Transform& t = copy->GetTransform();
        t.SetLocalPosition(point->GetTransform().GetLocalPosition());
        // The 30 degree step is fixed and not derived from maxCount: with 12 dots the last copy, i
        // = 10, is turned by -330 degrees and closes the circle.
        t.SetLocalRotation(km::math::Euler(0.0f, 0.0f, -30.0f * static_cast<float>(i + 1)));
        t.SetLocalScale(point->GetTransform().GetLocalScale());
        if (km::Image* image = copy->GetComponent<km::Image>())
            pointList.push_back(image->GetHandleAs<km::Image>());
    }
}

bool UIProgressTip::Open() const {
    const ShootView* v = view.Get();
    const std::shared_ptr<PlayerInfo> player = v ? v->Player() : nullptr;
    return player && UIManager::showPrepareProgress(player->choosenFieldID) && maxValue < 4;
}

void UIProgressTip::OnPrepareShoot(float seconds) {
    if (!Open()) return;
    // No time to fill over: the dot count would be infinite or not a number.
    if (!(seconds > 0.0f)) {
        OnReset();
        return;
    }
    // An emptying tween still running from an earlier cancel has to stop here, or its completion
    // would call OnReset and end the new filling.
    km::Tweens::Kill(emptying_);
    startTiming = true;
    length = seconds;
    if (km::GameObject* holder = parentTrans.Get()) holder->SetActive(true);
}

void UIProgressTip::OnCancelPrepare() {
    if (!Open()) return;
    startTiming = false;
    km::Tweens::Kill(emptying_);
    const km::Handle<UIProgressTip> self = GetHandleAs<UIProgressTip>();
    // The tween starts from the progress reached so far: at 0.5 of 12 dots, indexes 5 down to 0 go
    // dark. Its callbacks hold a handle, not a pointer, so they do nothing once the tip is gone.
    emptying_ = km::Tweens::Value(
                    progress, 0.0f, kEmptyingSeconds,
                    [self](float v) {
                        if (UIProgressTip* tip = self.Get()) tip->PlayRotateAni(v, true);
                    },
                    GetGameObject())
                    .OnComplete([self] {
                        if (UIProgressTip* tip = self.Get()) tip->OnReset();
                    });
}

void UIProgressTip::OnReset() {
    startTiming = false;
    if (km::GameObject* holder = parentTrans.Get()) holder->SetActive(false);
    progress = 0.0f;
    length = 0.0f;
    timer = 0.0;
    for (const auto& h : pointList)
        if (km::Image* dot = h.Get(); dot && dot->color == kLit) dot->color = kDark;
}

void UIProgressTip::PlayRotateAni(float value, bool isCancel) {
    if (static_cast<int32_t>(pointList.size()) != maxCount) return;
    // The tolerance is taken off before rounding up, so a sum that lands a hair above 6 still
    // gives 6 dots and not 7. A value of 0.3 gives 3.6 and so 4 dots; 0 gives none.
    const double n =
        std::ceil(static_cast<double>(maxCount) * static_cast<double>(value) - km::Time::kDueTolerance);
    for (size_t i = 0; i < pointList.size(); ++i) {
        km::Image* dot = pointList[i].Get();
        if (!dot) continue;
        const bool below = static_cast<double>(i) < n;
        if (!isCancel && below && dot->color.w == 0.0f) dot->color = kLit;
        if (isCancel && !below && dot->color.w == 1.0f) dot->color = kDark;
    }
}

void UIProgressTip::Update() {
    if (!startTiming) return;
    timer += km::Time::DeltaTime();
    progress = static_cast<float>(timer / static_cast<double>(length));
    PlayRotateAni(progress, false);
    // The reset comes after painting. Progress may pass 1 on the last frame, which merely lights
    // the whole ring before it is hidden.
    if (km::Time::Reached(timer, static_cast<double>(length))) OnReset();
}

void UIProgressTip::OnDestroy() {
    km::Tweens::Kill(emptying_);
}

KM_COMPONENT(UIProgressTip, "UIProgressTip", km::Field("parentTrans", &UIProgressTip::parentTrans),
             km::Field("goPoint", &UIProgressTip::goPoint), km::Field("maxCount", &UIProgressTip::maxCount),
             km::Field("view", &UIProgressTip::view));
