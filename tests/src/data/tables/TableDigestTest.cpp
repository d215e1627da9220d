// The body digest, worked out on the calling thread or on a thread of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tables/TableDigest.h"

namespace {

std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(TableDigestTest, TheThreadedDigestIsTheDirectOne) {
    std::vector<uint8_t> large(3u << 20);
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<uint8_t>(i * 131 + (i >> 9));
    struct Case {
        std::span<const uint8_t> bytes;
        std::string digest;  // empty: whatever Md5Hex gives
    };
    const Case cases[] = {
        {Bytes(""), "d41d8cd98f00b204e9800998ecf8427e"},
        {Bytes("abc"), "900150983cd24fb0d6963f7d28e17f72"},
        {Bytes("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
         "57edf4a22be3c955ac49da2e2107b67a"},
        {large, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        const std::string direct = tabfile::Md5Hex(c.bytes);
        if (!c.digest.empty()) {
            EXPECT_EQ(direct, c.digest);
        }
        tabfile::Md5OnThread threaded(c.bytes);
        EXPECT_EQ(threaded.Wait(), direct);
    }
}

TEST(TableDigestTest, ADigestDroppedUnreadJoinsItsThread) {
    const std::vector<uint8_t> bytes(1u << 20, 0x5A);
    for (int i = 0; i < 8; ++i)
        tabfile::Md5OnThread dropped(bytes);  // a thread left unjoined would end the process
}

}  // namespace
