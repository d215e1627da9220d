/*
 * Wraps calls on a clip player in null checks and adds a pause that can be undone. SafePause
 * stores the states' speeds in a table keyed by the player's handle and sets the states to 0;
 * Resume writes the stored speeds back and serves both resume methods. An entry outlives its
 * resume: it goes at a later pause once its player is gone, or by ResetAll.
 */
#include "frame/uifx/OrvexAnimUtility.h"

#include <unordered_map>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Resettable.h"
#include "engine/scene/Handle.h"

namespace {

using SpeedMap = std::unordered_map<std::string, float>;
// A player's remembered speeds, and whether it is paused now (from a pause to the next resume).
struct Remembered {
    SpeedMap speeds;
    bool paused = false;
};
using PauseTable = std::unordered_map<km::Handle<km::Component>, Remembered>;

PauseTable& Paused() {
    static km::Resettable<PauseTable> table("OrvexAnimUtility", km::ResetLayer::Game);
    return *table;
}

template <class F>
void ForEachState(km::ClipPlayer* anim, const F& f) {
    for (size_t i = 0; i < anim->GetStateCount(); ++i)
        if (km::AnimationState* s = anim->GetStateAt(i)) f(*s);
}

// Gives the player's remembered speeds back; the last state resumed, or null.
km::AnimationState* Resume(km::ClipPlayer* anim) {
    auto it = Paused().find(anim->GetHandle());
    if (it == Paused().end()) return nullptr;
    it->second.paused = false;
    km::AnimationState* last = nullptr;
    ForEachState(anim, [&](km::AnimationState& s) {
        auto speed = it->second.speeds.find(s.Name());
        // A state added since the pause has no stored speed and keeps its own.
        if (speed == it->second.speeds.end()) return;
        s.SetSpeed(speed->second);
        last = &s;
    });
    return last;
}

}  // namespace

float OrvexAnimUtility::SafePlay(km::ClipPlayer* anim, std::string_view ani_name) {
    if (anim == nullptr) return 0.0f;
    if (anim->HasState(ani_name)) {
        anim->Play(ani_name);
        return anim->GetStateLength(ani_name);
    }
    // The clip is checked before Play() because its length is read through it afterwards.
    if (!anim->GetClip()) return 0.0f;
    anim->Play();
    return anim->GetClip()->Length();
}

void OrvexAnimUtility::SetSpeed(km::ClipPlayer* anim, std::string_view anim_name, float speed) {
    if (anim == nullptr) return;
    // A speed set while the player is paused acts at once, but the next resume writes the stored
    // speed over it, unless another pause stores the new one first.
    if (km::AnimationState* s = anim->GetState(anim_name)) s->SetSpeed(speed);
}

void OrvexAnimUtility::SetWrapMode(km::ClipPlayer* anim, std::string_view ani_name, km::WrapMode mode) {
    if (anim == nullptr) return;
    if (km::AnimationState* s = anim->GetState(ani_name)) s->SetWrapMode(mode);
}

void OrvexAnimUtility::SafeStop(km::ClipPlayer* anim) {
    if (anim != nullptr) anim->Stop();
}

void OrvexAnimUtility::SafePause(km::ClipPlayer* anim) {
    if (anim == nullptr) return;
    PauseTable& table = Paused();
    std::erase_if(table, [](const auto& entry) { return !entry.first; });  // players gone since
    Remembered& entry = table[anim->GetHandle()];
    // A player paused again before its resume keeps the speeds of its first pause where its
    // states still stand at the 0 that pause set (a second pause would remember those zeros); a
    // state given a speed since, or new since, is remembered anew.
    const bool again = entry.paused;
    // Set after `again` is read, or a first pause would look like a repeated one.
    entry.paused = true;
    ForEachState(anim, [&](km::AnimationState& s) {
        // With a speed of 1.5, the first pause stores 1.5 and sets 0; a second one sees 0 and
        // keeps 1.5. Had the speed been set to 2 in between, 2 would be stored.
        const bool keep = again && s.Speed() == 0.0f && entry.speeds.contains(s.Name());
        if (!keep) entry.speeds[s.Name()] = s.Speed();
        s.SetSpeed(0.0f);
    });
}

void OrvexAnimUtility::SafeResume(km::ClipPlayer* anim) {
    if (anim != nullptr) Resume(anim);
}

float OrvexAnimUtility::SafeResumeWithRemain(km::ClipPlayer* anim) {
    if (anim == nullptr) return 0.0f;
    km::AnimationState* last = Resume(anim);
    // Length 2 and time 0.5 give 1.5, whatever the state's speed. `last` is the resumed state with
    // the highest index, not necessarily the one playing.
    return last ? last->Length() - static_cast<float>(last->Time()) : 0.0f;
}

std::string OrvexAnimUtility::SafeFirst(km::ClipPlayer* anim) {
    if (anim == nullptr || anim->GetStateCount() == 0) return {};
    km::AnimationState* s = anim->GetStateAt(0);
    return s ? s->Name() : std::string();
}

void OrvexAnimUtility::ResetPlay(km::ClipPlayer* anim, std::string_view ani_name) {
    if (anim == nullptr || !anim->HasState(ani_name)) return;
    anim->Rewind(ani_name);
    anim->Play(ani_name);
    // Sample comes while the state plays from its rewound start, so the first pose is applied
    // before Stop.
    anim->Sample();
    anim->Stop();
    anim->Play(ani_name);
}

void OrvexAnimUtility::Reset(km::ClipPlayer* anim) {
    if (anim == nullptr) return;
    anim->Rewind();
    anim->Play();
    anim->Sample();
    anim->Stop();
}

void OrvexAnimUtility::Reset(km::ClipPlayer* anim, std::string_view ani_name) {
    if (anim == nullptr || !anim->HasState(ani_name)) return;
    anim->Rewind(ani_name);
    anim->Play(ani_name);
    anim->Sample();
    anim->Stop();
}

size_t OrvexAnimUtility::RememberedPlayerCount() {
    return Paused().size();
}

void OrvexAnimUtility::ResetAll() {
    Paused().clear();
}
