#include "engine/platform/FileIO.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

namespace km {

std::filesystem::path TempPathFor(const std::filesystem::path& path) {
    auto p = path;
    p += ".tmp";
    return p;
}

namespace {

template <class Out>
bool ReadInto(const std::filesystem::path& path, Out& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        Log::Errorf("cannot read {}: {}", path.string(), std::strerror(errno));
        return false;
    }
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + n);
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) {
        Log::Errorf("cannot read {}: read error", path.string());
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path) {
    std::vector<uint8_t> out;
    if (!ReadInto(path, out)) return std::nullopt;
    return out;
}

std::optional<std::string> ReadFileText(const std::filesystem::path& path) {
    std::string out;
    if (!ReadInto(path, out)) return std::nullopt;
    return out;
}

bool WriteTempFile(const std::filesystem::path& path, std::string_view data) {
    auto tmp = TempPathFor(path);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Errorf("cannot write {}: {}", tmp.string(), std::strerror(errno));
        return false;
    }
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            Log::Errorf("cannot write {}: {}", tmp.string(), std::strerror(errno));
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += w;
        left -= static_cast<size_t>(w);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        Log::Errorf("cannot flush {}: {}", tmp.string(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view data) {
    if (!WriteTempFile(path, data)) return false;
    auto tmp = TempPathFor(path);
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::Errorf("cannot replace {}: {}", path.string(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace km
