#include "frame/archive/TextCodec.h"

#include <cstring>
#include <initializer_list>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/text/Utf8.h"

namespace Qel::Util {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// kDecode[i][c]: the sextet of character c placed for position i of a quantum, or kBad.
constexpr uint32_t kBad = 0x80000000u;
struct DecodeTables {
    uint32_t t[4][256];
};
constexpr DecodeTables MakeDecodeTables() {
    DecodeTables d{};
    for (int c = 0; c < 256; ++c) {
        const int v = Base64Value(static_cast<char>(c));
        for (int i = 0; i < 4; ++i)
            d.t[i][c] = v < 0 ? kBad : static_cast<uint32_t>(v) << (18 - 6 * i);
    }
    return d;
}
constexpr DecodeTables kDecodeTables = MakeDecodeTables();
constexpr const uint32_t (&kDecode)[4][256] = kDecodeTables.t;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

constexpr char kReplacement[] = "\xEF\xBF\xBD";

}  // namespace

std::string TextCodec::ToBase64(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t v = uint32_t{bytes[i]} << 16;
        if (rest == 2) v |= uint32_t{bytes[i + 1]} << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> TextCodec::FromBase64(std::string_view text) {
    std::vector<uint8_t> out(text.size() / 4 * 3 + 3);
    uint8_t* o = out.data();
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* const end = p + text.size();
    // Whole quanta of four alphabet characters, four table reads and one store each; anything
    // else (whitespace, padding, a bad character) goes the careful way below from there on.
    while (end - p >= 8) {
        const uint32_t v = kDecode[0][p[0]] | kDecode[1][p[1]] | kDecode[2][p[2]] | kDecode[3][p[3]];
        if (v & kBad) break;
        o[0] = static_cast<uint8_t>(v >> 16);
        o[1] = static_cast<uint8_t>(v >> 8);
        o[2] = static_cast<uint8_t>(v);
        o += 3;
        p += 4;
    }
    uint32_t v = 0;
    int have = 0;  // sextets in the current quantum
    int pad = 0;
    bool ended = false;  // a padded quantum closes the text
    for (; p < end; ++p) {
        const char c = static_cast<char>(*p);
        if (IsSpace(c)) continue;
        if (ended) return std::nullopt;
        if (c == '=') {
            // Padding only in the last two places of the last quantum.
            if (have < 2) return std::nullopt;
            ++pad;
            v <<= 6;
        } else {
            if (pad > 0) return std::nullopt;
            const int d = Base64Value(c);
            if (d < 0) return std::nullopt;
            v = (v << 6) | static_cast<uint32_t>(d);
        }
        if (++have == 4) {
            *o++ = static_cast<uint8_t>(v >> 16);
            if (pad < 2) *o++ = static_cast<uint8_t>(v >> 8);
            if (pad < 1) *o++ = static_cast<uint8_t>(v);
            have = 0;
            v = 0;
            ended = pad > 0;
        }
    }
    if (have != 0) return std::nullopt;
    out.resize(static_cast<size_t>(o - out.data()));
    return out;
}

// One sequence at a time, with ASCII runs taken sixteen and eight bytes at once.
static size_t ScalarValidPrefix(const uint8_t* begin, size_t size) {
    const uint8_t* const end = begin + size;
    const uint8_t* p = begin;
    while (p < end) {
        // ASCII sixteen bytes at a time, then up to the first byte with its high bit set.
        while (end - p >= 16) {
            uint64_t w0, w1;
            std::memcpy(&w0, p, 8);
            std::memcpy(&w1, p + 8, 8);
            if ((w0 | w1) & 0x8080808080808080ull) break;
            p += 16;
        }
        if (end - p >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            const uint64_t high = w & 0x8080808080808080ull;
            if (high == 0) {
                p += 8;
                continue;
            }
            p += static_cast<unsigned>(__builtin_ctzll(high)) / 8;  // little-endian: the first high byte
        } else if (*p < 0x80) {
            ++p;
            continue;
        }
        size_t bad = 0;
        const size_t n = km::utf8::SequenceLength(p, static_cast<size_t>(end - p), bad);
        if (n == 0) break;
        p += n;
    }
    return static_cast<size_t>(p - begin);
}

#if defined(__x86_64__)
// Thirty-two bytes at a time (the lookup method of Keiser and Lemire, "Validating UTF-8 in less
// than one instruction per byte"): three table lookups on the nibbles of each byte and of the
// byte before it give the errors of every two-byte pair; the bytes two and three back tell where
// a continuation must be. Returns how many leading bytes lie in blocks that hold no error, so the
// first error or cut sequence lies at or after that point, in its last up to three bytes.
// The error bits each nibble can take part in: the high and low nibble of a byte and the high
// nibble of the byte after it; an error is a bit set in all three.
constexpr uint8_t kTooShort = 1 << 0, kTooLong = 1 << 1, kOverlong3 = 1 << 2, kTooLarge = 1 << 3,
                  kSurrogate = 1 << 4, kOverlong2 = 1 << 5, kTooLarge1000 = 1 << 6, kOverlong4 = 1 << 6,
                  kTwoConts = 1 << 7;
constexpr uint8_t kCarry = kTooShort | kTooLong | kTwoConts;
constexpr uint8_t kLarge = kCarry | kTooLarge | kTooLarge1000;
constexpr uint8_t kCont = kTooLong | kOverlong2 | kTwoConts;
constexpr uint8_t kByte1High[16] = {kTooLong,
                                    kTooLong,
                                    kTooLong,
                                    kTooLong,
                                    kTooLong,
                                    kTooLong,
                                    kTooLong,
                                    kTooLong,
                                    kTwoConts,
                                    kTwoConts,
                                    kTwoConts,
                                    kTwoConts,
                                    kTooShort | kOverlong2,
                                    kTooShort,
                                    kTooShort | kOverlong3 | kSurrogate,
                                    kTooShort | kTooLarge | kTooLarge1000 | kOverlong4};
constexpr uint8_t kByte1Low[16] = {kCarry | kOverlong3 | kOverlong2 | kOverlong4,
                                   kCarry | kOverlong2,
                                   kCarry,
                                   kCarry,
                                   kCarry | kTooLarge,
                                   kLarge,
                                   kLarge,
                                   kLarge,
                                   kLarge,
                                   kLarge,
                                   kLarge,
                                   kLarge,
                                   kLarge,
                                   kLarge | kSurrogate,
                                   kLarge,
                                   kLarge};
constexpr uint8_t kByte2High[16] = {kTooShort,
                                    kTooShort,
                                    kTooShort,
                                    kTooShort,
                                    kTooShort,
                                    kTooShort,
                                    kTooShort,
                                    kTooShort,
                                    kCont | kOverlong3 | kTooLarge1000 | kOverlong4,
                                    kCont | kOverlong3 | kTooLarge,
                                    kCont | kSurrogate | kTooLarge,
                                    kCont | kSurrogate | kTooLarge,
                                    kTooShort,
                                    kTooShort,
                                    kTooShort,
                                    kTooShort};

__attribute__((target("avx2"))) static size_t Avx2CleanBlocks(const uint8_t* data, size_t size) {
    const __m256i byte1High =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kByte1High)));
    const __m256i byte1Low =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kByte1Low)));
    const __m256i byte2High =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kByte2High)));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i third = _mm256_set1_epi8(char(0xE0 - 0x80));
    const __m256i fourth = _mm256_set1_epi8(char(0xF0 - 0x80));
    const __m256i high = _mm256_set1_epi8(char(0x80));
    // Every block gets the whole check (no shortcut for ASCII blocks, whose branch would often
    // be guessed wrong in mixed text): a sequence cut by the block's first bytes shows as an
    // error there, and one cut by the end of the data is left to the caller.
    __m256i prev = _mm256_setzero_si256();
    size_t pos = 0;
    for (; pos + 32 <= size; pos += 32) {
        const __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + pos));
        const __m256i carried = _mm256_permute2x128_si256(prev, in, 0x21);
        const __m256i prev1 = _mm256_alignr_epi8(in, carried, 15);
        const __m256i prev2 = _mm256_alignr_epi8(in, carried, 14);
        const __m256i prev3 = _mm256_alignr_epi8(in, carried, 13);
        const __m256i special = _mm256_and_si256(
            _mm256_and_si256(
                _mm256_shuffle_epi8(byte1High, _mm256_and_si256(_mm256_srli_epi16(prev1, 4), nibble)),
                _mm256_shuffle_epi8(byte1Low, _mm256_and_si256(prev1, nibble))),
            _mm256_shuffle_epi8(byte2High, _mm256_and_si256(_mm256_srli_epi16(in, 4), nibble)));
        const __m256i must23 = _mm256_and_si256(
            _mm256_or_si256(_mm256_subs_epu8(prev2, third), _mm256_subs_epu8(prev3, fourth)), high);
        const __m256i error = _mm256_xor_si256(must23, special);
        if (!_mm256_testz_si256(error, error)) break;
        prev = in;
    }
    return pos;
}

