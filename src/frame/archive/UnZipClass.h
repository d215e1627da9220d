#pragma once
// Extracts a zip archive into a folder.
//
// Every file entry goes to targetDir joined with the entry's name; directory entries are
// skipped, missing folders are made and existing files replaced. Each file goes through the
// atomic writer (engine/platform/AtomicWrite.h: "<file>.tmp" beside it, renamed over the old
// one) in writes of up to kWriteChunk bytes, one write for a smaller entry, and is renamed only
// once its data checked out: its size must be the one its record gives and its CRC-32 must
// match. So a damaged entry, or any failure while writing, leaves the old file as it was and no
// temporary file behind. Entries are not flushed to disk one by one: the caller's own rule
// covers a crash mid-way (the install stores its version only after a full install and a flush
// of the file system, so the next start installs again).
//
// The archive is mapped into memory and read from there. Before anything is written every
// record is checked, and these entries are refused (one error line each, counted as failed):
// - an empty name, an absolute name, a name that starts with a drive letter once resolved ("C:",
//   "x/../C:"), a name whose ".." parts climb out of targetDir; '\' counts as a separator;
// - a name longer than kMaxNameBytes or holding a NUL byte (it could not be written as stored);
// - link entries (no link is ever made);
// - entries whose data overlaps another entry's data (a record that reuses another's stream);
// - an entry that would expand to more than `maxRatio` times its compressed size, or would take
//   the bytes written by this archive past `maxTotalBytes` (both by the sizes the records give,
//   which the data must then match, so nothing is ever written past the cap).
// A folder on the way that is a link is not followed (the entry fails). ".." parts that stay
// inside targetDir are resolved ("a/../b" is "b").
//
// A failed entry is skipped and the others are still extracted; an archive that cannot be
// opened or whose directory is damaged (a truncated file) gives one error line and false.

#include <cstddef>
#include <cstdint>
#include <string>

struct UnZipStats {
    int extracted = 0;  // files written
    int failed = 0;     // entries refused or not written
    bool opened = false;
};

// Bounds on what one archive may write; the defaults are far above the game's own data.
struct UnZipLimits {
    uint64_t maxTotalBytes = uint64_t{1} << 30;  // all files of the archive together
    uint64_t maxRatio = 200;                     // an entry's size / its compressed size
};

class UnZipClass {
public:
    // When `exclude` is not empty, a leading "<exclude>/" is removed from each entry's name.
    // True when the archive opened and no entry failed.
    static bool UnZip(const std::string& zippedFile, const std::string& targetDir, const std::string& exclude,
                      UnZipStats* stats = nullptr, const UnZipLimits& limits = {});

    // The checked form of an entry name relative to the target folder ('/' separated, no "."
    // or ".." parts); empty when the name is refused, with the reason in `why`. Directory
    // entries (ending in a separator) come back with a trailing '/'.
    static std::string SafeEntryName(std::string name, const std::string& exclude, std::string& why);

    static constexpr size_t kMaxNameBytes = 4096;
    static constexpr size_t kWriteChunk = size_t{1} << 20;
};
