/*
 * Keeps a list of SHA-256 digests beside a save file and tells whether given bytes are on it. Read
 * loads and verifies the list, Lists consults it, and Admit rewrites it just before the save file
 * is replaced. WriteChecked joins the steps for a file without a backup: Admit first, then the
 * file itself. The state and the digests in memory describe the check file as last read or written
 * by this object.
 */
#include "data/store/SaveCheck.h"

#include <openssl/evp.h>

#include <algorithm>

#include "engine/platform/FileIO.h"

namespace Qel::Data {
namespace {

constexpr std::string_view kEntry = "sha256 ";
constexpr std::string_view kSelf = "self ";
// SHA-256 yields 32 bytes, written as two digits each.
constexpr size_t kHexSize = 64;

std::string Sha256Hex(std::string_view bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    // The empty string returned on failure cannot pass for a digest in a check file, since IsHex
    // demands 64 characters.
    if (EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_sha256(), nullptr) != 1) return {};
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(2 * len);
    for (unsigned int i = 0; i < len; ++i) {
        // High half of the byte first: 0xA7 becomes "a7". The digits must stay lower case, because
        // IsHex refuses upper case and digests are compared as text.
        out += digits[md[i] >> 4];
        out += digits[md[i] & 15];
    }
    return out;
}

bool IsHex(std::string_view s) {
    return s.size() == kHexSize && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string TextOfDigests(const std::vector<std::string>& digests) {
    std::string body;
    for (const auto& d : digests)
        body.append(kEntry).append(d).append("\n");
    // The self digest covers the entry lines including their newlines, the same range ParseCheck
    // hashes as text.substr(0, pos).
    return body + std::string(kSelf) + Sha256Hex(body) + "\n";
}

// The listed digests of a check file's text; false when it fails its own line.
bool ParseCheck(std::string_view text, std::vector<std::string>& digests) {
    digests.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find('\n', pos);
        // Even the last line ends in a newline, so a line without one means the text was cut.
        if (end == std::string_view::npos) return false;
        const std::string_view line = text.substr(pos, end - pos);
        if (line.substr(0, kSelf.size()) == kSelf) {
            const std::string_view self = line.substr(kSelf.size());
            // The self line must be the very last, follow at least one entry, and match the digest
            // of the text before it. Anything appended after it makes the check fail.
            return end + 1 == text.size() && !digests.empty() && IsHex(self) &&
                   Sha256Hex(text.substr(0, pos)) == self;
        }
        if (line.substr(0, kEntry.size()) != kEntry || !IsHex(line.substr(kEntry.size()))) return false;
        digests.emplace_back(line.substr(kEntry.size()));
        pos = end + 1;
    }
    // Reached when the text is empty or ends before a self line.
    return false;
}

}  // namespace

SaveCheck::SaveCheck(std::filesystem::path file) : file_(std::move(file)), path_(PathFor(file_)) {}

std::filesystem::path SaveCheck::PathFor(const std::filesystem::path& file) {
    auto p = file;
    p += ".check";
    return p;
}

SaveCheck::State SaveCheck::Read() {
    digests_.clear();
    std::string text, error;
    bool missing = false;
    if (!km::TryReadFile(path_, text, error, &missing))
        state_ = missing ? State::Missing : State::Damaged;
    else
        state_ = ParseCheck(text, digests_) ? State::Present : State::Damaged;
    // ParseCheck may have collected entries before it failed; they must not outlive the failure.
    if (state_ != State::Present) digests_.clear();
    return state_;
}

bool SaveCheck::Lists(std::string_view bytes) const {
    if (state_ != State::Present) return false;
    return std::find(digests_.begin(), digests_.end(), Sha256Hex(bytes)) != digests_.end();
}

bool SaveCheck::Admit(std::string_view next, const std::vector<std::filesystem::path>& keep,
                      std::vector<bool>& passed, std::string& error, const km::AtomicWriteOptions& options) {
    // The current list is read from disk first, because Usable and Lists below decide by it which
    // files may stay accepted.
    Read();
    std::vector<std::string> digests{Sha256Hex(next)};
    passed.assign(keep.size(), false);
    for (size_t i = 0; i < keep.size(); ++i) {
        std::string bytes, why;
        if (!km::TryReadFile(keep[i], bytes, why)) continue;
        // Content missing from a usable list is not carried over; otherwise a damaged file would
        // become accepted at the next save.
        if (Usable() && !Lists(bytes)) continue;
        passed[i] = true;
        std::string d = Sha256Hex(bytes);
        // Saving content identical to the file in place yields one line, not two, while passed[i]
        // is still true.
        if (std::find(digests.begin(), digests.end(), d) == digests.end()) digests.push_back(std::move(d));
    }
    // The members change only after the write succeeds, so on failure they still match the check
    // file on disk.
    if (!km::AtomicWrite(path_, TextOfDigests(digests), error, options)) return false;
    state_ = State::Present;
    digests_ = std::move(digests);
    return true;
}

std::string SaveCheck::Text(const std::vector<std::string_view>& contents) {
    std::vector<std::string> digests;
    for (auto c : contents)
        digests.push_back(Sha256Hex(c));
    return TextOfDigests(digests);
}

bool WriteChecked(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    SaveCheck check(file);
    std::vector<bool> passed;
    // The check must go first. With A in the file and B being written, the check lists B and A, so
    // either file passes if the run stops here. Writing C next lists C and B, and A drops out.
    if (!check.Admit(bytes, {file}, passed, error)) return false;
    return km::AtomicWrite(file, bytes, error);
}

}  // namespace Qel::Data
