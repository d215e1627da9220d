/*
 * Writes a file in full beside its target and then swaps it in with one rename. The constructor
 * makes the temporary file, Write appends to it, and Commit flushes, closes and renames in that
 * order. A failure goes through Abandon, which sets failed_, so later calls answer false at once;
 * the destructor takes the same path when no Commit succeeded. AtomicWrite runs the whole sequence
 * for bytes already in memory.
 */
#include "engine/platform/AtomicWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace km {
namespace {

constexpr const char* kSimulated = "simulated failure";

// Flushes the folder of `file`, so a rename in it is on disk. A failure is not reported: the
// rename is done and the file is whole either way.
void SyncFolder(const std::filesystem::path& file) {
    auto dir = file.parent_path();
    // A bare name such as "a.json" has an empty parent, which open would refuse.
    if (dir.empty()) dir = ".";
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::filesystem::path TempPathFor(const std::filesystem::path& path) {
    auto p = path;
    // Text is added rather than a path part, so "d/a.json" gives "d/a.json.tmp" in the same
    // folder, and the rename stays inside one file system.
    p += ".tmp";
    return p;
}

AtomicFile::AtomicFile(std::filesystem::path path, AtomicWriteOptions options)
    : path_(std::move(path)), temp_(TempPathFor(path_)), options_(std::move(options)) {
    // O_EXCL | O_NOFOLLOW guarantees the file written is a new one of ours. A stale temporary
    // file, or a link put in its place, is removed and the open tried once more (only then, so
    // the usual case makes no failing unlink).
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    fd_ = ::open(temp_.c_str(), kFlags, 0644);
    if (fd_ < 0 && errno == EEXIST) {
        ::unlink(temp_.c_str());
        fd_ = ::open(temp_.c_str(), kFlags, 0644);
    }
    if (fd_ < 0) {
        Fail("cannot write", temp_, std::strerror(errno));
        return;
    }
    // Set only after our own open succeeded; otherwise Abandon would unlink a file this object did
    // not make.
    tempMade_ = true;
}

AtomicFile::~AtomicFile() {
    if (!committed_) Abandon();
}

bool AtomicFile::Step(AtomicWriteStep step) {
    return !options_.fault || options_.fault(step);
}

// The reason arrives as a finished string, taken before Abandon's close and unlink can change
// errno.
void AtomicFile::Fail(const char* what, const std::filesystem::path& file, const std::string& reason) {
    error_ = std::string(what) + " " + file.string() + ": " + reason;
    Abandon();
}

void AtomicFile::Abandon() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (tempMade_) ::unlink(temp_.c_str());
    tempMade_ = false;
    failed_ = true;
}

bool AtomicFile::Write(std::string_view bytes) {
    if (failed_ || committed_) return false;
    if (!Step(AtomicWriteStep::Write)) {
        Fail("cannot write", temp_, kSimulated);
        return false;
    }
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t w = ::write(fd_, p, left);
        if (w < 0 && errno == EINTR) continue;
        // A zero answer is reported as a full disk; going on would loop without progress.
        if (w <= 0) {
            Fail("cannot write", temp_, w < 0 ? std::strerror(errno) : std::strerror(ENOSPC));
            return false;
        }
        // A write may take only part: if it takes 4 of 10 bytes, the next turn starts at the fifth
        // with 6 left.
        p += w;
        left -= static_cast<size_t>(w);
    }
    return true;
}

bool AtomicFile::Commit() {
    if (failed_ || committed_) return false;
    if (options_.sync) {
        if (!Step(AtomicWriteStep::Sync)) {
            Fail("cannot flush", temp_, kSimulated);
            return false;
        }
        if (::fsync(fd_) != 0) {
            Fail("cannot flush", temp_, std::strerror(errno));
            return false;
        }
    }
    const int fd = fd_;
    // Cleared before the close, so that after a failed close Abandon does not close the same
    // number again, which could by then belong to another file.
    fd_ = -1;
    if (::close(fd) != 0) {
        Fail("cannot write", temp_, std::strerror(errno));
        return false;
    }
    if (options_.beforeRename) {
        std::string why;
        if (!options_.beforeRename(why)) {
            error_ = why.empty() ? "cannot replace " + path_.string() + ": stopped before the rename" : why;
            Abandon();
            return false;
        }
    }
    if (!Step(AtomicWriteStep::Rename)) {
        Fail("cannot replace", path_, kSimulated);
        return false;
    }
    if (std::rename(temp_.c_str(), path_.c_str()) != 0) {
        Fail("cannot replace", path_, std::strerror(errno));
        return false;
    }
    committed_ = true;
    tempMade_ = false;
    if (options_.sync) SyncFolder(path_);
    return true;
}

bool AtomicWrite(const std::filesystem::path& path, std::string_view bytes, std::string& error,
                 const AtomicWriteOptions& options) {
    AtomicFile file(path, options);
    if (file.Write(bytes) && file.Commit()) return true;
    error = file.Error();
    return false;
}

}  // namespace km
