/*
 * Builds and steers the markers of one wave and shows how many of its targets are left. OnWaveInit
 * clears the previous wave through Init, creates an arrow and a sign per target, stores them in
 * dicTargetSign and then starts them all; hits, pauses, speed changes and game over are passed on
 * to the stored markers. A marker reports back through OnMarkerGone, which lowers the count. The
 * entries hold raw target pointers, so a method here that reads a target from them first asks
 * TargetsAlive.
 */
#include "ui/hud/TargetStateContrlUI.h"

#include <fmt/format.h>

#include "engine/anim/AnimationState.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/tween/Tweens.h"
#include "frame/res/ResourcePaths.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetObject.h"
#include "ui/hud/TargetItemUI.h"

namespace {

int RealTargetCount(TargetManager* mgr, int round) {
    return mgr ? static_cast<int>(mgr->foundRealTarget(round).size()) : 0;
}

// A missing mark reads as 0, here and in AnchoredX.
float LocalX(const km::RectTransform* rect) {
    return rect ? rect->GetGameObject()->GetTransform().GetLocalPosition().x : 0.0f;
}

float AnchoredX(const km::RectTransform* rect) {
    return rect ? rect->GetAnchoredPosition().x : 0.0f;
}

}  // namespace

void TargetStateContrlUI::Awake() {
    FindUiCamera();
}

// Called at Awake and again for each wave, so a camera that was not there yet, or has been
// replaced since, is picked up later. A handle that is still good is kept without a search.
void TargetStateContrlUI::FindUiCamera() {
    if (uiCamera) return;
    km::GameObject* go = km::GameObject::Find("UICamera");
    km::Camera* cam = go ? go->GetComponent<km::Camera>() : nullptr;
    uiCamera = cam ? cam->GetHandleAs<km::Camera>() : km::Handle<km::Camera>();
}

void TargetStateContrlUI::OnDestroy() {
    dicTargetSign.clear();
    ltDescr.Kill();
    ltDescr = {};
}

void TargetStateContrlUI::ShowCount() {
    if (km::Text* t = targetCount.Get())
        t->SetText(fmt::format("{0}/{1}", residueTargetCount, currRoundTargetCount));
}

// Writes only the text. The stored counts stay as they are, so the next ShowCount replaces what is
// shown here.
void TargetStateContrlUI::SetTargetCount(TargetManager* targetMgr, int currRound) {
    const int n = RealTargetCount(targetMgr, currRound);
    if (km::Text* t = targetCount.Get()) t->SetText(fmt::format("{0}/{1}", n, n));
}

void TargetStateContrlUI::PlayReadyAni() {
    if (km::ClipPlayer* a = goAni.Get()) {
        // PauseReadyAni may have left the speed at 0, and the clip would then start frozen.
        if (km::AnimationState* s = a->GetState(kReadyClip)) s->SetSpeed(1.0f);
        a->Play(kReadyClip);
    }
}

float TargetStateContrlUI::ReadyTime() const {
    const km::ClipPlayer* a = goAni.Get();
    return a ? a->GetStateLength(kReadyClip) : 0.0f;
}

// Speed 0 holds the clip in its current pose, and only while it is playing; resuming sets the
// speed back to 1 in either case.
void TargetStateContrlUI::PauseReadyAni(bool isPause) {
    km::ClipPlayer* a = goAni.Get();
    km::AnimationState* s = a ? a->GetState(kReadyClip) : nullptr;
    if (!s) return;
    if (!isPause)
        s->SetSpeed(1.0f);
    else if (a->IsPlaying(kReadyClip))
        s->SetSpeed(0.0f);
}

void TargetStateContrlUI::ClearMarkers() {
    for (auto& [target, handle] : dicTargetSign) {
        TargetItemUI* marker = handle.Get();
        if (!marker) continue;
        // Killed ahead of the destroys, so no slide of the old wave can still finish and take one
        // off the new wave's count.
        marker->ltdDelay.Kill();
        marker->ltdContrl.Kill();
        // The sign sits under the track or the HUD, not under the marker, so destroying the marker
        // alone would leave it behind.
        if (km::GameObject* sign = marker->signSlider.Get()) km::GameObject::Destroy(sign);
        km::GameObject::Destroy(marker->GetGameObject());
    }
    dicTargetSign.clear();
}

