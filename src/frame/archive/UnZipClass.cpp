#include "frame/archive/UnZipClass.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"

namespace fs = std::filesystem;

namespace {

constexpr int kHostUnix = 3;  // "version made by" host of archives written on Unix

struct UnzCloser {
    void operator()(void* z) const { unzClose(z); }
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

bool IsLinkEntry(const unz_file_info64& info) {
    if ((info.version >> 8) != kHostUnix) return false;
    const auto mode = static_cast<mode_t>(info.external_fa >> 16);
    return S_ISLNK(mode);
}

// Makes the folders of `rel` (all parts but the last) below `root`, refusing links on the way.
bool MakeParents(const fs::path& root, const fs::path& rel, std::string& why) {
    fs::path dir = root;
    const fs::path parent = rel.parent_path();
    for (const fs::path& part : parent) {
        dir /= part;
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(dir, ec);
        if (fs::is_symlink(st)) {
            why = "the folder " + dir.string() + " is a link";
            return false;
        }
        if (fs::exists(st)) {
            if (!fs::is_directory(st)) {
                why = dir.string() + " is not a folder";
                return false;
            }
            continue;
        }
        if (!fs::create_directory(dir, ec) && ec) {
            why = "cannot make " + dir.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

// Writes the current entry to `target` through its temporary file.
bool ExtractCurrent(unzFile zip, const fs::path& target, std::string& why) {
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(target, ec))) {
        why = target.string() + " is a folder";
        return false;
    }
    const fs::path tmp = km::TempPathFor(target);
    ::unlink(tmp.c_str());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot write " + tmp.string() + ": " + std::strerror(errno);
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> out(::fdopen(fd, "wb"));
    if (!out) {
        ::close(fd);
        ::unlink(tmp.c_str());
        why = "cannot write " + tmp.string() + ": " + std::strerror(errno);
        return false;
    }
    std::setvbuf(out.get(), nullptr, _IOFBF, 1 << 16);
    auto fail = [&](std::string reason) {
        out.reset();
        ::unlink(tmp.c_str());
        why = std::move(reason);
        return false;
    };
    if (unzOpenCurrentFile(zip) != UNZ_OK) return fail("cannot read the entry's data");
    char buffer[UnZipClass::kBufferSize];
    bool readOk = true;
    bool writeOk = true;
    for (;;) {
        const int n = unzReadCurrentFile(zip, buffer, sizeof buffer);
        if (n < 0) {
            readOk = false;
            break;
        }
        if (n == 0) break;
        if (std::fwrite(buffer, 1, static_cast<size_t>(n), out.get()) != static_cast<size_t>(n)) {
            writeOk = false;
            break;
        }
    }
    const int closeState = unzCloseCurrentFile(zip);
    if (!readOk) return fail("damaged entry data");
    if (closeState == UNZ_CRCERROR) return fail("the entry's data fails its check (CRC)");
    if (!writeOk) return fail("cannot write " + tmp.string() + ": " + std::strerror(errno));
    if (std::fflush(out.get()) != 0)
        return fail("cannot write " + tmp.string() + ": " + std::strerror(errno));
    std::FILE* f = out.release();
    if (std::fclose(f) != 0) {
        ::unlink(tmp.c_str());
        why = "cannot write " + tmp.string() + ": " + std::strerror(errno);
        return false;
    }
    if (std::rename(tmp.c_str(), target.c_str()) != 0) {
        why = "cannot replace " + target.string() + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::string UnZipClass::SafeEntryName(std::string name, const std::string& exclude, std::string& why) {
    for (char& c : name)
        if (c == '\\') c = '/';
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
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part == "..") {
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
        if (isDir) return "/";  // the target folder itself
        why = "names the target folder";
        return {};
    }
    // Checked on the resolved name, so "x/../C:" is refused as "C:" is.
    const std::string& first = parts.front();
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
                       const std::string& exclude, UnZipStats* stats) {
    UnZipStats local;
    UnZipStats& s = stats ? *stats : local;
    s = UnZipStats{};
    std::unique_ptr<void, UnzCloser> zip(unzOpen64(zippedFile.c_str()));
    if (!zip) {
        km::Log::Errorf("UnZip: cannot open the archive {} (missing or damaged)", zippedFile);
        return false;
    }
    s.opened = true;
    const fs::path root(targetDir);
    std::error_code ec;
    fs::create_directories(root, ec);  // a failure shows as failed entries below
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK) {
        km::Log::Errorf("UnZip: damaged archive {}", zippedFile);
        return false;
    }
    int state = unzGoToFirstFile(zip.get());
    uint64_t seen = 0;
    while (state == UNZ_OK) {
        ++seen;
        unz_file_info64 info{};
        char nameBuf[4096];
        if (unzGetCurrentFileInfo64(zip.get(), &info, nameBuf, sizeof nameBuf, nullptr, 0, nullptr, 0) !=
            UNZ_OK) {
            km::Log::Errorf("UnZip: damaged entry {} in {}", seen, zippedFile);
            ++s.failed;
            state = unzGoToNextFile(zip.get());
            continue;
        }
        const std::string rawName(nameBuf, strnlen(nameBuf, sizeof nameBuf));
        std::string why;
        const std::string rel = SafeEntryName(rawName, exclude, why);
        if (rel.empty()) {
            km::Log::Errorf("UnZip: refused entry \"{}\" in {}: {}", rawName, zippedFile, why);
            ++s.failed;
        } else if (IsLinkEntry(info)) {
            km::Log::Errorf("UnZip: refused entry \"{}\" in {}: links are not extracted", rawName,
                            zippedFile);
            ++s.failed;
        } else if (rel.back() != '/') {
            const fs::path relPath(rel);
            if (!MakeParents(root, relPath, why) || !ExtractCurrent(zip.get(), root / relPath, why)) {
                km::Log::Errorf("UnZip: entry \"{}\" of {} not extracted: {}", rawName, zippedFile, why);
                ++s.failed;
            } else {
                ++s.extracted;
            }
        }
        state = unzGoToNextFile(zip.get());
    }
    if (state != UNZ_END_OF_LIST_OF_FILE) {
        km::Log::Errorf("UnZip: damaged archive {} after {} of {} entries", zippedFile, seen,
                        global.number_entry);
        ++s.failed;
    }
    return s.failed == 0;
}
