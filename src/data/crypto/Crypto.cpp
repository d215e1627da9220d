/*
 * Encrypts and decrypts text with a pass phrase and a salt. Encryption builds one buffer of
 * length, IV and ciphertext and turns it into Base64; decryption takes the same layout apart in
 * that order before deriving the key. The overloads without a salt argument use a copy of the
 * shared salt, which sits behind a mutex and returns to the default on reset. Failures travel back
 * as a result carrying a message.
 */
#include "data/crypto/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <memory>
#include <mutex>

#include "engine/core/Resettable.h"
#include "frame/archive/TextCodec.h"

namespace {

struct SaltState {
    std::mutex mutex;
    Crypto::Bytes salt{Crypto::kDefaultSalt.begin(), Crypto::kDefaultSalt.end()};
};

SaltState& Shared() {
    static km::Resettable<SaltState> s("Crypto", km::ResetLayer::Game, [](SaltState& state) {
        // The state holds a mutex and so cannot be assigned as a whole; the reset swaps just the
        // salt, under the lock.
        std::lock_guard lock(state.mutex);
        state.salt = Crypto::DefaultSalt();
    });
    return *s;
}

// Wipes a buffer when it leaves scope.
template <class Buf>
struct Wipe {
    // A reference, so the wiper must be declared after its buffer: locals are destroyed in reverse
    // order, and the buffer has to be alive when it is wiped.
    Buf& buf;
    ~Wipe() {
        // A plain memset on a dying buffer may be optimised away; OPENSSL_cleanse is not.
        if (!buf.empty()) OPENSSL_cleanse(buf.data(), buf.size());
    }
};

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

bool DeriveKey(std::string_view secret, const Crypto::Bytes& saltBytes,
               std::array<uint8_t, Crypto::kKeySize>& key) {
    return PKCS5_PBKDF2_HMAC_SHA1(secret.data(), static_cast<int>(secret.size()), saltBytes.data(),
                                  static_cast<int>(saltBytes.size()), Crypto::kIterations, Crypto::kKeySize,
                                  key.data()) == 1;
}

CryptoResult Fail(std::string why) {
    CryptoResult r;
    r.error = std::move(why);
    return r;
}

}  // namespace

Crypto::Bytes Crypto::DefaultSalt() {
    return Bytes(kDefaultSalt.begin(), kDefaultSalt.end());
}

Crypto::Bytes Crypto::Salt() {
    // The lock lasts until the return value has been copied, so a concurrent SetSalt cannot change
    // the bytes halfway.
    std::lock_guard lock(Shared().mutex);
    return Shared().salt;
}

void Crypto::SetSalt(const Bytes& saltBytes) {
    std::lock_guard lock(Shared().mutex);
    Shared().salt = saltBytes;
}

bool Crypto::RandomBytes(uint8_t* out, size_t size) {
    return RAND_bytes(out, static_cast<int>(size)) == 1;
}

std::string Crypto::Base64Encode(const uint8_t* data, size_t size) {
    // Every started group of 3 bytes takes 4 characters: 36 bytes give 48, 4 bytes give 8.
    // EVP_EncodeBlock also writes a closing NUL, which falls on the string's own terminator.
    std::string out(4 * ((size + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
    out.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return out;
}

bool Crypto::Base64Decode(std::string_view text, Bytes& out) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                  c == '/' || c == '=';
        if (!ok) return false;
        clean += c;
    }
    // Tested after white space is dropped, so line breaks in the text do not count towards the
    // length.
    if (clean.size() % 4 != 0) return false;
    size_t pad = 0;
    while (pad < clean.size() && clean[clean.size() - 1 - pad] == '=')
        ++pad;
    if (pad > 2) return false;
    // Refuses '=' before the closing run: "AB=C" has pad 0 but an '=' at index 2. Without any '=',
    // find gives npos, which passes.
    if (clean.find('=') < clean.size() - pad) return false;
    out.assign(clean.size() / 4 * 3, 0);
    if (clean.empty()) return true;
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                            static_cast<int>(clean.size()));
    if (n < 0) return false;
    // EVP_DecodeBlock counts padding as decoded zero bytes. "QUI=" yields 3 bytes with pad 1,
    // leaving the 2 real ones.
    out.resize(static_cast<size_t>(n) - pad);
    return true;
}

bool Crypto::ReadByteArray(const Bytes& data, size_t& offset, Bytes& out, std::string& error) {
    // The offset is compared first because the unsigned subtraction would wrap if it lay beyond
    // the end.
    if (offset > data.size() || data.size() - offset < 4) {
        error = "Stream did not contain properly formatted byte array";
        return false;
    }
    const uint8_t* p = data.data() + offset;
    // Bytes 10 00 00 00 in hex give 16. The top byte is shifted as unsigned, since it can reach
    // the sign bit.
    int32_t length = static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
    offset += 4;
    // A negative length must be refused before the cast, which would turn it into a huge size. On
    // this failure the offset has already moved past the prefix.
    if (length < 0 || data.size() - offset < static_cast<size_t>(length)) {
        error = "Did not read byte array properly";
        return false;
    }
    out.assign(data.begin() + static_cast<std::ptrdiff_t>(offset),
               data.begin() + static_cast<std::ptrdiff_t>(offset) + length);
    offset += static_cast<size_t>(length);
    return true;
}

