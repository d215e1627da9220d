#pragma once
// The one way a file is written whole. The bytes go to "<path>.tmp" beside the file, which is
// flushed to disk (an option, on by default), closed, and renamed over the old file; the folder is
// then flushed too, so the rename itself survives a power loss. Until the rename the old file is
// untouched, so a crash or a failure at any step leaves either the old file or the new one, never
// half of one.
//
// On every failure the temporary file is closed and removed and the old file is as it was; the
// reason comes back as one line of text. Nothing here logs: the caller writes the one log line.
//
//     std::string error;
//     if (!km::AtomicWrite(path, bytes, error)) Log::Errorf("cannot save ...: {}", error);
//
// A file made piece by piece (an archive entry) uses AtomicFile: Write as often as needed, then
// Commit; an AtomicFile destroyed without a successful Commit leaves nothing behind.
//
// The folder must exist. A stale "<path>.tmp" (left by a crash) is replaced; a link in its place
// is removed, never followed. Thread-safe as long as two writes never target the same path at once.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace km {

// The temporary file a whole-file write goes through ("<path>.tmp").
std::filesystem::path TempPathFor(const std::filesystem::path& path);

// Steps of a write where a test can make it fail as the system call would.
enum class AtomicWriteStep {
    Write,   // writing bytes to the temporary file (a full disk)
    Sync,    // fsync of the temporary file (an I/O error)
    Rename,  // the rename over the old file
};

struct AtomicWriteOptions {
    // fsync of the file before the rename and of its folder after it (survives a power loss).
    // Off, the write survives a crash of the program but not of the machine: for bulk files that
    // are cheap to make again.
    bool sync = true;
    // Called before each step; false makes the step fail with "simulated failure" (tests).
    std::function<bool(AtomicWriteStep)> fault;
    // Called once the temporary file is whole and closed, right before the rename (a save file
    // keeps its backup here). False stops the write; `error` is its reason.
    std::function<bool(std::string& error)> beforeRename;
};

class AtomicFile {
public:
    // Creates the temporary file of `path`; a failure is kept (Error()) and every call after
    // it fails.
    explicit AtomicFile(std::filesystem::path path, AtomicWriteOptions options = {});
    // Without a successful Commit: closes and removes the temporary file.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Appends to the temporary file. False on failure (the temporary file is then gone).
    bool Write(std::string_view bytes);
    // Flushes, closes and renames over the path (see the options). False on failure; the old
    // file is then as it was and no temporary file is left. Once committed, Write and Commit
    // answer false.
    bool Commit();

    const std::filesystem::path& Path() const { return path_; }
    const std::filesystem::path& TempPath() const { return temp_; }
    // Why the last failing call failed ("cannot write <temp>: <reason>").
    const std::string& Error() const { return error_; }

private:
    bool Step(AtomicWriteStep step);
    void Fail(const char* what, const std::filesystem::path& file, const std::string& reason);
    void Abandon();

    std::filesystem::path path_;
    std::filesystem::path temp_;
    AtomicWriteOptions options_;
    std::string error_;
    int fd_ = -1;
    bool tempMade_ = false;
    bool failed_ = false;
    bool committed_ = false;
};

// Replaces the file at `path` with `bytes` as described above. False with the reason in `error`.
bool AtomicWrite(const std::filesystem::path& path, std::string_view bytes, std::string& error,
                 const AtomicWriteOptions& options = {});

}  // namespace km
