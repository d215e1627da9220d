/*
 * Turns an encrypted archive into named byte blocks in two stages, with the whole plain zip held
 * in memory between them. ProcessDecryption on a path reads the file and hands its bytes to the
 * span overload, which runs DecryptData, then UnzipData, then wipes the plain zip. The functions
 * keep no state between calls, and the cause of a failure travels back through `why`.
 */
#include "tools/BundleTest/Encryption.h"

#include <minizip/unzip.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <set>

#include "engine/platform/FileIO.h"
#include "frame/archive/ZipBytesIo.h"

namespace Qel::Test {
namespace {

struct CipherFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// Compares by multiplication, so a packed size of 0 needs no special case. With ratio 100, 10
// packed bytes allow 1000 bytes and 1001 is too much; 0 packed bytes allow only an empty entry.
bool ExpandsTooMuch(uint64_t size, uint64_t packed, uint64_t ratio) {
    // Here packed * ratio would pass 64 bits, so the true product is larger than any size and the
    // answer is no without multiplying.
    if (ratio != 0 && packed > UINT64_MAX / ratio) return false;
    return size > packed * ratio;
}

}  // namespace

// The folders are cut before the dot is searched, so a dot in a folder name does not count:
// "cfg.v2/Level" gives "Level". Only the last extension goes, so "a.b.txt" gives "a.b", and ".txt"
// gives an empty name.
std::string Encryption::EntryName(std::string_view zipName) {
    const size_t slash = zipName.find_last_of("/\\");
    std::string_view file = slash == std::string_view::npos ? zipName : zipName.substr(slash + 1);
    const size_t dot = file.rfind('.');
    if (dot != std::string_view::npos) file = file.substr(0, dot);
    return std::string(file);
}

bool Encryption::DecryptData(std::vector<uint8_t>& result, std::span<const uint8_t> source,
                             std::string_view passPhrase, std::string& why) {
    result.clear();
    if (source.empty()) {
        why = "no source";
        return false;
    }
    // Exactly 32 bytes pass this test; the cipher text is then empty and the final step below
    // rejects it.
    if (source.size() < static_cast<size_t>(kSaltSize + IV_SIZE)) {
        why =
            "too short for its salt and initialisation vector (" + std::to_string(source.size()) + " bytes)";
        return false;
    }
    std::array<uint8_t, ENC_KEY_SIZE / 8> key{};
    const bool derived =
        PKCS5_PBKDF2_HMAC_SHA1(passPhrase.data(), static_cast<int>(passPhrase.size()), source.data(),
                               kSaltSize, kIterations, static_cast<int>(key.size()), key.data()) == 1;
    std::unique_ptr<EVP_CIPHER_CTX, CipherFree> ctx(EVP_CIPHER_CTX_new());
    // The order of the && chain matters: a failed derivation or a null context ends it before
    // EVP_DecryptInit_ex could use either.
    bool ok =
        derived && ctx &&
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), source.data() + kSaltSize) == 1;
    // The context holds its own key schedule by now, so the local key is wiped before success or
    // failure is looked at.
    OPENSSL_cleanse(key.data(), key.size());
    if (!ok) {
        why = "the cipher cannot be set up";
        return false;
    }
    const std::span<const uint8_t> cipher = source.subspan(kSaltSize + IV_SIZE);
    result.reserve(cipher.size() + ENC_BLOCK_SIZE / 8);
    // One block of extra room, because EVP_DecryptUpdate can write up to a block more than it was
    // given.
    std::array<uint8_t, kPiece + ENC_BLOCK_SIZE / 8> piece{};
    for (size_t at = 0; at < cipher.size(); at += kPiece) {
        const int in = static_cast<int>(std::min(kPiece, cipher.size() - at));
        int out = 0;
        // With padding on, the last whole block is held back for EVP_DecryptFinal_ex. Of two
        // 1024-byte pieces the first yields 1008 bytes and the second 1024, so `out`, not `in`,
        // says how much to append.
        if (EVP_DecryptUpdate(ctx.get(), piece.data(), &out, cipher.data() + at, in) != 1) {
            ok = false;
            break;
        }
        result.insert(result.end(), piece.begin(), piece.begin() + out);
    }
    int last = 0;
    if (ok) ok = EVP_DecryptFinal_ex(ctx.get(), piece.data(), &last) == 1;
    if (!ok) {
        // Pieces decrypted before the failure are already in result, and clear() alone would leave
        // their bytes in memory.
        OPENSSL_cleanse(result.data(), result.size());
        result.clear();
        // The length separates the causes: 40 bytes of cipher text are not a multiple of 16, while
        // 48 bytes are, which leaves the padding as the reason.
        why = cipher.empty() || cipher.size() % (ENC_BLOCK_SIZE / 8) != 0
                  ? "the encrypted data is not whole blocks"
                  : "bad padding (a wrong pass phrase or damaged data)";
        return false;
    }
    result.insert(result.end(), piece.begin(), piece.begin() + last);
    return true;
}

