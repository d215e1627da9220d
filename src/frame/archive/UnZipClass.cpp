/*
 * Unpacks an archive in two passes over one read-only mapping. The first pass walks the archive's
 * directory and turns each readable record into an Entry with its checked name, declared sizes and
 * data position. The overlap check runs between the passes because it needs the positions of all
 * entries at once. The second pass applies the size limits, makes the parent folders and streams
 * the remaining entries to disk. A refusal is kept as text in its Entry, so one bad entry is
 * logged and counted while the loop goes on to the next.
 */
#include "frame/archive/UnZipClass.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AtomicWrite.h"
#include "frame/archive/ZipBytesIo.h"

namespace fs = std::filesystem;

namespace {

constexpr int kHostUnix = 3;  // "version made by" host of archives written on Unix

// The archive file mapped read-only; minizip reads it from memory (ZipBytesIo).
class MappedFile {
public:
    // Any failure here leaves data_ null and size_ zero; UnZip tests data() for that and reports
    // the archive as one it cannot open.
    explicit MappedFile(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st {};
        // An empty file is left out because mmap refuses a length of zero.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            // The mapping stays valid after the descriptor is closed below, so only the address
            // and length need keeping.
            void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                data_ = static_cast<const unsigned char*>(p);
                size_ = static_cast<size_t>(st.st_size);
            }
        }
        ::close(fd);
    }
    ~MappedFile() {
        if (data_) ::munmap(const_cast<unsigned char*>(data_), size_);
    }
    // A copy would unmap the same pages a second time in its destructor.
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const unsigned char* data() const { return data_; }
    size_t size() const { return size_; }

private:
    const unsigned char* data_ = nullptr;
    size_t size_ = 0;
};

// The high byte of `version` names the host, and for Unix the upper 16 bits of the external
// attributes hold the file mode. For example, version 0x0314 gives host 3, and attributes
// 0xA1FF0000 give mode 0xA1FF, octal 120777, which is a symbolic link. Other hosts use those bits
// differently, so their entries are not tested.
bool IsLinkEntry(const unz_file_info64& info) {
    if ((info.version >> 8) != kHostUnix) return false;
    const auto mode = static_cast<mode_t>(info.external_fa >> 16);
    return S_ISLNK(mode);
}

// What a record says, and whether it was refused before any data is read.
struct Entry {
    std::string name;     // as stored (cut for lines when very long)
    std::string rel;      // the checked name; empty when refused
    std::string refusal;  // why the entry is refused; empty when it may be extracted
    unz64_file_pos pos{};
    uint64_t size = 0;       // uncompressed, as the record says
    uint64_t packed = 0;     // compressed, as the record says
    uint64_t dataStart = 0;  // where its compressed data starts in the archive
    bool located = false;    // dataStart is known
};

// The name as an error line shows it: NUL bytes spelled out, a long name cut.
std::string Shown(const std::string& name) {
    // The limit counts bytes of the name, not of the output: each NUL takes two characters, so the
    // shown text can be longer than 120.
    constexpr size_t kShown = 120;
    std::string out;
    for (size_t i = 0; i < name.size() && i < kShown; ++i)
        out += name[i] == '\0' ? std::string("\\0") : std::string(1, name[i]);
    if (name.size() > kShown) out += "... (" + std::to_string(name.size()) + " bytes)";
    return out;
}

// Refuses every entry whose compressed data shares bytes with another entry's.
void RefuseOverlaps(std::vector<Entry>& entries) {
    // Entries already refused for another reason take part too, so an entry that shares their data
    // is still caught. The pointers stay valid because `entries` does not grow in here.
    std::vector<Entry*> withData;
    for (Entry& e : entries)
        if (e.located && e.packed > 0) withData.push_back(&e);
    std::sort(withData.begin(), withData.end(),
              [](const Entry* a, const Entry* b) { return a->dataStart < b->dataStart; });
    // A sum that wraps around is taken as the largest value, so an entry with an absurd packed
    // size counts as overlapping whatever starts after it.
    auto end = [](const Entry* e) {
        return e->dataStart + e->packed < e->dataStart ? UINT64_MAX : e->dataStart + e->packed;
    };
    // Comparing with the previous entry alone would miss a long one further back. With data at
    // 100-200, 120-130 and 150-160, the third starts after the second ends but before the reach of
    // 200, so it is refused. The first is caught by looking ahead at the second. An entry starting
    // exactly at 200 does not overlap.
    uint64_t reach = 0;  // the furthest end of the entries before this one
    for (size_t i = 0; i < withData.size(); ++i) {
        Entry* e = withData[i];
        const bool early = i > 0 && reach > e->dataStart;
        const bool late = i + 1 < withData.size() && withData[i + 1]->dataStart < end(e);
        reach = std::max(reach, end(e));
        // Both sides of an overlap are refused, since nothing tells which one is genuine; an
        // earlier reason is kept.
        if ((early || late) && e->refusal.empty()) e->refusal = "its data overlaps another entry's";
    }
}

