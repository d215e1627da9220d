/*
 * Sorts a target's comma-listed sounds into two stores, the keyed map of this class and the
 * unkeyed list inherited from the base, and picks from them. A lookup by index falls through from
 * the keyed sounds to a random unkeyed one, so load replaces both stores together and no sound of
 * an earlier text can surface.
 */
#include "targets/effects/TargetAudioPool.h"

#include <charconv>
#include <string>
#include <vector>

#include "engine/res/Resources.h"
#include "frame/util/UtilitySources.h"

void TargetAudioPool::load(TargetManager* /*targetMgr*/, TargetEffStatus status, std::string_view SpecOne) {
    if (IsEmptyText(SpecOne)) return;
    std::vector<Ref> unkeyed;
    std::map<int32_t, Ref> keyed;
    for (const std::string& piece : Pieces(SpecOne)) {
        if (piece.empty()) continue;
        std::string name = piece;
        int32_t key = 0;
        const size_t at = piece.find('@');
        // Exactly one '@' splits a piece: "bell@3" gives the name "bell" and key 3, while "a@1@2"
        // stays whole as a name with key 0.
        if (at != std::string::npos && piece.find('@', at + 1) == std::string::npos) {
            name = piece.substr(0, at);
            const std::string text = piece.substr(at + 1);
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), key);
            // The whole text must be an integer: "3x" parses as 3 but stops early, so the key goes
            // back to 0 and the sound is stored unkeyed.
            if (ec != std::errc() || end != text.data() + text.size()) key = 0;
        }
        Ref clip = km::Resources::Load<km::AudioClipAsset>("Sound/" + name);
        if (key != 0)
            keyed[key] = std::move(clip);
        else
            unkeyed.push_back(std::move(clip));
    }
    m_FxSampe[status] = std::move(unkeyed);
    m_Audios[status] = std::move(keyed);
}

TargetAudioPool::Ref TargetAudioPool::getTargetEffect(TargetEffStatus status, int32_t index) const {
    if (auto it = m_Audios.find(status); it != m_Audios.end()) {
        if (auto k = it->second.find(index); k != it->second.end()) return k->second;
        if (auto k = it->second.find(0); k != it->second.end()) return k->second;
    }
    return getRandomTargetEffect(status);
}

TargetAudioPool::Ref TargetAudioPool::getRandomTargetEffect(TargetEffStatus status) const {
    const std::vector<Ref>* clips = getTargetEffect(status);
    // A missing resource keeps a null entry in the list, so null can be returned even when the
    // list is not empty.
    if (!clips || clips->empty()) return nullptr;
    return (
        *clips)[static_cast<size_t>(corvane::UtilitySources::Range(0, static_cast<int32_t>(clips->size())))];
}

void TargetAudioPool::clearAll() {
    TargetEffectObject::clearAll();
    m_Audios.clear();
}
