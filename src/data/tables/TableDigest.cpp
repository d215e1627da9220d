/*
 * Hashes a byte range with OpenSSL's one-shot MD5 and spells the digest in hexadecimal, or returns
 * an empty string when OpenSSL reports a failure.
 */
#include "data/tables/TableDigest.h"

#include <openssl/evp.h>

namespace tabfile {

std::string Md5Hex(std::span<const uint8_t> bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text(length * 2, '0');
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0x3A becomes "3a".
        text[2 * i] = kHex[digest[i] >> 4];
        text[2 * i + 1] = kHex[digest[i] & 0xF];
    }
    return text;
}

}  // namespace tabfile
