// "TableData.bin" as it is on disk: header, digest and body all fuzzed. A file that loads must
// carry the digest of its body and survive being written back.
#include <cstring>
#include <string>

#include "../TableRoundTrip.h"
#include "data/tables/TableDigest.h"

KM_FUZZ_TARGET(table_file) {
    km::fuzz::CheckTableFile(input);
    // Read the header by hand: int32 length + "TT", int32 version, build id, digest.
    size_t pos = 0;
    auto text = [&]() -> std::string {
        if (input.size() - pos < 4) return pos = input.size() + 1, std::string();
        int32_t n = 0;
        std::memcpy(&n, input.data() + pos, 4);
        pos += 4;
        if (n < 0 || static_cast<size_t>(n) > input.size() - pos)
            return pos = input.size() + 1, std::string();
        std::string s(reinterpret_cast<const char*>(input.data() + pos), static_cast<size_t>(n));
        pos += static_cast<size_t>(n);
        return s;
    };
    TableFileResult r = DataManager::Stream2Config(input);
    if (!r.tables) return;
    FUZZ_CHECK(text() == "TT");
    FUZZ_CHECK(input.size() >= pos + 4);
    pos += 4;  // version
    FUZZ_CHECK(text() == corvane::TableData::GetBuildID());
    const std::string digest = text();
    FUZZ_CHECK(pos <= input.size());
    FUZZ_CHECK(digest == tabfile::Md5Hex(input.subspan(pos)));
}
