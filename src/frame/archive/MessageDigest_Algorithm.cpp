/*
 * Computes MD5 digests with OpenSSL and writes them as hexadecimal text. In-memory input is hashed
 * in one call through Md5Hex, while files are fed through a context piece by piece, so their size
 * does not affect memory use. An empty string stands for failure in both cases, but only Md5Hex
 * logs it.
 */
#include "frame/archive/MessageDigest_Algorithm.h"

#include <openssl/evp.h>

#include <fstream>
#include <memory>

#include "engine/core/Log.h"

namespace {

struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

std::string Hex(const unsigned char* d, unsigned int n, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (unsigned int i = 0; i < n; ++i) {
        // High nibble first, so 0x3A becomes "3A" or "3a".
        out += digits[d[i] >> 4];
        out += digits[d[i] & 15];
    }
    return out;
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string MessageDigest_Algorithm::Md5Hex(std::string_view bytes, bool upperCase) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &n, EVP_md5(), nullptr) != 1) {
        km::Log::Error("MD5: digest failed");
        return {};
    }
    return Hex(digest, n, upperCase);
}

std::string MessageDigest_Algorithm::getMd5Hash(std::string_view input) {
    return Md5Hex(input, false);
}

bool MessageDigest_Algorithm::verifyMd5Hash(std::string_view input, std::string_view hash) {
    const std::string mine = getMd5Hash(input);
    // Equal lengths are required before the loop, which indexes both texts together.
    if (mine.size() != hash.size()) return false;
    for (size_t i = 0; i < mine.size(); ++i)
        if (mine[i] != Lower(hash[i])) return false;
    return true;
}

std::string MessageDigest_Algorithm::getFileMd5Hash(const std::string& pathName) {
    std::ifstream in(pathName, std::ios::binary);
    if (!in) return {};
    MdCtx ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) return {};
    char buffer[64 * 1024];
    // The last read usually comes up short and sets the fail state, yet gcount still holds its
    // bytes. A file of 100000 bytes arrives as 65536 and then 34464.
    while (in) {
        in.read(buffer, sizeof buffer);
        const auto got = in.gcount();
        if (got > 0 && EVP_DigestUpdate(ctx.get(), buffer, static_cast<size_t>(got)) != 1) return {};
    }
    // Reaching the end of the file is normal; bad() singles out a real read error, so a partial
    // digest is never returned.
    if (in.bad()) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &n) != 1) return {};
    // Upper case here, unlike getMd5Hash, so comparing the two results directly needs a
    // case-insensitive match.
    return Hex(digest, n, true);
}