// When packed * ratio would overflow, the bound is above any 64-bit size, so the answer is no.
// With a ratio of 200, 10 packed bytes may become 2000 but not 2001, and an entry with no packed
// bytes may only be empty.
bool ExpandsTooMuch(uint64_t size, uint64_t packed, uint64_t ratio) {
    if (ratio != 0 && packed > UINT64_MAX / ratio) return false;
    return size > packed * ratio;
}

// Makes the folders of `rel` (all parts but the last) below `root`, refusing links on the way.
// Folders made or checked once are remembered in `known`.
bool MakeParents(const fs::path& root, const std::string& rel, std::unordered_set<std::string>& known,
                 std::string& why) {
    // For "a/b/c.txt" the loop handles "a" and then "a/b"; the last part has no slash after it and
    // is left for the file itself.
    size_t slash = rel.find('/');
    while (slash != std::string::npos) {
        const std::string part = rel.substr(0, slash);
        // The next slash is found before the `known` test, so skipping a remembered folder still
        // moves the loop on.
        slash = rel.find('/', slash + 1);
        if (known.count(part)) continue;
        const fs::path dir = root / part;
        // The folder is made first and looked at only when something is already there, which saves
        // a separate check for new folders.
        if (::mkdir(dir.c_str(), 0755) != 0) {
            if (errno != EEXIST) {
                why = "cannot make " + dir.string() + ": " + std::strerror(errno);
                return false;
            }
            // lstat describes the link itself; stat would follow it and report the folder it
            // points to.
            struct stat st {};
            if (::lstat(dir.c_str(), &st) != 0) {
                why = "cannot read " + dir.string() + ": " + std::strerror(errno);
                return false;
            }
            if (S_ISLNK(st.st_mode)) {
                why = "the folder " + dir.string() + " is a link";
                return false;
            }
            if (!S_ISDIR(st.st_mode)) {
                why = dir.string() + " is not a folder";
                return false;
            }
        }
        // Reached only for a folder that was made or passed the checks, so a failing one is tried
        // and reported again for the next entry below it.
        known.insert(part);
    }
    return true;
}

// Writes the entry at `e.pos` to `target` through its temporary file, checking its size and CRC
// before the rename.
bool ExtractEntry(unzFile zip, const Entry& e, const fs::path& target, std::vector<char>& buffer,
                  std::string& why) {
    // minizip has one current entry per archive, so this moves it from wherever the last call left
    // it. Once the open succeeds, every path out of this function must close the entry.
    if (unzGoToFilePos64(zip, &e.pos) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK) {
        why = "cannot read the entry's data";
        return false;
    }
    km::AtomicWriteOptions options;
    options.sync = false;  // the caller's own rule covers a crash (see the header)
    km::AtomicFile out(target, options);
    if (!out.Error().empty()) {
        why = out.Error();
        unzCloseCurrentFile(zip);
        return false;
    }
    uint64_t got = 0;
    bool readOk = true;
    bool writeOk = true;
    // Each read asks for no more than the declared size still allows, so extra data in the stream
    // is not written. An empty entry skips the loop and still commits an empty file.
    while (got < e.size) {
        const auto want = static_cast<unsigned>(std::min<uint64_t>(buffer.size(), e.size - got));
        const int n = unzReadCurrentFile(zip, buffer.data(), want);
        // A negative count is a decoding error; zero means the stream ended early, which the size
        // comparison below reports.
        if (n < 0) readOk = false;
        if (n <= 0) break;
        got += static_cast<uint64_t>(n);
        if (!out.Write(std::string_view(buffer.data(), static_cast<size_t>(n)))) {
            why = out.Error();
            writeOk = false;
            break;
        }
    }
    // Only a stream read to its declared end has its CRC checked here.
    const int closeState = unzCloseCurrentFile(zip);
    // The order matters: a write failure has already set `why`, and a stream that was cut short
    // gets no CRC check on closing, so its length must be compared before the close state is
    // trusted.
    if (!writeOk) return false;
    if (!readOk) {
        why = "damaged entry data";
        return false;
    }
    if (got != e.size) {
        why = "the entry's data ends after " + std::to_string(got) + " bytes, its record says " +
              std::to_string(e.size);
        return false;
    }
    if (closeState != UNZ_OK) {
        why = closeState == UNZ_CRCERROR ? "the entry's data fails its check (CRC)" : "damaged entry data";
        return false;
    }
    // The returns above leave `out` uncommitted, so the target is replaced only after size and CRC
    // have both matched.
    if (out.Commit()) return true;
    why = out.Error();
    return false;
}

}  // namespace

