/*
 * Supplies the device identifier: the MD5 hex of the text in a small file, which is created with a
 * random GUID if absent. getUniqueIdetify picks between reading and generating and caches the
 * result. Both ways hash the same text, so the run that creates the file and later runs that read
 * it get the same identifier.
 */
#include "data/store/UniqueGUID.h"

#include <openssl/evp.h>

#include <filesystem>
#include <memory>
#include <mutex>

#include "data/crypto/Crypto.h"
#include "data/store/DeviceInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/platform/FileIO.h"

namespace {

struct Single {
    std::mutex mutex;
    std::unique_ptr<UniqueGUID> instance;  // _guid
};

// The reset drops the instance under the lock and destroys it outside.
Single& Store() {
    static km::Resettable<Single> s("UniqueGUID", km::ResetLayer::Game, [](Single& single) {
        std::unique_ptr<UniqueGUID> old;
        {
            std::lock_guard lock(single.mutex);
            old = std::move(single.instance);
        }
    });
    return *s;
}

std::string Hex(const uint8_t* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

}  // namespace

UniqueGUID::UniqueGUID() : UNIQUE_PATH(DeviceInfo::PersisitFullPath(UNIQUE_NAME)) {}

// Two threads may both build an instance. The second look under the lock keeps the first one
// stored, and the other is destroyed on return, after the lock is released because `made` is
// declared before it. The reference is good until a reset drops the instance.
UniqueGUID& UniqueGUID::getInstance() {
    {
        std::lock_guard lock(Store().mutex);
        if (Store().instance) return *Store().instance;
    }
    std::unique_ptr<UniqueGUID> made(new UniqueGUID());  // outside the lock, like the other singletons
    std::lock_guard lock(Store().mutex);
    if (!Store().instance) Store().instance = std::move(made);
    return *Store().instance;
}

std::string UniqueGUID::Md5Hex(const std::string& text) {
    uint8_t md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(text.data(), text.size(), md, &len, EVP_md5(), nullptr) != 1) return {};
    // MD5 gives 16 bytes, hence 32 digits.
    return Hex(md, len);
}

bool UniqueGUID::isExist() const {
    std::error_code ec;
    return std::filesystem::exists(UNIQUE_PATH, ec);
}

std::string UniqueGUID::getUniqueIdetify() {
    // An empty string means no identifier yet, so a failed attempt is not cached and the next call
    // tries again.
    if (!_unique.empty()) return _unique;
    _unique = isExist() ? ReadUniqueIdentify() : GenerateUniqueIdentify();
    return _unique;
}

std::string UniqueGUID::ReadUniqueIdentify() {
    std::string text, error;
    if (!km::TryReadFile(UNIQUE_PATH, text, error)) {
        km::Log::Errorf("UniqueGUID: {}", error);
        return {};
    }
    // The raw bytes are hashed untrimmed; even an added newline in the file would change the
    // identifier.
    return Md5Hex(text);
}

std::string UniqueGUID::GenerateUniqueIdentify() {
    uint8_t b[16];
    if (!Crypto::RandomBytes(b, sizeof b)) {
        km::Log::Error("UniqueGUID: no random bytes for a GUID");
        return {};
    }
    // Only the top bits are overwritten and the rest stay random: 0xAB in b[6] becomes 0x4B, and
    // 0xFF in b[8] becomes 0xBF.
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // variant 1
    std::string h = Hex(b, sizeof b);
    // Cuts the 32 digits into groups of 8, 4, 4, 4 and 12, which gives 36 characters with the
    // dashes.
    std::string guid = h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) +
                       "-" + h.substr(20, 12);
    // The GUID must be stored before its hash is handed out; an identifier that was not saved
    // would differ on the next run.
    if (!saveToFile(guid)) return {};
    return Md5Hex(guid);
}

bool UniqueGUID::saveToFile(const std::string& text) {
    std::string error;
    if (km::AtomicWrite(UNIQUE_PATH, text, error)) return true;
    km::Log::Errorf("UniqueGUID: {}", error);
    return false;
}
