#pragma once
// TargetEffectObject<T>: the templates of one kind a target keeps per event, loaded from a comma
// list of names. T is an effect template (km::Template, TargetFx) or a sound (km::AudioClipAsset,
// TargetAudioPool).
//
// load(status, text): nothing for an empty text (empty or "none"); otherwise the text is split at
// "," and each non-empty piece names the resource "Prefabs/Effect/effects/<piece>", taken as T.
// The event gets one slot per piece (replacing what it had); a piece that names no such resource
// leaves its slot empty and writes the log line "fullpath : <path>". The targets' manager is not
// used. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "targets/effects/TargetEffStatus.h"

class TargetManager;

template <class T>
class TargetEffectObject {
public:
    using Ref = std::shared_ptr<const T>;

    virtual ~TargetEffectObject() = default;

    // Not read by the pools.
    std::string Eff_Base = "TargetsEtc";
    // The loaded templates per event; an empty slot for a piece that named nothing.
    std::map<TargetEffStatus, std::vector<Ref>> m_FxSampe;

    virtual void load(TargetManager* targetMgr, TargetEffStatus status, std::string_view SpecOne);
    // The event's templates; null when the event was never loaded.
    const std::vector<Ref>* getTargetEffect(TargetEffStatus status) const {
        auto it = m_FxSampe.find(status);
        return it == m_FxSampe.end() ? nullptr : &it->second;
    }
    // Drops every loaded template of every event.
    virtual void clearAll() {
        for (auto& [status, slots] : m_FxSampe)
            for (Ref& slot : slots)
                slot.reset();
        m_FxSampe.clear();
    }

protected:
    // True for an empty text: empty or "none".
    static bool IsEmptyText(std::string_view text) { return text.empty() || text == "none"; }
    // The text's pieces: split at "," when it holds one, else the whole text.
    static std::vector<std::string> Pieces(std::string_view text);
    // The resource at `path` as T; null, with the log line, when there is none.
    static Ref LoadAs(const std::string& path);
};
