#pragma once
// Encrypted text of the framework's data files.
//
// The stored form is the standard Base64 text (padded, no line breaks) of
//   int32 little-endian 16 | 16-byte IV | AES-256-CBC ciphertext (PKCS#7) of the UTF-8 plain text,
// with key = PBKDF2-HMAC-SHA1(pass phrase, salt, 1000 iterations), first 32 bytes, and a fresh
// random IV per encryption. This is obfuscation of the player's local progress, not secrecy: the
// pass phrase has a fixed default shared by every installation.
//
// Nothing here logs; failures come back as a result with a message that names no secret, no key,
// no IV and no plain text. Key material is wiped after use. Thread-safe.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CryptoResult {
    bool ok = false;
    std::string text;   // the encrypted or the decrypted text
    std::string error;  // why it failed
    explicit operator bool() const { return ok; }
};

class Crypto {
public:
    using Bytes = std::vector<uint8_t>;

    // The salt used before the file store sets the per-installation one (its ASCII bytes).
    static constexpr std::string_view kDefaultSalt = "r3k9Tz1qVw7hNa";
    static constexpr int kIterations = 1000;
    static constexpr int kKeySize = 32;
    static constexpr int kIvSize = 16;

    // Encrypts with the shared salt. Fails for an empty plain text or pass phrase.
    static CryptoResult EncryptStringAES(std::string_view plainText, std::string_view sharedSecret);
    // Decrypts with the shared salt. Fails for an empty argument, bad Base64, short data, an IV
    // length other than 16, a wrong key or salt (bad padding). A leading byte-order mark of the
    // plain text is honoured (UTF-8 dropped; UTF-16/32 converted to UTF-8).
    static CryptoResult DecryptStringAES(std::string_view cipherText, std::string_view sharedSecret);

    // The same with an explicit salt.
    static CryptoResult EncryptStringAES(std::string_view plainText, std::string_view sharedSecret,
                                         const Bytes& saltBytes);
    static CryptoResult DecryptStringAES(std::string_view cipherText, std::string_view sharedSecret,
                                         const Bytes& saltBytes);

    // Reads a 4-byte little-endian length and then that many bytes from data at `offset`,
    // advancing it. False with the reason in `error` when the data is too short.
    static bool ReadByteArray(const Bytes& data, size_t& offset, Bytes& out, std::string& error);

    // The shared salt (starts as the default salt).
    static Bytes Salt();
    static void SetSalt(const Bytes& saltBytes);
    static Bytes DefaultSalt();

    static std::string Base64Encode(const uint8_t* data, size_t size);
    // Strict standard Base64; white space is skipped. False on any other fault.
    static bool Base64Decode(std::string_view text, Bytes& out);
    // Fills `out` with cryptographically random bytes. False when the source fails.
    static bool RandomBytes(uint8_t* out, size_t size);
};
