#include "ui/hud/TargetStateContrlUI.h"

#include <fmt/format.h>

#include "engine/anim/AnimationState.h"
#include "engine/content/ComponentRegistry.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetObject.h"

namespace {

int RealTargetCount(TargetManager* mgr, int round) {
    return mgr ? static_cast<int>(mgr->foundRealTarget(round).size()) : 0;
}

}  // namespace

void TargetStateContrlUI::SetTargetCount(TargetManager* targetMgr, int round) {
    const int n = RealTargetCount(targetMgr, round);
    if (km::Text* t = targetCount.Get()) t->SetText(fmt::format("{0}/{1}", n, n));
}

void TargetStateContrlUI::OnWaveInit(TargetManager* targetMgr, int round) {
    marked.clear();
    died.clear();
    if (!targetMgr) return;
    for (TargetObject* t : targetMgr->foundRealTarget(round))
        marked.push_back(t->ID());
}

void TargetStateContrlUI::OnTargetDie(TargetObject* target) {
    if (target) died.push_back(target->ID());
}

void TargetStateContrlUI::PlayReadyAni() {
    if (km::ClipPlayer* a = readyAni.Get()) {
        if (km::AnimationState* s = a->GetState(kReadyClip)) s->SetSpeed(1.0f);
        a->Play(kReadyClip);
    }
}

float TargetStateContrlUI::ReadyTime() const {
    const km::ClipPlayer* a = readyAni.Get();
    return a ? a->GetStateLength(kReadyClip) : 0.0f;
}

void TargetStateContrlUI::PauseReadyAni(bool isPause) {
    if (km::ClipPlayer* a = readyAni.Get())
        if (km::AnimationState* s = a->GetState(kReadyClip)) s->SetSpeed(isPause ? 0.0f : 1.0f);
}

KM_COMPONENT(TargetStateContrlUI, "TargetStateContrlUI",
             km::Field("readyAni", &TargetStateContrlUI::readyAni),
             km::Field("targetCount", &TargetStateContrlUI::targetCount));
