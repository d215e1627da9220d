/*
 * Reads and replaces whole files with plain POSIX calls. Writing fills a temporary file, flushes
 * it and renames it into place; reading gathers blocks until the end of the file. Both retry calls
 * interrupted by a signal and report other failures as text.
 */
#include "data/store/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Qel::Data {

bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    // O_TRUNC empties a temporary file left by an earlier crash.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + tmp.string() + ": " + std::strerror(errno);
        return false;
    }
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "cannot write " + tmp.string() + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        // write may take fewer bytes than asked: if 4096 of 10000 go out, the next round sends the
        // remaining 5904.
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = "cannot flush " + tmp.string() + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename comes after the flush, so the final name never points to data that is still
    // unwritten.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path.string() + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::string& error, bool* missing) {
    if (missing) *missing = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only ENOENT counts as missing; a file that exists but may not be opened returns false
        // with `missing` false.
        if (missing) *missing = errno == ENOENT;
        error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    // A failed open leaves `bytes` alone, but a read error further on leaves the part read so far.
    bytes.clear();
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read " + path.string() + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        // Zero marks the end of the file, so an empty file succeeds with empty `bytes`.
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace Qel::Data
