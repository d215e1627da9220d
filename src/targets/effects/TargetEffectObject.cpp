/*
 * Splits a comma list of names and loads one resource per piece into the event's slots. Slot order
 * follows the text, and an empty or failed piece keeps its place as null, so readers must test
 * each slot.
 */
#include "targets/effects/TargetEffectObject.h"

#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/res/AudioClipAsset.h"
#include "engine/res/Resources.h"

template <class T>
std::vector<std::string> TargetEffectObject<T>::Pieces(std::string_view text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // "a,,b" gives "a", "" and "b"; a trailing comma adds a last empty piece.
        pieces.emplace_back(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return pieces;
}

template <class T>
typename TargetEffectObject<T>::Ref TargetEffectObject<T>::LoadAs(const std::string& path) {
    Ref found = km::Resources::Load<T>(path);
    if (!found) km::Log::Error("fullpath : " + path);
    return found;
}

template <class T>
void TargetEffectObject<T>::load(TargetManager* /*targetMgr*/, TargetEffStatus status,
                                 std::string_view SpecOne) {
    // Must come before m_FxSampe[status], which would create an entry for the event.
    if (IsEmptyText(SpecOne)) return;
    const std::vector<std::string> pieces = Pieces(SpecOne);
    std::vector<Ref>& slots = m_FxSampe[status];
    slots.assign(pieces.size(), nullptr);
    for (size_t i = 0; i < pieces.size(); ++i)
        if (!pieces[i].empty()) slots[i] = LoadAs("Prefabs/Effect/effects/" + pieces[i]);
}

// The member bodies are defined in this source file, so another T needs its own instantiation here
// to link.
template class TargetEffectObject<km::Template>;
template class TargetEffectObject<km::AudioClipAsset>;
