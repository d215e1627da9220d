#pragma once
// The per-installation salt of the data-file encryption, kept as exactly 14 raw bytes in
// "salt.bin" in the persistent folder. Made once from a cryptographic random source and only
// read afterwards.
//
// A salt file shorter than 14 bytes gives a salt whose missing bytes are zero (with a warning).
// When the file can be neither read nor created, the default salt stands in for the session
// (one error line); nothing throws.

#include <cstdint>
#include <string>
#include <vector>

class salt {
public:
    static constexpr const char* SALT_NAME = "salt.bin";
    static constexpr int SALT_LENGTH = 14;

    // saltPath = DeviceInfo::PersisitFullPath("salt.bin").
    salt();

    // readSalt() when "salt.bin" exists, else generateSalt(). Always SALT_LENGTH bytes.
    std::vector<uint8_t> getSalt();
    bool isSaltExist() const;
    // 14 fresh random bytes written to "salt.bin" (temp file + rename).
    std::vector<uint8_t> generateSalt();
    // 14 bytes, filled from the start of "salt.bin".
    std::vector<uint8_t> readSalt();

    const std::string& saltPath() const { return saltPath_; }
    // True when the last operation fell back to the default salt.
    bool usedDefault() const { return usedDefault_; }

private:
    std::vector<uint8_t> Fallback(const std::string& why);

    std::string saltPath_;
    bool usedDefault_ = false;
};
