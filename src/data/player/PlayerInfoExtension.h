#pragma once
// PlayerInfoExtension: the save record's bytes. Encode and decode the whole `corvane.data.PlayerInfo`
// message in the binary wire format, and save it to a file.
//
// Encoding writes the fields in ascending number, leaves out singular values at their defaults,
// writes the map entries in the record's order and the repeated numbers packed, and appends the
// fields this schema does not know, so a file from a later version keeps them through a rewrite.

#include <filesystem>
#include <string>
#include <string_view>

#include "PlayerInfo.pb.h"

namespace corvane {

class PlayerInfoExtension {
public:
    static std::string Encode(const data::PlayerInfo& info);
    // Replaces `info` with the decoded bytes (empty bytes give every field at its default); the
    // maps are made proper maps (a key seen twice keeps its first place and its last value).
    // False when the bytes are not a record; `info` is then empty.
    static bool Decode(std::string_view bytes, data::PlayerInfo& info);
    // Merges repeated keys in every map of the record.
    static void NormalizeMaps(data::PlayerInfo& info);

    // Writes the encoded record over `path` through SaveFile (its check file, the previous file
    // kept as "<path>.bak"). False with one error line when it fails.
    static bool Save(const data::PlayerInfo& info, const std::filesystem::path& path);
};

}  // namespace corvane
