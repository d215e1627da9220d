#pragma once
// Encryption: the reader of the encrypted configuration archives (".res"), test namespace.
//
// Layout of an archive: 16 bytes of key-derivation salt, the 16-byte initialisation vector
// (IV_SIZE), then AES-128-CBC with PKCS#7 padding of a zip archive. The key is
// PBKDF2-HMAC-SHA1(pass phrase as UTF-8, salt, 1000 iterations), its first 16 bytes.
//
// A read gives the zip's entries in zip order, each named by its file name without folders and
// without its extension ("cfg/Level.txt" is "Level"), with its bytes. Folder entries hold no
// bytes and are passed over. The zip is read from memory; the unzip caps of UnZipLimits (all the
// entries' bytes together, and an entry's size over its compressed size) bound what it may expand
// to, by the sizes the records give, which the data must then match (and its CRC).
//
// Every failure ends the read with nothing (std::nullopt) and its cause as one line of text in
// `why`: no source, a source too short for its header, a wrong pass phrase (bad padding), a
// damaged zip, a capped entry, two entries with one name. Nothing here logs, and no cause names
// the pass phrase or the key.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/archive/UnZipClass.h"

namespace Qel::Test {

// Entries by name, in the zip's order.
using ArchiveEntries = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

class Encryption {
public:
    static constexpr int IV_SIZE = 16;
    static constexpr int ENC_BLOCK_SIZE = 128;  // bits
    static constexpr int ENC_KEY_SIZE = 128;    // bits
    static constexpr const char* FILE_EXTENTION = ".res";
    static constexpr int kSaltSize = 16;
    static constexpr int kIterations = 1000;
    static constexpr size_t kPiece = 1024;  // plain-text bytes decrypted per step

    // Reads the whole file, then as below; a file that cannot be read is a failure too.
    static std::optional<ArchiveEntries> ProcessDecryption(const std::string& filePath,
                                                           std::string_view passPhrase, std::string& why,
                                                           const UnZipLimits& limits = {});
    static std::optional<ArchiveEntries> ProcessDecryption(std::span<const uint8_t> data,
                                                           std::string_view passPhrase, std::string& why,
                                                           const UnZipLimits& limits = {});

    // Decrypts `source` (salt, IV, cipher text) into `result`. False with the cause in `why`;
    // `result` is then empty.
    static bool DecryptData(std::vector<uint8_t>& result, std::span<const uint8_t> source,
                            std::string_view passPhrase, std::string& why);

    // The entries of a zip archive held in memory (see above).
    static std::optional<ArchiveEntries> UnzipData(std::span<const uint8_t> zip, std::string& why,
                                                   const UnZipLimits& limits = {});

    // An entry's name: its file name without folders and without its last extension.
    static std::string EntryName(std::string_view zipName);
};

}  // namespace Qel::Test
