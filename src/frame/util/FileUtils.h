#pragma once
// File searches. Failures (a missing or unreadable folder, a bad pattern) are swallowed: the
// list keeps what was found. Paths are added as "<dirPath>/<relative path>", sorted.

#include <string>
#include <vector>

class FileUtils {
public:
    // Every file matching the wildcard `pattern` ('*' any run, '?' one character) by name, in
    // the folder and all its subfolders.
    static void searchAllFiles(const std::string& dirPath, const std::string& pattern,
                               std::vector<std::string>& list);
    // Each file directly in the folder whose name contains a match of the regular expression.
    static void searchMatchedFiles(const std::string& dirPath, const std::string& reg_pattern,
                                   std::vector<std::string>& list);
    // The same for the folder's direct subfolders.
    static void searchMatchedDirectory(const std::string& dirPath, const std::string& reg_pattern,
                                       std::vector<std::string>& list);
};
