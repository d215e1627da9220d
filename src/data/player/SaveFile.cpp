#include "data/player/SaveFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AtomicWrite.h"
#include "engine/platform/FileIO.h"

namespace corvane {
namespace {

// Whole content of a file; none when missing or unreadable (the reason in `error`).
std::optional<std::string> ReadAll(const std::filesystem::path& path, std::string* error = nullptr) {
    std::string bytes, why;
    if (km::TryReadFile(path, bytes, why)) return bytes;
    if (error) *error = why;
    return std::nullopt;
}

std::string Simulated(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": simulated failure";
}

}  // namespace

SaveFile::SaveFile(std::filesystem::path path) : path_(std::move(path)) {}

std::filesystem::path SaveFile::WithSuffix(const char* suffix) const {
    auto p = path_;
    p += suffix;
    return p;
}

bool SaveFile::Write(std::string_view bytes, std::string& error) {
    km::AtomicWriteOptions options;
    options.sync = policy_ == SyncPolicy::Sync;
    if (faultHook_) {
        options.fault = [this](km::AtomicWriteStep step) {
            if (step == km::AtomicWriteStep::Write) return !Fault(Stage::WriteTemp);
            if (step == km::AtomicWriteStep::Rename) return !Fault(Stage::Rename);
            return true;
        };
    }
    options.beforeRename = [this, bytes](std::string& why) { return Prepare(bytes, why); };
    km::AtomicFile file(path_, std::move(options));
    if (!file.Write(bytes) || !file.Commit()) {
        error = file.Error();
        return false;
    }
    currentIsBad_ = false;
    return true;
}

// Between the whole temporary file and the rename: the check accepts the new content (and keeps
// accepting the good files on disk), then the current file becomes the backup when it passed.
bool SaveFile::Prepare(std::string_view bytes, std::string& error) {
    const auto check = CheckPath();
    if (Fault(Stage::Check)) {
        error = Simulated("cannot write", check);
        return false;
    }
    std::vector<std::filesystem::path> keep{BackupPath()};
    if (!currentIsBad_) keep.push_back(path_);
    std::vector<bool> passed;
    km::AtomicWriteOptions options;
    options.sync = policy_ == SyncPolicy::Sync;
    Qel::Data::SaveCheck saveCheck(path_);
    if (!saveCheck.Admit(bytes, keep, passed, error, options)) return false;
    if (Fault(Stage::Replace)) {
        error = Simulated("cannot replace", path_);
        return false;
    }
    if (!currentIsBad_ && passed[1]) KeepBackup();
    return true;
}

// The current file becomes the backup through a link to a temporary name renamed over the old
// backup, so a backup is in place at every moment. The current file itself stays in place until
// the rename, so there is no moment without a whole record; a failure here costs only the backup.
void SaveFile::KeepBackup() {
    const auto bak = BackupPath();
    auto link = bak;
    link += ".tmp";
    ::unlink(link.c_str());
    if (::link(path_.c_str(), link.c_str()) == 0) {
        if (std::rename(link.c_str(), bak.c_str()) == 0) return;
        ::unlink(link.c_str());
    }
    // No hard links here: a copy through the atomic writer.
    std::string bytes, error;
    if (km::TryReadFile(path_, bytes, error) && km::AtomicWrite(bak, bytes, error)) return;
    km::Log::Warningf("cannot keep {} as {}: {}", path_.string(), bak.string(), error);
}

SaveFile::LoadResult SaveFile::Load(const Validator& valid) {
    LoadResult result;
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec) && !ec) return result;  // Missing

    Qel::Data::SaveCheck check(path_);
    const auto checkState = check.Read();
    if (checkState == Qel::Data::SaveCheck::State::Damaged)
        result.note = check.Path().filename().string() + " is damaged; " + path_.filename().string() +
                      " is judged by decoding alone until the next save";
    // With a usable check a content passes when it is listed and decodes (an empty content too:
    // the check tells an empty record from a cut file). Without one, by decoding alone.
    auto passes = [&](const std::optional<std::string>& c) {
        if (!c) return false;
        if (check.Usable()) return check.Lists(*c) && valid(*c);
        return !c->empty() && valid(*c);
    };

    std::string readError;
    auto content = ReadAll(path_, &readError);
    if (passes(content)) {
        result.state = LoadState::Loaded;
        result.bytes = std::move(*content);
        return result;
    }
    auto backup = ReadAll(BackupPath());
    const bool backupValid = passes(backup);
    if (!check.Usable() && content && content->empty() && !backupValid) {
        // An empty file is a record with every field at its default.
        result.state = LoadState::Loaded;
        return result;
    }

    const std::string name = path_.filename().string();
    if (!content)
        result.problem = readError;
    else if (content->empty())
        result.problem = name + " is empty";
    else if (check.Usable() && valid(*content))
        result.problem = name + " fails its check (" + check.Path().filename().string() + ")";
    else
        result.problem = name + " cannot be decoded";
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
