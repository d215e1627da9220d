/*
 * Gives the data tests a fixture whose persistent folder is the test's own temporary folder, so
 * salt and save files land there. The file helpers move raw bytes, and the decryption helper reads
 * the salt and the encrypted file from that same folder.
 */
#pragma once
// Shared set-up of the data tests: a temporary persistent folder and file helpers.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/crypto/Crypto.h"
#include "data/store/DeviceInfo.h"
#include "support/EngineTest.h"

namespace km::test {

class DataTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        DeviceInfo::SetPersistentFolder(TempDir());
    }

    std::filesystem::path File(const std::string& name) const { return TempDir() / name; }

    static std::string ReadFile(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // "usr.bin" decrypted with the folder's salt.
    std::string DecryptedUsr() const {
        // The salt file must exist by now: a missing file reads as an empty string and would give
        // an empty salt.
        std::string s = ReadFile(File("salt.bin"));
        Crypto::Bytes saltBytes(s.begin(), s.end());
        // Only the text is handed back, so a failed decryption does not show its error to the
        // caller.
        return Crypto::DecryptStringAES(ReadFile(File("usr.bin")), "QUARTZMINK", saltBytes).text;
    }
};

}  // namespace km::test