static bool HaveAvx2() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}
#endif

size_t TextCodec::Utf8ValidPrefix(std::span<const uint8_t> bytes) {
    const uint8_t* data = bytes.data();
    size_t start = 0;
#if defined(__x86_64__)
    if (HaveAvx2() && bytes.size() >= 64) {
        start = Avx2CleanBlocks(data, bytes.size());
        // Back to the start of the sequence that may run across that point: the bytes before it
        // are whole valid sequences.
        for (size_t back = 1; back <= 3 && back <= start; ++back) {
            const uint8_t c = data[start - back];
            if (c < 0x80) break;
            if (c >= 0xC0) {
                start -= back;
                break;
            }
        }
    }
#endif
    return start + ScalarValidPrefix(data + start, bytes.size() - start);
}

std::string TextCodec::DecodeUtf8(std::span<const uint8_t> b) {
    const size_t valid = Utf8ValidPrefix(b);
    if (valid == b.size()) return std::string(reinterpret_cast<const char*>(b.data()), b.size());
    std::string out;
    out.reserve(b.size());
    size_t i = valid;
    size_t runStart = 0;  // start of the valid bytes not yet copied
    auto flush = [&](size_t end) {
        out.append(reinterpret_cast<const char*>(b.data()) + runStart, end - runStart);
    };
    while (i < b.size()) {
        // ASCII runs eight bytes at a time.
        while (i + 8 <= b.size()) {
            uint64_t word;
            std::memcpy(&word, b.data() + i, 8);
            if (word & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= b.size()) break;
        size_t k = 0;
        if (const size_t n = km::utf8::SequenceLength(b.data() + i, b.size() - i, k); n > 0) {
            i += n;  // a valid sequence stays in the run
            continue;
        }
        // One replacement for the invalid lead byte or the maximal valid prefix.
        flush(i);
        out += kReplacement;
        i += k;
        runStart = i;
    }
    flush(b.size());
    return out;
}

namespace {

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string TextCodec::DecodeWithBom(std::span<const uint8_t> bytes) {
    const uint8_t* p = bytes.data();
    const size_t n = bytes.size();
    auto starts = [&](std::initializer_list<uint8_t> bom) {
        if (n < bom.size()) return false;
        size_t i = 0;
        for (uint8_t b : bom)
            if (p[i++] != b) return false;
        return true;
    };
    if (starts({0xEF, 0xBB, 0xBF})) return std::string(reinterpret_cast<const char*>(p) + 3, n - 3);
    std::string out;
    if (starts({0xFF, 0xFE, 0x00, 0x00}) || starts({0x00, 0x00, 0xFE, 0xFF})) {
        bool le = p[0] == 0xFF;
        for (size_t i = 4; i + 3 < n; i += 4) {
            uint32_t cp = le ? (p[i] | p[i + 1] << 8 | p[i + 2] << 16 | uint32_t(p[i + 3]) << 24)
                             : (uint32_t(p[i]) << 24 | p[i + 1] << 16 | p[i + 2] << 8 | p[i + 3]);
            AppendUtf8(out, cp);
        }
        return out;
    }
    if (starts({0xFF, 0xFE}) || starts({0xFE, 0xFF})) {
        bool le = p[0] == 0xFF;
        auto unit = [&](size_t i) -> uint32_t {
            return le ? (p[i] | p[i + 1] << 8) : (p[i] << 8 | p[i + 1]);
        };
        for (size_t i = 2; i + 1 < n; i += 2) {
            uint32_t u = unit(i);
            if (u >= 0xD800 && u <= 0xDBFF && i + 3 < n) {
                uint32_t lo = unit(i + 2);
                if (lo >= 0xDC00 && lo <= 0xDFFF) {
                    AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                    i += 2;
                    continue;
                }
            }
            AppendUtf8(out, u);
        }
        return out;
    }
    return std::string(reinterpret_cast<const char*>(p), n);
}

}  // namespace Qel::Util
