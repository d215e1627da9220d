#pragma once
// Writes small zip archives for tests and benchmarks, with any entry name (also hostile ones),
// optionally stored uncompressed or marked as a Unix link, or with a record that lies about
// the entry's size or CRC. Also patches the directory so that records share their data.
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace km::test {

struct ZipEntry {
    std::string name;
    std::string bytes;
    bool stored = false;  // no compression (the bytes appear as they are in the file)
    bool link = false;    // a Unix symbolic link whose target is `bytes`
    // What the entry's records claim, when not the truth.
    std::optional<uint64_t> declaredSize = std::nullopt;
    std::optional<uint32_t> declaredCrc = std::nullopt;
};

// Raw deflate of `bytes` (what a zip entry holds).
inline std::string RawDeflate(const std::string& bytes, int level) {
    z_stream s{};
    deflateInit2(&s, level, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&s, static_cast<uLong>(bytes.size())), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    s.avail_in = static_cast<uInt>(bytes.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

inline bool WriteZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries, int level = 6) {
    zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!z) return false;
    bool ok = true;
    for (const ZipEntry& e : entries) {
        zip_fileinfo info{};
        info.tmz_date.tm_year = 2024;
        info.tmz_date.tm_mday = 1;
        info.external_fa = (e.link ? 0120777u : 0100644u) << 16;
        const bool lies = e.declaredSize || e.declaredCrc;
        // version made by: Unix (3) in the high byte, so the mode bits count
        ok = ok && zipOpenNewFileInZip4_64(z, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                           e.stored ? 0 : Z_DEFLATED, e.stored ? 0 : level, lies ? 1 : 0,
                                           -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 3 << 8,
                                           0, 1) == ZIP_OK;
        if (lies) {
            // The data goes in as it is and the records say what the entry asks.
            const std::string data = e.stored ? e.bytes : RawDeflate(e.bytes, level);
            const uint32_t crc = static_cast<uint32_t>(
                crc32(0L, reinterpret_cast<const Bytef*>(e.bytes.data()), static_cast<uInt>(e.bytes.size())));
            ok = ok && zipWriteInFileInZip(z, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK;
            ok = ok && zipCloseFileInZipRaw64(z, e.declaredSize.value_or(e.bytes.size()),
                                              e.declaredCrc.value_or(crc)) == ZIP_OK;
        } else {
            ok =
                ok && zipWriteInFileInZip(z, e.bytes.data(), static_cast<unsigned>(e.bytes.size())) == ZIP_OK;
            ok = ok && zipCloseFileInZip(z) == ZIP_OK;
        }
    }
    return zipClose(z, nullptr) == ZIP_OK && ok;
}

// Points the directory record of entry `to` at the data of entry `from` (both counted from 0
// in directory order), as a hostile archive that reuses one stream for several files does.
// The two entries must have names of the same length and the same data for the records to
// stay consistent. False when the archive's directory cannot be found.
inline bool ShareEntryData(const std::filesystem::path& path, size_t from, size_t to) {
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto u16 = [&](size_t at) {
        return static_cast<uint32_t>(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
    };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    const size_t end = bytes.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos || end + 22 > bytes.size()) return false;
    std::vector<size_t> records;  // where each directory record starts
    for (size_t at = u32(end + 16); at + 46 <= bytes.size() && u32(at) == 0x02014b50u;
         at += 46 + u16(at + 28) + u16(at + 30) + u16(at + 32))
        records.push_back(at);
    if (from >= records.size() || to >= records.size()) return false;
    std::memcpy(&bytes[records[to] + 42], &bytes[records[from] + 42], 4);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return true;
}

// Where an entry's compressed data lies in an archive file; none when the entry is missing.
struct DataSpan {
    size_t start = 0;
    size_t size = 0;
};
inline std::optional<DataSpan> EntryData(const std::filesystem::path& path, const std::string& name) {
    unzFile z = unzOpen64(path.c_str());
    if (!z) return std::nullopt;
    std::optional<DataSpan> span;
    unz_file_info64 info{};
    if (unzLocateFile(z, name.c_str(), 1) == UNZ_OK &&
        unzGetCurrentFileInfo64(z, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
        unzOpenCurrentFile2(z, nullptr, nullptr, 1) == UNZ_OK) {
        span = DataSpan{static_cast<size_t>(unzGetCurrentFileZStreamPos64(z)),
                        static_cast<size_t>(info.compressed_size)};
        unzCloseCurrentFile(z);
    }
    unzClose(z);
    return span;
}

}  // namespace km::test