std::optional<ArchiveEntries> Encryption::UnzipData(std::span<const uint8_t> bytes, std::string& why,
                                                    const UnZipLimits& limits) {
    // source and io are declared before zip, so they are destroyed after the archive has been
    // closed.
    const Util::ZipBytes source{bytes};
    zlib_filefunc64_def io = Util::ZipBytesIo(source);
    std::unique_ptr<void, Util::UnzCloser> zip(bytes.empty() ? nullptr : unzOpen2_64("archive", &io));
    if (!zip) {
        why = "not a zip archive";
        return std::nullopt;
    }
    ArchiveEntries entries;
    std::set<std::string, std::less<>> names;
    uint64_t total = 0;
    std::vector<char> buffer(1 << 16);
    int state = unzGoToFirstFile(zip.get());
    while (state == UNZ_OK) {
        unz_file_info64 info{};
        char nameBuf[UnZipClass::kMaxNameBytes + 1];
        // A name longer than the buffer is cut, but size_filename still gives its full length, so
        // the second test catches it. The number in the message counts kept entries, not folders.
        if (unzGetCurrentFileInfo64(zip.get(), &info, nameBuf, sizeof nameBuf, nullptr, 0, nullptr, 0) !=
                UNZ_OK ||
            info.size_filename > UnZipClass::kMaxNameBytes) {
            why = "damaged zip entry " + std::to_string(entries.size() + 1);
            return std::nullopt;
        }
        const std::string stored(nameBuf, info.size_filename);
        // Folders must be skipped before EntryName, which would turn "cfg/" into an empty name and
        // make two folders look like duplicates.
        if (!stored.empty() && (stored.back() == '/' || stored.back() == '\\')) {
            state = unzGoToNextFile(zip.get());
            continue;
        }
        std::string name = EntryName(stored);
        // Names are compared after folders and extension are gone, so "a/Level.txt" and
        // "b/Level.json" clash.
        if (names.count(name)) {
            why = "two entries named \"" + name + "\"";
            return std::nullopt;
        }
        if (ExpandsTooMuch(info.uncompressed_size, info.compressed_size, limits.maxRatio)) {
            why = "the entry \"" + name + "\" would expand to more than " + std::to_string(limits.maxRatio) +
                  " times its compressed size";
            return std::nullopt;
        }
        // Subtracting from the cap avoids a sum that could wrap, and min keeps the difference from
        // going below zero. With a cap of 100 and 70 used, 30 more bytes pass and 31 do not.
        if (info.uncompressed_size > limits.maxTotalBytes - std::min(total, limits.maxTotalBytes)) {
            why =
                "the entries would expand past the cap of " + std::to_string(limits.maxTotalBytes) + " bytes";
            return std::nullopt;
        }
        if (unzOpenCurrentFile(zip.get()) != UNZ_OK) {
            why = "cannot read the entry \"" + name + "\"";
            return std::nullopt;
        }
        std::vector<uint8_t> data;
        // Reserves at most one buffer (65536 bytes), so a large declared size does not claim
        // memory before data arrives.
        data.reserve(static_cast<size_t>(std::min<uint64_t>(info.uncompressed_size, buffer.size())));
        bool readOk = true;
        // Requests no more than the declared size still lacks. A read of 0 ends the loop early,
        // and the size comparison below then reports the entry as damaged.
        while (data.size() < info.uncompressed_size) {
            const auto want = static_cast<unsigned>(
                std::min<uint64_t>(buffer.size(), info.uncompressed_size - data.size()));
            const int n = unzReadCurrentFile(zip.get(), buffer.data(), want);
            if (n < 0) readOk = false;
            if (n <= 0) break;
            data.insert(data.end(), buffer.begin(), buffer.begin() + n);
        }
        // minizip gives its CRC verdict on closing, once the entry has been read to its end, so
        // this result has to be checked too.
        const int closed = unzCloseCurrentFile(zip.get());
        if (!readOk || data.size() != info.uncompressed_size || closed != UNZ_OK) {
            why = closed == UNZ_CRCERROR ? "the entry \"" + name + "\" fails its check (CRC)"
                                         : "damaged data in the entry \"" + name + "\"";
            return std::nullopt;
        }
        total += data.size();
        // Copies the name before the next line moves it away.
        names.insert(name);
        entries.emplace_back(std::move(name), std::move(data));
        state = unzGoToNextFile(zip.get());
    }
    // Any other state means the walk broke off, and the entries collected so far are dropped.
    if (state != UNZ_END_OF_LIST_OF_FILE) {
        why = "damaged zip directory";
        return std::nullopt;
    }
    return entries;
}

std::optional<ArchiveEntries> Encryption::ProcessDecryption(std::span<const uint8_t> data,
                                                            std::string_view passPhrase, std::string& why,
                                                            const UnZipLimits& limits) {
    std::vector<uint8_t> plain;
    if (!DecryptData(plain, data, passPhrase, why)) {
        why = "Decrypt: " + why;
        return std::nullopt;
    }
    std::optional<ArchiveEntries> entries = UnzipData(plain, why, limits);
    // The entries own copies of their data, so the plain zip can be wiped whether or not unzipping
    // succeeded.
    OPENSSL_cleanse(plain.data(), plain.size());
    return entries;
}

std::optional<ArchiveEntries> Encryption::ProcessDecryption(const std::string& filePath,
                                                            std::string_view passPhrase, std::string& why,
                                                            const UnZipLimits& limits) {
    std::string bytes;
    if (!km::TryReadFile(filePath, bytes, why)) return std::nullopt;
    // The span only views bytes, which stays alive until this call returns.
    return ProcessDecryption(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), passPhrase,
        why, limits);
}

}  // namespace Qel::Test