// Both counts start equal, so a wave of 5 shows "5/5". Markers of an earlier wave are removed
// here, which is why OnWaveInit calls this before it creates its own.
void TargetStateContrlUI::Init(TargetManager* targetMgr, int currRound, int targetCount_) {
    (void)currRound;
    currRoundTargetCount = residueTargetCount = targetCount_;
    ShowCount();
    ClearMarkers();
    managerKnown_ = false;
    manager_.reset();
    if (targetMgr) {
        // The targets' lifetime can be watched only when the given manager is the current shared
        // instance. manager_ does not keep it alive; it only lets TargetsAlive notice that it has
        // gone.
        const std::shared_ptr<TargetManager> current = TargetManager::Instance();
        if (current.get() == targetMgr) {
            manager_ = current;
            managerKnown_ = true;
        }
    }
}

void TargetStateContrlUI::OnReset(TargetManager* targetMgr, int currRound, int targetCount) {
    Init(targetMgr, currRound, targetCount);
}

// Without a manager to watch, the targets are taken to be there; only a known manager that has
// expired gives false.
bool TargetStateContrlUI::TargetsAlive() const {
    return !managerKnown_ || !manager_.expired();
}

void TargetStateContrlUI::OnWaveInit(TargetManager* targetMgr, int currRound) {
    const TargetManager::TargetList wave =
        targetMgr ? targetMgr->foundRealTarget(currRound) : TargetManager::TargetList{};
    Init(targetMgr, currRound, static_cast<int>(wave.size()));
    FindUiCamera();
    km::Transform* hud = &GetGameObject()->GetTransform();
    km::GameObject* track = slider.Get();
    int n = 0;
    for (TargetObject* target : wave) {
        // Counted up before anything can fail, so the numbers follow the places in the wave: if
        // the second arrow cannot be created, the labels read 1, 3, 4.
        ++n;
        km::GameObject* arrow = km::Instantiate(ResourcePaths::EnterArrow, hud);
        TargetItemUI* marker = arrow ? arrow->GetComponent<TargetItemUI>() : nullptr;
        if (!marker) {
            if (arrow) km::GameObject::Destroy(arrow);
            continue;
        }
        km::GameObject* sign =
            km::Instantiate(ResourcePaths::TargetSign, track ? &track->GetTransform() : hud);
        auto* image = arrow->GetComponent<km::Image>();
        marker->mImage = image ? image->GetHandleAs<km::Image>() : km::Handle<km::Image>();
        // Picture and number stay off until the marker's start delay has passed; OnTargetActive on
        // the marker then turns both on.
        if (image) image->SetEnabled(false);
        marker->targetUI = GetHandleAs<TargetStateContrlUI>();
        marker->uiCamera = uiCamera;
        marker->mCanvas = mCanvas;
        if (km::Text* number = marker->sequenceTxt.Get()) {
            number->SetText(std::to_string(n));
            number->SetEnabled(false);
        }
        if (sign) {
            marker->signSlider = sign->GetHandle();
            sign->SetActive(false);
            // The start mark's local position is copied unchanged, which puts the sign on the mark
            // as long as both share a parent.
            if (const km::RectTransform* start = startPos.Get())
                sign->GetTransform().SetLocalPosition(
                    start->GetGameObject()->GetTransform().GetLocalPosition());
        }
        dicTargetSign.emplace_back(target, marker->GetHandleAs<TargetItemUI>());
    }
    // Started only once the whole wave is stored, because this call walks dicTargetSign.
    OnTargetActive();
}

void TargetStateContrlUI::OnTargetActive() {
    if (!TargetsAlive()) return;
    const float end = AnchoredX(endPos.Get());
    for (auto& [target, handle] : dicTargetSign) {
        TargetItemUI* marker = handle.Get();
        if (!marker || !target) continue;
        // Arrow and sign get the same delay, but as two separate timers, since a pause holds only
        // the sign's.
        const float delay = target->m_targetData.CtrlAniStartDelay;
        marker->OnTargetActive(delay, target);
        marker->OnPlayAni(delay, end, target);
    }
}

