#include "data/player/SaveFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

namespace corvane {
namespace {

std::string SystemError(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// Whole content of a file; none when missing (errno ENOENT) or unreadable.
std::optional<std::string> ReadAll(const std::filesystem::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string out;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) {
        errno = EIO;
        return std::nullopt;
    }
    return out;
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        left -= static_cast<size_t>(w);
    }
    return true;
}

void SyncFolder(const std::filesystem::path& file) {
    auto dir = file.parent_path();
    if (dir.empty()) dir = ".";
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

SaveFile::SaveFile(std::filesystem::path path) : path_(std::move(path)) {}

std::filesystem::path SaveFile::WithSuffix(const char* suffix) const {
    auto p = path_;
    p += suffix;
    return p;
}

bool SaveFile::Write(std::string_view bytes, std::string& error) {
    const auto tmp = TempPath();
    if (faultHook_ && !faultHook_(Stage::WriteTemp)) {
        error = "cannot write " + tmp.string() + ": simulated failure";
        return false;
    }
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = SystemError("cannot write", tmp);
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    if (ok && policy_ == SyncPolicy::Sync) ok = ::fsync(fd) == 0;
    if (!ok) error = SystemError("cannot write", tmp);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = SystemError("cannot write", tmp);
    }
    if (ok && faultHook_ && !faultHook_(Stage::Replace)) {
        ok = false;
        error = "cannot replace " + path_.string() + ": simulated failure";
    }
    if (ok) {
        KeepBackup();
        if (std::rename(tmp.c_str(), path_.c_str()) != 0) {
            ok = false;
            error = SystemError("cannot replace", path_);
        }
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    currentIsBad_ = false;
    if (policy_ == SyncPolicy::Sync) SyncFolder(path_);
    return true;
}

// The current file becomes the backup. The file itself stays in place until the rename, so there
// is no moment without a whole record; a failure here costs only the backup.
void SaveFile::KeepBackup() {
    std::error_code ec;
    if (currentIsBad_ || !std::filesystem::is_regular_file(path_, ec)) return;
    const auto bak = BackupPath();
    std::filesystem::remove(bak, ec);
    std::filesystem::create_hard_link(path_, bak, ec);
    if (!ec) return;
    std::filesystem::copy_file(path_, bak, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) km::Log::Warningf("cannot keep {} as {}: {}", path_.string(), bak.string(), ec.message());
}

SaveFile::LoadResult SaveFile::Load(const Validator& valid) {
    LoadResult result;
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec) && !ec) return result;  // Missing

    auto content = ReadAll(path_);
    if (content && !content->empty() && valid(*content)) {
        result.state = LoadState::Loaded;
        result.bytes = std::move(*content);
        return result;
    }
    auto backup = ReadAll(BackupPath());
    const bool backupValid = backup && !backup->empty() && valid(*backup);
    if (content && content->empty() && !backupValid) {
        // An empty file is a record with every field at its default.
        result.state = LoadState::Loaded;
        return result;
    }

    result.problem = !content           ? SystemError("cannot read", path_)
                     : content->empty() ? path_.filename().string() + " is empty"
                                        : path_.filename().string() + " cannot be decoded";
    const auto corrupt = CorruptPath();
    std::filesystem::remove(corrupt, ec);
    std::filesystem::rename(path_, corrupt, ec);
    if (ec) {
        currentIsBad_ = true;  // never let it become the backup
        result.problem +=
            " (and cannot be moved to " + corrupt.filename().string() + ": " + ec.message() + ")";
    } else {
        result.problem += ", moved to " + corrupt.filename().string();
    }
    if (backupValid) {
        result.state = LoadState::Recovered;
        result.bytes = std::move(*backup);
    } else {
        result.state = LoadState::Lost;
    }
    return result;
}

}  // namespace corvane
