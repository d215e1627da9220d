/*
 * Packs a file or a folder into a zip that is built entirely in memory. Both public calls check
 * their arguments, open a PendingArchive, add entries through AddFile and then commit. Only the
 * commit touches the target path, so an error before it leaves an existing archive as it was.
 * Memory use grows with the size of the finished archive.
 */
#include "frame/archive/ZipClass.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AtomicWrite.h"
#include "frame/util/UtilitySources.h"

namespace Qel::Util {
namespace fs = std::filesystem;
namespace {

struct ZipCloser {
    void operator()(void* z) const { zipClose(z, nullptr); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

// The archive under construction, built in memory through minizip's file callbacks (it seeks
// back to finish each entry's header) and written whole by the atomic writer in Commit().
class PendingArchive {
public:
    // The object passes itself as the callbacks' opaque pointer, so it must stay at one address
    // while the archive is open; that is also why it cannot be copied.
    explicit PendingArchive(const fs::path& target) : target_(target) {
        zlib_filefunc64_def io{Open, Read, Write, Tell, Seek, Close, Error, this};
        zip_.reset(zipOpen2_64(target.c_str(), APPEND_STATUS_CREATE, nullptr, &io));
    }
    PendingArchive(const PendingArchive&) = delete;
    PendingArchive& operator=(const PendingArchive&) = delete;
    zipFile Get() const { return zip_.get(); }
    // May be called once. Ownership is released first so that the destructor does not close the
    // archive again. Closing writes the zip directory into bytes_, so it must come before the
    // bytes are saved.
    bool Commit(std::string& error) {
        void* z = zip_.release();
        if (zipClose(z, nullptr) != ZIP_OK) {
            error = "cannot finish the archive";
            return false;
        }
        return km::AtomicWrite(target_, bytes_, error);
    }

private:
    static PendingArchive& Self(voidpf opaque) { return *static_cast<PendingArchive*>(opaque); }
    static voidpf ZCALLBACK Open(voidpf opaque, const void*, int) { return opaque; }
    static uLong ZCALLBACK Read(voidpf, voidpf, void*, uLong) { return 0; }
    static uLong ZCALLBACK Write(voidpf opaque, voidpf, const void* buf, uLong size) {
        PendingArchive& a = Self(opaque);
        // Grows only when the write passes the end. After 30 bytes, seeking to 14 and writing 4
        // replaces bytes 14 to 17 and leaves the length at 30.
        if (a.pos_ + size > a.bytes_.size()) a.bytes_.resize(a.pos_ + size);
        std::memcpy(a.bytes_.data() + a.pos_, buf, size);
        a.pos_ += size;
        return size;
    }
    static ZPOS64_T ZCALLBACK Tell(voidpf opaque, voidpf) { return Self(opaque).pos_; }
    static long ZCALLBACK Seek(voidpf opaque, voidpf, ZPOS64_T offset, int origin) {
        PendingArchive& a = Self(opaque);
        const uint64_t base = origin == ZLIB_FILEFUNC_SEEK_CUR   ? a.pos_
                              : origin == ZLIB_FILEFUNC_SEEK_END ? a.bytes_.size()
                                                                 : 0;
        // Seeking exactly to the end is allowed, since appending starts there; going further would
        // leave a gap.
        if (base + offset > a.bytes_.size()) return -1;
        a.pos_ = static_cast<size_t>(base + offset);
        return 0;
    }
    static int ZCALLBACK Close(voidpf, voidpf) { return 0; }
    static int ZCALLBACK Error(voidpf, voidpf) { return 0; }

    fs::path target_;
    std::string bytes_;
    size_t pos_ = 0;
    // Declared last so that it is destroyed first: closing an uncommitted archive still writes
    // into bytes_ and moves pos_.
    ZipHandle zip_;
};

zip_fileinfo InfoNow() {
    zip_fileinfo info{};
    const auto now = static_cast<time_t>(std::floor(corvane::UtilitySources::NowUtcSeconds()));
    std::tm local{};
    localtime_r(&now, &local);
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    // `tm` counts years from 1900 and the full year is wanted here, so 124 becomes 2024. The month
    // stays zero-based in both.
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    return info;
}

// Adds one entry with the file's bytes, read `blockSize` bytes at a time. The CRC-32 and size
// are known before the data goes in.
bool AddFile(zipFile zip, const fs::path& file, const std::string& entryName, int level, size_t blockSize,
             std::string& error) {
    // Reads the file twice: once for its checksum and size, which settles whether the entry needs
    // the zip64 form, and once to compress it.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    std::vector<char> block(blockSize);
    uLong crc = crc32(0L, Z_NULL, 0);
    uint64_t size = 0;
    // The last read usually comes up short and ends the loop, but gcount still gives its bytes:
    // 10000 bytes in blocks of 4096 arrive as 4096, 4096 and 1808.
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto got = static_cast<size_t>(in.gcount());
        crc = crc32(crc, reinterpret_cast<const Bytef*>(block.data()), static_cast<uInt>(got));
        size += got;
    }
    // Reaching the end sets the fail bit too, so only bad() tells a real read error apart.
    if (in.bad()) {
        error = "cannot read " + file.string();
        return false;
    }
    // The first pass ended with the stream in a failed state, and seekg does nothing until that is
    // cleared.
    in.clear();
    in.seekg(0);
    zip_fileinfo info = InfoNow();
    // The ordinary header has 32-bit size fields, and 0xffffffff in them is reserved to mark a
    // zip64 entry, hence `>=`.
    const int zip64 = size >= 0xffffffffu ? 1 : 0;
    // Level 0 stores the bytes unchanged. The negative window size asks for raw deflate without a
    // zlib header, as the zip format requires.
    if (zipOpenNewFileInZip3_64(zip, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                level == 0 ? 0 : Z_DEFLATED, level, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                Z_DEFAULT_STRATEGY, nullptr, crc, zip64) != ZIP_OK) {
        error = "cannot add the entry " + entryName;
        return false;
    }
    uint64_t written = 0;
    // Writes exactly the size measured in the first pass. If the file has shrunk since, a read
    // returns nothing and the entry fails; bytes added since are left out.
    while (written < size) {
        in.read(block.data(), static_cast<std::streamsize>(std::min<uint64_t>(block.size(), size - written)));
        const auto got = static_cast<size_t>(in.gcount());
        if (got == 0 || zipWriteInFileInZip(zip, block.data(), static_cast<unsigned>(got)) != ZIP_OK) {
            zipCloseFileInZip(zip);
            error = "cannot write the entry " + entryName;
            return false;
        }
        written += got;
    }
    if (zipCloseFileInZip(zip) != ZIP_OK) {
        error = "cannot finish the entry " + entryName;
        return false;
    }
    return true;
}

bool CheckLevel(const char* op, int level) {
    // zlib's own -1 for its default level is refused too.
    if (level >= 0 && level <= 9) return true;
    km::Log::Errorf("{}: compression level {} is outside 0..9", op, level);
    return false;
}

// The length test comes first because the subtraction would wrap for a string shorter than `end`.
bool EndsWith(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool ZipClass::ZipFile(const std::string& FileToZip, const std::string& ZipedFile, int CompressionLevel,
                       int BlockSize) {
    std::error_code ec;
    if (!fs::is_regular_file(FileToZip, ec)) {
        km::Log::Error("The specified file " + FileToZip + " could not be found. Zipping aborderd");
        return false;
    }
    if (!CheckLevel("ZipClass.ZipFile", CompressionLevel)) return false;
    // With a block of zero bytes AddFile's first loop would never reach the end of the file.
    if (BlockSize <= 0) {
        km::Log::Errorf("ZipClass.ZipFile: block size {} must be positive", BlockSize);
        return false;
    }
    PendingArchive archive(ZipedFile);
    std::string error;
    if (!archive.Get()) {
        km::Log::Error("ZipClass.ZipFile: cannot create " + ZipedFile);
        return false;
    }
    // Commit runs only when the entry went in whole. The entry name is fixed, so the source file's
    // name is not stored.
    if (!AddFile(archive.Get(), FileToZip, "ZippedFile", CompressionLevel, static_cast<size_t>(BlockSize),
                 error) ||
        !archive.Commit(error)) {
        km::Log::Error("ZipClass.ZipFile: " + error);
        return false;
    }
    return true;
}

bool ZipClass::ZipDirectory(const std::string& folderToZip, const std::string& zippedFolder,
                            int CompressionLevel, const std::string& exclude) {
    std::error_code ec;
    const fs::path folder = fs::path(folderToZip).lexically_normal();
    fs::path trimmed = folder;
    if (!trimmed.has_filename()) trimmed = trimmed.parent_path();  // "dir/" -> "dir"
    if (!fs::is_directory(trimmed, ec)) {
        km::Log::Error("ZipClass.ZipDirectory: no folder " + folderToZip);
        return false;
    }
    if (!CheckLevel("ZipClass.ZipDirectory", CompressionLevel)) return false;

    // Splits `exclude` at '|' and drops empty pieces: "a||b" gives "a" and "b". An empty piece
    // would be found in every path and leave out all files.
    std::vector<std::string> parts;
    for (size_t start = 0; start <= exclude.size();) {
        const size_t bar = std::min(exclude.find('|', start), exclude.size());
        if (bar > start) parts.push_back(exclude.substr(start, bar - start));
        start = bar + 1;
    }

    std::vector<fs::path> files;
    // Errors go to `ec` instead of being thrown. One while stepping ends the loop and is reported
    // below, so a partial listing does not become an archive.
    for (auto it = fs::recursive_directory_iterator(trimmed, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string path = it->path().string();
        if (EndsWith(path, ".DS_Store") || EndsWith(path, ".meta")) continue;
        // A plain text search over the whole path, so a part that matches a folder's name leaves
        // out everything below it.
        if (std::any_of(parts.begin(), parts.end(),
                        [&](const std::string& p) { return path.find(p) != std::string::npos; }))
            continue;
        files.push_back(it->path());
    }
    if (ec) {
        km::Log::Error("ZipClass.ZipDirectory: cannot list " + folderToZip + ": " + ec.message());
        return false;
    }
    // Directory iteration has no fixed order; sorting makes the entry order depend on the paths
    // alone.
    std::sort(files.begin(), files.end());

    PendingArchive archive(zippedFolder);
    if (!archive.Get()) {
        km::Log::Error("ZipClass.ZipDirectory: cannot create " + zippedFolder);
        return false;
    }
    // Names are taken relative to the parent, so they start with the folder itself: packing
    // "/data/pack" stores "/data/pack/a.txt" as "pack/a.txt". A bare "pack" has no parent, and "."
    // stands in for it.
    const fs::path base = trimmed.parent_path();
    std::string error;
    for (const auto& file : files) {
        const std::string name =
            file.lexically_relative(base.empty() ? fs::path(".") : base).generic_string();
        // One file that cannot be added abandons the whole archive.
        if (!AddFile(archive.Get(), file, name, CompressionLevel, 4096, error)) {
            km::Log::Error("ZipClass.ZipDirectory: " + error);
            return false;
        }
    }
    if (!archive.Commit(error)) {
        km::Log::Error("ZipClass.ZipDirectory: " + error);
        return false;
    }
    return true;
}

}  // namespace Qel::Util
