#pragma once
// Extracts a zip archive into a folder.
//
// Every file entry goes to targetDir joined with the entry's name; directory entries are
// skipped, missing folders are made and existing files replaced. Each file is written to
// "<file>.tmp" beside it and renamed over the old one once its data checked out (CRC and size),
// so a damaged entry never replaces a good file. Data is copied through a 2,048-byte buffer.
//
// Entry names are checked before anything is written; '\' counts as a separator. Refused (one
// error line each, counted as a failed entry): an empty name, an absolute name, a name that starts
// with a drive letter once resolved ("C:", "x/../C:"), a name whose ".." parts climb out of
// targetDir, and link entries.
// A folder on the way that is a link is not followed (the entry fails), and no link is made.
// ".." parts that stay inside targetDir are resolved ("a/../b" is "b").
//
// A failed entry is skipped and the others are still extracted; an archive that cannot be
// opened or whose directory is damaged (a truncated file) gives one error line and false.

#include <string>

struct UnZipStats {
    int extracted = 0;  // files written
    int failed = 0;     // entries refused or not written
    bool opened = false;
};

class UnZipClass {
public:
    // When `exclude` is not empty, a leading "<exclude>/" is removed from each entry's name.
    // True when the archive opened and no entry failed.
    static bool UnZip(const std::string& zippedFile, const std::string& targetDir, const std::string& exclude,
                      UnZipStats* stats = nullptr);

    // The checked form of an entry name relative to the target folder ('/' separated, no "."
    // or ".." parts); empty when the name is refused, with the reason in `why`. Directory
    // entries (ending in a separator) come back with a trailing '/'.
    static std::string SafeEntryName(std::string name, const std::string& exclude, std::string& why);

    static constexpr size_t kBufferSize = 2048;
};
