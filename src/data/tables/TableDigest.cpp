#include "data/tables/TableDigest.h"

#include <openssl/evp.h>

#include <system_error>

namespace tabfile {

namespace {

std::string Hex(const unsigned char* digest, unsigned int length) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text(length * 2, '0');
    for (unsigned int i = 0; i < length; ++i) {
        text[2 * i] = kHex[digest[i] >> 4];
        text[2 * i + 1] = kHex[digest[i] & 0xF];
    }
    return text;
}

}  // namespace

std::string Md5Hex(std::span<const uint8_t> bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
    return Hex(digest, length);
}

// The context is made and set up on the caller's thread, so the hashing thread only feeds it the
// bytes: it allocates nothing and takes no lock of the library.
struct Md5OnThread::Hash {
    std::span<const uint8_t> bytes;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    bool ok = context && EVP_DigestInit_ex(context, EVP_md5(), nullptr) == 1;

    ~Hash() { EVP_MD_CTX_free(context); }
    void Run() { ok = ok && EVP_DigestUpdate(context, bytes.data(), bytes.size()) == 1; }
    std::string Finish() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (!ok || EVP_DigestFinal_ex(context, digest, &length) != 1) return {};
        return Hex(digest, length);
    }
};

Md5OnThread::Md5OnThread(std::span<const uint8_t> bytes) : hash_(std::make_unique<Hash>()) {
    hash_->bytes = bytes;
    try {
        thread_ = std::thread([hash = hash_.get()] { hash->Run(); });
    } catch (const std::system_error&) {
        hash_->Run();
    }
}

Md5OnThread::~Md5OnThread() {
    if (thread_.joinable()) thread_.join();
}

std::string Md5OnThread::Wait() {
    if (thread_.joinable()) thread_.join();
    return hash_->Finish();
}

}  // namespace tabfile