CryptoResult Crypto::EncryptStringAES(std::string_view plainText, std::string_view sharedSecret) {
    // Salt() returns a copy that lives until the call ends, so the mutex is not held during the
    // slow key derivation.
    return EncryptStringAES(plainText, sharedSecret, Salt());
}

CryptoResult Crypto::DecryptStringAES(std::string_view cipherText, std::string_view sharedSecret) {
    return DecryptStringAES(cipherText, sharedSecret, Salt());
}

CryptoResult Crypto::EncryptStringAES(std::string_view plainText, std::string_view sharedSecret,
                                      const Bytes& saltBytes) {
    if (plainText.empty()) return Fail("argument is empty: plainText");
    if (sharedSecret.empty()) return Fail("argument is empty: sharedSecret");

    std::array<uint8_t, kKeySize> key{};
    std::array<uint8_t, kIvSize> iv{};
    Wipe<std::array<uint8_t, kKeySize>> wipeKey{key};
    Wipe<std::array<uint8_t, kIvSize>> wipeIv{iv};
    if (!DeriveKey(sharedSecret, saltBytes, key)) return Fail("key derivation failed");
    if (!RandomBytes(iv.data(), iv.size())) return Fail("no random bytes for the IV");

    // The last kIvSize is room for padding, which adds 1 to 16 bytes. A 5-byte text reserves 41
    // bytes and uses 36: 4 of length, 16 of IV and one 16-byte block.
    Bytes buf(4 + kIvSize + plainText.size() + kIvSize);
    Wipe<Bytes> wipeBuf{buf};
    // The other three length bytes are already zero from the vector's construction.
    buf[0] = kIvSize;  // little-endian int32 16
    std::copy(iv.begin(), iv.end(), buf.begin() + 4);

    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int len1 = 0, len2 = 0;
    uint8_t* outp = buf.data() + 4 + kIvSize;
    // Update writes the whole blocks and Final the padded last one, so Final must start at outp +
    // len1. The chain stops at the first failure, and the context is freed on each path by its
    // owner.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1 ||
        EVP_EncryptUpdate(ctx.get(), outp, &len1, reinterpret_cast<const uint8_t*>(plainText.data()),
                          static_cast<int>(plainText.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), outp + len1, &len2) != 1)
        return Fail("encryption failed");

    CryptoResult r;
    r.ok = true;
    r.text = Base64Encode(buf.data(), 4 + kIvSize + static_cast<size_t>(len1 + len2));
    return r;
}

CryptoResult Crypto::DecryptStringAES(std::string_view cipherText, std::string_view sharedSecret,
                                      const Bytes& saltBytes) {
    if (cipherText.empty()) return Fail("argument is empty: cipherText");
    if (sharedSecret.empty()) return Fail("argument is empty: sharedSecret");

    Bytes data;
    if (!Base64Decode(cipherText, data)) return Fail("the text is not valid Base64");
    size_t offset = 0;
    Bytes iv;
    std::string error;
    if (!ReadByteArray(data, offset, iv, error)) return Fail(error);
    // OpenSSL reads 16 IV bytes through a bare pointer and cannot see the vector's size, so the
    // length has to be checked here.
    if (iv.size() != kIvSize) return Fail("the IV is not 16 bytes long");
    size_t cipherSize = data.size() - offset;
    // Padding makes even the shortest ciphertext one full block, so an empty one is refused too.
    // Checking the shape here spares malformed input the key derivation.
    if (cipherSize == 0 || cipherSize % 16 != 0)
        return Fail("the ciphertext is not a whole number of blocks");

    std::array<uint8_t, kKeySize> key{};
    Wipe<std::array<uint8_t, kKeySize>> wipeKey{key};
    if (!DeriveKey(sharedSecret, saltBytes, key)) return Fail("key derivation failed");

    // DecryptUpdate may need up to one block more than its input, hence the extra 16 bytes.
    Bytes plain(cipherSize + 16);
    Wipe<Bytes> wipePlain{plain};
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int len1 = 0, len2 = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1 ||
        EVP_DecryptUpdate(ctx.get(), plain.data(), &len1, data.data() + offset,
                          static_cast<int>(cipherSize)) != 1)
        return Fail("decryption failed");
    // Kept apart from the calls above for its own message: Final checks the padding, which is
    // where a wrong key normally shows.
    if (EVP_DecryptFinal_ex(ctx.get(), plain.data() + len1, &len2) != 1)
        return Fail("padding is invalid (wrong pass phrase or salt, or a damaged file)");

    CryptoResult r;
    r.ok = true;
    // The true length is len1 + len2; the rest of the buffer is spare room and must not reach the
    // decoder.
    r.text = Qel::Util::TextCodec::DecodeWithBom({plain.data(), static_cast<size_t>(len1 + len2)});
    return r;
}
