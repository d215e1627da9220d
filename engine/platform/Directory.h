#pragma once
// Folder and file helpers. Each failure writes one log line and answers false or an empty list;
// a plain "does not exist" answer from the Exists queries is no failure and logs nothing.
// Lists are sorted by name so results are the same on every machine.

#include <filesystem>
#include <string_view>
#include <vector>

namespace km {

class Directory {
public:
    static bool Exists(const std::filesystem::path& dir);
    static bool FileExists(const std::filesystem::path& file);
    // Creates the folder and its missing parents; true when it exists afterwards.
    static bool Create(const std::filesystem::path& dir);
    // Files / folders directly inside `dir` (full paths).
    static std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& dir);
    static std::vector<std::filesystem::path> ListDirectories(const std::filesystem::path& dir);
    // Files under `dir` whose name matches `pattern` ('*' any run, '?' one character),
    // in every subfolder when `recursive`.
    static std::vector<std::filesystem::path> FindFiles(const std::filesystem::path& dir,
                                                        std::string_view pattern, bool recursive);
    // Copies one file; an existing target is replaced only when `overwrite`.
    static bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite);
    static bool DeleteFile(const std::filesystem::path& file);
};

// Wildcard match of a whole name: '*' matches any run of characters, '?' exactly one.
bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace km