// Works on text alone and does not touch the disk. An accepted name is never empty, which lets
// UnZip look at its last character without a test.
std::string UnZipClass::SafeEntryName(std::string name, const std::string& exclude, std::string& why) {
    // Done first so that the prefix, the absolute-name test and the split below deal with one
    // separator only.
    for (char& c : name)
        if (c == '\\') c = '/';
    // Taken before the prefix is removed: the entry "<exclude>/" becomes empty there, but must
    // still count as a directory.
    const bool isDir = !name.empty() && name.back() == '/';
    if (!exclude.empty()) {
        const std::string prefix = exclude + "/";
        if (name.compare(0, prefix.size(), prefix) == 0) name.erase(0, prefix.size());
    }
    if (name.empty()) {
        if (isDir) return "/";
        why = "empty name";
        return {};
    }
    if (name.front() == '/') {
        why = "absolute name";
        return {};
    }
    std::vector<std::string> parts;
    size_t start = 0;
    // The `<=` lets the part after the last slash be handled even when it is empty. "a//./b" gives
    // "a/b", because empty and "." parts are dropped.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part == "..") {
            // Depth is checked at each step, not at the end: "a/../../b" removes "a", then finds
            // nothing left to remove and is refused, although it has a later part.
            if (parts.empty()) {
                why = "leaves the target folder";
                return {};
            }
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        start = end + 1;
    }
    if (parts.empty()) {
        // "a/../" resolves to the target folder and is accepted as a directory, while "a/.."
        // without the slash would be a file with no name.
        if (isDir) return "/";  // the target folder itself
        why = "names the target folder";
        return {};
    }
    // Checked on the resolved name, so "x/../C:" is refused as "C:" is.
    const std::string& first = parts.front();
    // The cast is needed because isalpha is undefined for negative char values. "C:x" is refused
    // as well as "C:".
    if (first.size() >= 2 && std::isalpha(static_cast<unsigned char>(first[0])) && first[1] == ':') {
        why = "drive letter";
        return {};
    }
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty()) out += '/';
        out += p;
    }
    if (isDir) out += '/';
    return out;
}

