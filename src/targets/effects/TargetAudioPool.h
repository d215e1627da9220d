#pragma once
// TargetAudioPool: a target's sounds per event, unkeyed or under an integer key (a score zone).
//
// load(status, "name,name@key,..."): nothing for an empty text (empty or "none"). Each non-empty
// piece is a name or name "@" key; the sound is the resource "Sound/<name>" (none when missing).
// A piece with a key other than 0 goes to the event's keyed sounds, every other piece (also one
// whose sound is missing) to its unkeyed list; both replace what the event had.
// Nothing in play loads a target's pool. Main thread only.

#include <cstdint>
#include <map>
#include <string_view>

#include "engine/res/AudioClipAsset.h"
#include "targets/effects/TargetEffectObject.h"

class TargetAudioPool : public TargetEffectObject<km::AudioClipAsset> {
public:
    std::map<TargetEffStatus, std::map<int32_t, Ref>> m_Audios;

    using TargetEffectObject::getTargetEffect;

    void load(TargetManager* targetMgr, TargetEffStatus status, std::string_view SpecOne) override;
    // The event's sound under `index`, else under 0, else a random unkeyed one.
    Ref getTargetEffect(TargetEffStatus status, int32_t index) const;
    // One of the event's unkeyed sounds, drawn uniformly (UtilitySources); null when it has none.
    Ref getRandomTargetEffect(TargetEffStatus status) const;
    // The templates and every keyed sound dropped.
    void clearAll() override;
};
