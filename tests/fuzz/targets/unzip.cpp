// The install unzip over a fuzzed archive: nothing is written outside the target folder, no
// link is made, nothing past the byte cap, and the result agrees with the counts.
#include <fstream>

#include "../FuzzTarget.h"
#include "frame/archive/UnZipClass.h"

KM_FUZZ_TARGET(unzip) {
    namespace fs = std::filesystem;
    const fs::path base = km::fuzz::EmptyFolder();
    const fs::path zip = base / "in.zip";
    const fs::path root = base / "root" / "target";
    fs::create_directories(root);
    std::ofstream(zip, std::ios::binary)
        .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));

    UnZipStats stats;
    UnZipLimits limits;
    limits.maxTotalBytes = 64 << 10;  // above the shipped archive's 30 KB
    const bool ok = UnZipClass::UnZip(zip.string(), root.string(), "", &stats, limits);
    FUZZ_CHECK(ok == (stats.opened && stats.failed == 0));
    FUZZ_CHECK(stats.opened || stats.extracted == 0);
    // Outside the target folder: only what was there before.
    for (const fs::path& dir : {base, base / "root"}) {
        for (const auto& e : fs::directory_iterator(dir)) {
            const fs::path& p = e.path();
            FUZZ_CHECK(p == zip || p == base / "root" || p == root);
        }
    }
    int files = 0;
    uint64_t bytes = 0;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        FUZZ_CHECK(!it->is_symlink());
        if (it->is_regular_file()) {
            ++files;
            bytes += it->file_size();
        }
    }
    FUZZ_CHECK(files <= stats.extracted);
    FUZZ_CHECK(bytes <= limits.maxTotalBytes);
}
