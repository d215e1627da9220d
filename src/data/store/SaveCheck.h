#pragma once
// The check kept beside a save file, so that a file damaged after it was written (a flipped bit,
// a cut) is told from a good one even when it still decodes. The save file's own bytes stay as
// they are (outside tools read them); the check is a second file, "<file>.check", that lists the
// SHA-256 digests of the contents the file may hold:
//
//     sha256 <64 hex digits>      one line per accepted content, the newest first
//     self <64 hex digits>        the SHA-256 of the lines above
//
// The last line lets a damaged check file be told from a damaged save file: a check file that
// fails it (or is missing, as beside a file written before checks were kept) accepts every
// content, and the caller judges the file by decoding alone.
//
// Keeping the two files in step without a moment where a good file fails its check: a write
// first replaces the check (atomically) by one that lists the new content and every content that
// is good now (the file in place, its backup), then replaces the file (atomically). A crash
// between the two leaves a check that accepts both the old and the new file; the next write
// drops the contents no longer on disk.
//
// Nothing here logs: failures come back as text.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/AtomicWrite.h"

namespace Qel::Data {

class SaveCheck {
public:
    enum class State {
        Missing,  // no check file
        Damaged,  // the check file fails its own line (or is unreadable)
        Present,  // a usable list of contents
    };

    explicit SaveCheck(std::filesystem::path file);

    // "<file>.check".
    static std::filesystem::path PathFor(const std::filesystem::path& file);
    const std::filesystem::path& Path() const { return path_; }

    // Reads the check file again.
    State Read();
    State GetState() const { return state_; }
    // True when the check file is usable.
    bool Usable() const { return state_ == State::Present; }
    // True when the check lists `bytes` (read first). False when it is not usable.
    bool Lists(std::string_view bytes) const;

    // Replaces the check file with one that lists `next` and each file of `keep` whose content
    // passes now: listed by the current check, or any content when the current check is not
    // usable (a missing file is skipped). `passed[i]` tells whether keep[i] passed. False with
    // the reason in `error`; the check file is then as it was.
    bool Admit(std::string_view next, const std::vector<std::filesystem::path>& keep,
               std::vector<bool>& passed, std::string& error, const km::AtomicWriteOptions& options = {});

    // The check's text for a list of contents (tools and tests).
    static std::string Text(const std::vector<std::string_view>& contents);

private:
    std::filesystem::path file_;
    std::filesystem::path path_;
    State state_ = State::Missing;
    std::vector<std::string> digests_;  // hex, when Present
};

// Replaces `file` with `bytes`, keeping its check in step (for a save file without a backup).
// False with the reason in `error`; the file is then as it was, and still passes its check.
bool WriteChecked(const std::filesystem::path& file, std::string_view bytes, std::string& error);

}  // namespace Qel::Data
