#pragma once
// Makes encrypted configuration archives (".res") for the tests: a zip written by minizip, then
// 16 bytes of salt, 16 of IV and the AES-128-CBC (PKCS#7) cipher text of the zip, with the key
// PBKDF2-HMAC-SHA1(pass phrase, salt, 1000 iterations, 16 bytes), made with OpenSSL directly.

#include <minizip/zip.h>
#include <openssl/evp.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace km::test {

using ZipEntry = std::pair<std::string, std::string>;  // stored name, bytes

// The zip's bytes (written through `scratch`, a file path the test owns).
inline std::vector<uint8_t> MakeZip(const std::vector<ZipEntry>& entries,
                                    const std::filesystem::path& scratch) {
    zipFile z = zipOpen64(scratch.c_str(), APPEND_STATUS_CREATE);
    if (!z) return {};
    for (const auto& [name, bytes] : entries) {
        zip_fileinfo info{};
        zipOpenNewFileInZip64(z, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 1);
        zipWriteInFileInZip(z, bytes.data(), static_cast<unsigned>(bytes.size()));
        zipCloseFileInZip(z);
    }
    zipClose(z, nullptr);
    std::ifstream in(scratch, std::ios::binary);
    std::vector<uint8_t> out((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(scratch);
    return out;
}

inline std::vector<uint8_t> EncryptArchive(const std::vector<uint8_t>& plain, const std::string& passPhrase) {
    std::vector<uint8_t> out(32);
    for (int i = 0; i < 32; ++i)
        out[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 + 3);  // salt, then IV
    uint8_t key[16];
    PKCS5_PBKDF2_HMAC_SHA1(passPhrase.data(), static_cast<int>(passPhrase.size()), out.data(), 16, 1000, 16,
                           key);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key, out.data() + 16);
    std::vector<uint8_t> cipher(plain.size() + 16);
    int n = 0, last = 0;
    EVP_EncryptUpdate(ctx, cipher.data(), &n, plain.data(), static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(ctx, cipher.data() + n, &last);
    EVP_CIPHER_CTX_free(ctx);
    out.insert(out.end(), cipher.begin(), cipher.begin() + n + last);
    return out;
}

inline void WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace km::test