// Compares pointers without reading the target, so it also works for one whose manager is gone.
// The result is null for an unknown target and for a marker that no longer exists.
TargetItemUI* TargetStateContrlUI::MarkerOf(const TargetObject* target) const {
    for (const auto& [t, handle] : dicTargetSign)
        if (t == target) return handle.Get();
    return nullptr;
}

void TargetStateContrlUI::OnTargetDie(TargetObject* targetObj) {
    if (TargetItemUI* marker = targetObj ? MarkerOf(targetObj) : nullptr) marker->OnTargetDestroy();
}

// Reached from a marker's OnTargetDestroy, whose latch keeps it to one call per marker, so a hit
// and a finished slide for the same target lower the count by one, not two.
void TargetStateContrlUI::OnMarkerGone() {
    residueTargetCount -= 1;
    ShowCount();
}

void TargetStateContrlUI::OnPauseOrStart(bool isPause) {
    // The markers are paused in any case; the targets are touched only while their manager is
    // there.
    const bool alive = TargetsAlive();
    for (auto& [target, handle] : dicTargetSign) {
        if (TargetItemUI* marker = handle.Get()) marker->OnPause(isPause);
        if (alive && target) target->PauseDelayTarget(isPause);
    }
}

// Gives each moving sign the time it still needs at the new speed: the share of the track left,
// times the full play time. With marks at -300 and 300, a sign at 0 and a play time of 4 s, the
// share is 0.5 and the new slide takes 2 s.
void TargetStateContrlUI::OnChangeTargetSpeed() {
    if (!TargetsAlive()) return;
    const float start = LocalX(startPos.Get());
    const float end = LocalX(endPos.Get());
    const float endAnchored = AnchoredX(endPos.Get());
    for (auto& [target, handle] : dicTargetSign) {
        TargetItemUI* marker = handle.Get();
        km::GameObject* sign = marker ? marker->signSlider.Get() : nullptr;
        // A sign still in its start delay is left out, as its slide reads the speed when the delay
        // ends.
        if (!marker || !marker->isPlaying || !sign || !target) continue;
        const float span = end - start;
        const float left = span != 0.0f ? (end - sign->GetTransform().GetLocalPosition().x) / span : 0.0f;
        const float duration = left * TargetItemUI::PlayTime(*target);
        // A duration of 0 means the sign is at the end mark or there is no usable play time; its
        // slide is then left alone.
        if (duration != 0.0f) marker->SetSignSliderSpeed(endAnchored, duration);
    }
}

// Only the arrows go; the signs, their slides and the count are not touched.
void TargetStateContrlUI::OnGameOver() {
    for (auto& [target, handle] : dicTargetSign)
        if (TargetItemUI* marker = handle.Get()) marker->HideArrow();
}

void TargetStateContrlUI::ShowOrHideTapTips(bool isShow) {
    km::GameObject* tips = tapTips.Get();
    if (!isShow) {
        if (tips) tips->SetActive(false);
        return;
    }
    if (tips) tips->SetActive(true);
    km::ClipPlayer* ani = tapAni.Get();
    if (!ani) return;
    ani->Play(kTapEnterClip);
    const km::Handle<km::ClipPlayer> held = tapAni;
    // Showing the tips again restarts the enter clip, so the earlier delayed call has to go or it
    // would cut in with kTapClip halfway through.
    ltDescr.Kill();
    ltDescr =
        km::Tweens::DelayedCall(km::TweenTarget(GetGameObject()), ani->GetStateLength(kTapEnterClip), [held] {
            if (km::ClipPlayer* a = held.Get()) a->Play(kTapClip);
        });
}

KM_COMPONENT(TargetStateContrlUI, "TargetStateContrlUI", km::Field("slider", &TargetStateContrlUI::slider),
             km::Field("startPos", &TargetStateContrlUI::startPos),
             km::Field("endPos", &TargetStateContrlUI::endPos),
             km::Field("targetCount", &TargetStateContrlUI::targetCount),
             km::Field("tapTips", &TargetStateContrlUI::tapTips),
             km::Field("goAni", &TargetStateContrlUI::goAni),
             km::Field("tapAni", &TargetStateContrlUI::tapAni),
             km::Field("mCanvas", &TargetStateContrlUI::mCanvas));