bool UnZipClass::UnZip(const std::string& zippedFile, const std::string& targetDir,
                       const std::string& exclude, UnZipStats* stats, const UnZipLimits& limits) {
    UnZipStats local;
    // Callers may pass no stats; counting then goes to a local, and the return value still depends
    // on it. Old counts are cleared.
    UnZipStats& s = stats ? *stats : local;
    s = UnZipStats{};
    MappedFile mapped(zippedFile);
    // `mapped` and `source` are declared before `zip`, so they are destroyed after it; minizip
    // reads through both until the archive is closed.
    const Qel::Util::ZipBytes source{std::span<const uint8_t>(mapped.data(), mapped.size())};
    zlib_filefunc64_def io = Qel::Util::ZipBytesIo(source);
    // The path serves only as a label here, since the callbacks read from `source`.
    std::unique_ptr<void, Qel::Util::UnzCloser> zip(mapped.data() ? unzOpen2_64(zippedFile.c_str(), &io)
                                                                  : nullptr);
    if (!zip) {
        km::Log::Errorf("UnZip: cannot open the archive {} (missing or damaged)", zippedFile);
        return false;
    }
    s.opened = true;
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK) {
        km::Log::Errorf("UnZip: damaged archive {}", zippedFile);
        return false;
    }

    // Every record first: names, links, sizes and where the data lies.
    std::vector<Entry> entries;
    int state = unzGoToFirstFile(zip.get());
    uint64_t seen = 0;
    uint64_t largest = 0;
    while (state == UNZ_OK) {
        ++seen;
        unz_file_info64 info{};
        // One byte more than the limit leaves room for the terminating NUL after a name of exactly
        // kMaxNameBytes.
        char nameBuf[kMaxNameBytes + 1];
        if (unzGetCurrentFileInfo64(zip.get(), &info, nameBuf, sizeof nameBuf, nullptr, 0, nullptr, 0) !=
            UNZ_OK) {
            km::Log::Errorf("UnZip: damaged entry {} in {}", seen, zippedFile);
            ++s.failed;
            state = unzGoToNextFile(zip.get());
            continue;
        }
        Entry& e = entries.emplace_back();
        // The recorded length is used instead of stopping at the first NUL, so the NUL test below
        // sees the whole name. The minimum keeps it inside the buffer for longer names.
        e.name.assign(nameBuf, std::min<size_t>(info.size_filename, kMaxNameBytes));
        e.size = info.uncompressed_size;
        e.packed = info.compressed_size;
        if (info.size_filename > kMaxNameBytes) {
            e.refusal = "the name is longer than " + std::to_string(kMaxNameBytes) + " bytes";
        } else if (e.name.find('\0') != std::string::npos) {
            e.refusal = "the name holds a NUL byte";
        } else {
            std::string why;
            e.rel = SafeEntryName(e.name, exclude, why);
            if (e.rel.empty())
                e.refusal = why;
            else if (IsLinkEntry(info))
                e.refusal = "links are not extracted";
        }
        if (unzGetFilePos64(zip.get(), &e.pos) != UNZ_OK && e.refusal.empty()) e.refusal = "damaged record";
        // Raw mode reads the local header only, without starting the decoder.
        if (unzOpenCurrentFile2(zip.get(), nullptr, nullptr, 1) == UNZ_OK) {
            e.dataStart = unzGetCurrentFileZStreamPos64(zip.get());
            e.located = true;
            unzCloseCurrentFile(zip.get());
        } else if (e.refusal.empty()) {
            e.refusal = "damaged local header";
        }
        // An empty refusal means SafeEntryName returned a name, so back() is valid.
        if (e.refusal.empty() && e.rel.back() != '/') largest = std::max(largest, e.size);
        state = unzGoToNextFile(zip.get());
    }
    // Any other state means the walk stopped early. The entries found so far are still extracted,
    // and the damage is counted as one failure at the end.
    const bool directoryWhole = state == UNZ_END_OF_LIST_OF_FILE;
    RefuseOverlaps(entries);

    const fs::path root(targetDir);
    std::error_code ec;
    fs::create_directories(root, ec);  // a failure shows as failed entries below
    // Sized for the largest accepted file up to the chunk limit: a largest file of 5000 bytes
    // needs a buffer of 5001, not a megabyte.
    std::vector<char> buffer(static_cast<size_t>(std::min<uint64_t>(largest, kWriteChunk)) + 1);
    std::unordered_set<std::string> folders;
    uint64_t written = 0;
    for (Entry& e : entries) {
        if (e.refusal.empty() && e.rel.back() != '/') {
            if (ExpandsTooMuch(e.size, e.packed, limits.maxRatio))
                e.refusal = "it would expand to " + std::to_string(e.size) + " bytes, more than " +
                            std::to_string(limits.maxRatio) + " times its compressed size";
            else if (e.size > limits.maxTotalBytes - std::min(written, limits.maxTotalBytes))
                e.refusal =
                    "it would take the bytes written past the cap of " + std::to_string(limits.maxTotalBytes);
        }
        if (!e.refusal.empty()) {
            km::Log::Errorf("UnZip: refused entry \"{}\" in {}: {}", Shown(e.name), zippedFile, e.refusal);
            ++s.failed;
            continue;
        }
        if (e.rel.back() == '/') continue;  // folders are made for the files in them
        std::string why;
        if (!MakeParents(root, e.rel, folders, why) ||
            !ExtractEntry(zip.get(), e, root / e.rel, buffer, why)) {
            km::Log::Errorf("UnZip: entry \"{}\" of {} not extracted: {}", Shown(e.name), zippedFile, why);
            ++s.failed;
            continue;
        }
        // ExtractEntry has confirmed that exactly this many bytes were written; failed entries do
        // not use up the cap.
        written += e.size;
        ++s.extracted;
    }
    if (!directoryWhole) {
        km::Log::Errorf("UnZip: damaged archive {} after {} of {} entries", zippedFile, seen,
                        global.number_entry);
        ++s.failed;
    }
    return s.failed == 0;
}
