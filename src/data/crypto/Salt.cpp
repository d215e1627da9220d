/*
 * Supplies the encryption salt from a file in the persistent folder, creating that file when it is
 * absent. Reading and generating both clear the default-salt flag first, and their failures go
 * through Fallback, which logs, sets the flag and returns Crypto's default salt.
 */
#include "data/crypto/Salt.h"

#include <filesystem>
#include <string_view>

#include "data/crypto/Crypto.h"
#include "data/store/DeviceInfo.h"
#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"

salt::salt() : saltPath_(DeviceInfo::PersisitFullPath(SALT_NAME)) {}

bool salt::isSaltExist() const {
    std::error_code ec;
    // With an error code, a failed check returns false instead of throwing, and getSalt then tries
    // to generate.
    return std::filesystem::exists(saltPath_, ec);
}

std::vector<uint8_t> salt::getSalt() {
    return isSaltExist() ? readSalt() : generateSalt();
}

std::vector<uint8_t> salt::Fallback(const std::string& why) {
    km::Log::Errorf("salt.bin {}; using the default salt for this session", why);
    usedDefault_ = true;
    return Crypto::DefaultSalt();
}

std::vector<uint8_t> salt::generateSalt() {
    usedDefault_ = false;
    std::vector<uint8_t> bytes(SALT_LENGTH);
    if (!Crypto::RandomBytes(bytes.data(), bytes.size()))
        return Fallback("could not be made (no random bytes)");
    std::string error;
    std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The new bytes are returned only once stored; otherwise later runs could not derive the same
    // key.
    if (!km::AtomicWrite(saltPath_, raw, error)) return Fallback("could not be created (" + error + ")");
    return bytes;
}

std::vector<uint8_t> salt::readSalt() {
    usedDefault_ = false;
    std::string raw, error;
    if (!km::TryReadFile(saltPath_, raw, error)) return Fallback("could not be read (" + error + ")");
    std::vector<uint8_t> bytes(SALT_LENGTH, 0);
    // A longer file is cut to its first 14 bytes; a 9-byte file leaves five zeros at the end.
    size_t n = std::min(raw.size(), bytes.size());
    std::copy(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(n), bytes.begin());
    if (n < bytes.size())
        km::Log::Warningf("salt.bin is short ({} of {} bytes); the missing bytes are taken as zero", n,
                          SALT_LENGTH);
    return bytes;
}
