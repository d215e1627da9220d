#pragma once
// TargetStateContrlUI: the wave HUD of the shoot-root panel on levels with several rounds: the
// counter "{0}/{1}" (real targets of the wave still present over the wave's real targets), the
// track with one sign per target sliding from `startPos` to `endPos` while its target runs its
// movement clip, one numbered edge arrow per target still out of view (TargetItemUI), the
// wave-start clip "WaveStartAnimation" and a tap hint ("TouchTipsEnterAni", then
// "TouchTipsAni").
//
// Each wave (OnWaveInit) replaces the markers of the previous one. Markers are numbered 1, 2, ...
// in the order the target manager lists the wave's real targets. A marker counts its target once
// (TargetItemUI), so reports of the same target on several pellets or shots lower the counter
// once. The targets are the records of the manager the wave was built from; once that manager is
// gone the markers no longer reach them. "UICamera" is looked up when the HUD first becomes
// active (again when a wave starts without it). Main thread only.

#include <memory>
#include <utility>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/camera/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class TargetItemUI;
class TargetManager;
class TargetObject;

class TargetStateContrlUI : public km::Component {
public:
    static constexpr const char* kReadyClip = "WaveStartAnimation";
    static constexpr const char* kTapEnterClip = "TouchTipsEnterAni";
    static constexpr const char* kTapClip = "TouchTipsAni";

    // ---- template ----
    km::Handle<km::GameObject> slider;
    km::Handle<km::RectTransform> startPos;
    km::Handle<km::RectTransform> endPos;
    km::Handle<km::Text> targetCount;
    km::Handle<km::GameObject> tapTips;
    km::Handle<km::ClipPlayer> goAni;
    km::Handle<km::ClipPlayer> tapAni;
    km::Handle<km::Canvas> mCanvas;

    // ---- state ----
    // The markers of the current wave, in wave order.
    std::vector<std::pair<TargetObject*, km::Handle<TargetItemUI>>> dicTargetSign;
    int currRoundTargetCount = 0;
    int residueTargetCount = 0;
    km::Handle<km::Camera> uiCamera;
    km::TweenHandle ltDescr;

    void Awake() override;
    void OnDestroy() override;

    void SetTargetCount(TargetManager* targetMgr, int currRound);
    void PlayReadyAni();
    // The wave clip's length; 0 without it.
    float ReadyTime() const;
    void PauseReadyAni(bool isPause);
    void OnWaveInit(TargetManager* targetMgr, int currRound);
    void OnReset(TargetManager* targetMgr, int currRound, int targetCount);
    void Init(TargetManager* targetMgr, int currRound, int targetCount_);
    void OnTargetActive();
    void OnTargetDie(TargetObject* targetObj);
    void OnPauseOrStart(bool isPause);
    void OnChangeTargetSpeed();
    void OnGameOver();
    void ShowOrHideTapTips(bool isShow);

    // A marker counted its target as gone.
    void OnMarkerGone();
    // The marker of `target`, or null.
    TargetItemUI* MarkerOf(const TargetObject* target) const;
    // Whether the wave's targets are still alive (their manager lives).
    bool TargetsAlive() const;

private:
    void ShowCount();
    void ClearMarkers();
    void FindUiCamera();
    std::weak_ptr<TargetManager> manager_;
    bool managerKnown_ = false;
};
