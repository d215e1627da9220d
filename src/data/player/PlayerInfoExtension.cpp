/*
 * Turns the player record into protobuf bytes and back, and saves it by passing the encoded bytes
 * to SaveFile. Maps are held as repeated entry messages, so parsing alone would let a key appear
 * twice. Decoding therefore ends by merging repeated keys in each map field.
 */
#include "data/player/PlayerInfoExtension.h"

#include "data/player/SaveFile.h"
#include "data/tables/EntryMap.h"
#include "engine/core/Log.h"

namespace corvane {

std::string PlayerInfoExtension::Encode(const data::PlayerInfo& info) {
    std::string bytes;
    info.SerializeToString(&bytes);
    return bytes;
}

bool PlayerInfoExtension::Decode(std::string_view bytes, data::PlayerInfo& info) {
    if (!info.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        // A failed parse can leave the fields read so far, so they are dropped.
        info.Clear();
        return false;
    }
    NormalizeMaps(info);
    return true;
}

namespace {
// Deduces the entry type from the field pointer, sparing each call below from naming it.
template <class Entry>
void Normalize(google::protobuf::RepeatedPtrField<Entry>* field) {
    EntryMap<Entry>::Normalize(field);
}
}  // namespace

// A map field added to the record needs its own call here, or its repeated keys survive Decode.
void PlayerInfoExtension::NormalizeMaps(data::PlayerInfo& info) {
    Normalize(info.mutable_weaponsinuse());
    Normalize(info.mutable_weapons());
    Normalize(info.mutable_levelrewards());
    Normalize(info.mutable_weaponfragments());
    Normalize(info.mutable_levelkeys());
    Normalize(info.mutable_dayads());
    Normalize(info.mutable_treasurestates());
    Normalize(info.mutable_timestampofgetbullet());
    Normalize(info.mutable_weaponsbullets());
    Normalize(info.mutable_fragmentcollected());
    Normalize(info.mutable_tempfragments());
    Normalize(info.mutable_matestates());
    Normalize(info.mutable_dungonbullets());
    Normalize(info.mutable_gunfactorys());
    Normalize(info.mutable_talentskills());
}

bool PlayerInfoExtension::Save(const data::PlayerInfo& info, const std::filesystem::path& path) {
    SaveFile file(path);
    std::string error;
    if (file.Write(Encode(info), error)) return true;
    km::Log::Errorf("cannot save the player record: {}", error);
    return false;
}

}  // namespace corvane
