#pragma once
// Writes small zip archives for tests and benchmarks, with any entry name (also hostile ones),
// optionally stored uncompressed or marked as a Unix link.
#include <minizip/zip.h>

#include <filesystem>
#include <string>
#include <vector>

namespace km::test {

struct ZipEntry {
    std::string name;
    std::string bytes;
    bool stored = false;  // no compression (the bytes appear as they are in the file)
    bool link = false;    // a Unix symbolic link whose target is `bytes`
};

inline bool WriteZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries, int level = 6) {
    zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!z) return false;
    bool ok = true;
    for (const ZipEntry& e : entries) {
        zip_fileinfo info{};
        info.tmz_date.tm_year = 2024;
        info.tmz_date.tm_mday = 1;
        info.external_fa = (e.link ? 0120777u : 0100644u) << 16;
        // version made by: Unix (3) in the high byte, so the mode bits count
        ok = ok &&
             zipOpenNewFileInZip4_64(z, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                     e.stored ? 0 : Z_DEFLATED, e.stored ? 0 : level, 0, -MAX_WBITS,
                                     DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 3 << 8, 0, 1) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(z, e.bytes.data(), static_cast<unsigned>(e.bytes.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(z) == ZIP_OK;
    }
    return zipClose(z, nullptr) == ZIP_OK && ok;
}

}  // namespace km::test
