// The configuration archive reader over fuzzed bytes: the first byte picks the form (odd: the
// rest is a zip read from memory; even: the rest is an encrypted archive under a fixed pass
// phrase). A read either gives entries or a cause, never both; the entries' names are unique and
// their bytes keep to the cap.
#include <set>

#include "../FuzzTarget.h"
#include "tools/BundleTest/Encryption.h"

KM_FUZZ_TARGET(config_archive) {
    using Qel::Test::Encryption;
    if (input.empty()) return;
    const km::fuzz::Input rest = input.subspan(1);
    UnZipLimits limits;
    limits.maxTotalBytes = 256 << 10;
    std::string why;
    const auto entries = (input[0] & 1) ? Encryption::UnzipData(rest, why, limits)
                                        : Encryption::ProcessDecryption(rest, "fuzzfuzz", why, limits);
    FUZZ_CHECK(entries.has_value() == why.empty());
    if (!entries) return;
    std::set<std::string> names;
    uint64_t bytes = 0;
    for (const auto& [name, data] : *entries) {
        FUZZ_CHECK(names.insert(name).second);
        FUZZ_CHECK(name.find('/') == std::string::npos);
        bytes += data.size();
    }
    FUZZ_CHECK(bytes <= limits.maxTotalBytes);
}
