#pragma once
// TargetStateContrlUI: the HUD's round markers and wave animation. So far: the round's real-target
// count ("{0}/{1}"), the wave clip "WaveStartAnimation" with its length and pause, and the
// markers' bookkeeping (the targets marked for the wave, those reported dead). Main thread only.

#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

class TargetManager;
class TargetObject;

class TargetStateContrlUI : public km::Component {
public:
    static constexpr const char* kReadyClip = "WaveStartAnimation";

    km::Handle<km::ClipPlayer> readyAni;
    km::Handle<km::Text> targetCount;

    // Ids of the targets marked for the current wave, and of those reported dead.
    std::vector<int> marked;
    std::vector<int> died;

    void SetTargetCount(TargetManager* targetMgr, int round);
    void OnWaveInit(TargetManager* targetMgr, int round);
    void OnTargetDie(TargetObject* target);
    void PlayReadyAni();
    // The wave clip's length; 0 without it.
    float ReadyTime() const;
    void PauseReadyAni(bool isPause);
    void OnGameOver() {}
    void OnPauseOrStart(bool isPause) {}
};
