/*
 * Walks folders on disk, collects the files or subfolders whose names fit a wildcard or regular
 * expression, and appends their paths to the caller's list. Hits go into a local vector first, so
 * the sort covers just the new paths, and entries already in the list stay in front in their old
 * order.
 */
#include "frame/util/FileUtils.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string_view>
#include <system_error>

#include "engine/platform/Directory.h"

namespace fs = std::filesystem;
namespace {

// Direct entries of the folder (files or folders) whose names contain a match of the pattern.
void SearchDirect(const std::string& dirPath, const std::string& reg_pattern, bool directories,
                  std::vector<std::string>& list) {
    std::regex re;
    try {
        re = std::regex(reg_pattern);
    } catch (const std::regex_error&) {
        return;
    }
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dirPath, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        // An entry whose type cannot be read counts as no match; the increment that follows
        // overwrites ec, so such an entry does not end the loop by itself.
        const bool match = directories ? it->is_directory(ec) : it->is_regular_file(ec);
        if (!match) continue;
        const std::string name = it->path().filename().string();
        bool hit = false;
        // Matching can throw as well, for example when it grows too complex; the caller's list
        // then stays as it was.
        try {
            hit = std::regex_search(name, re);
        } catch (const std::regex_error&) {
            return;
        }
        if (hit) found.push_back((fs::path(dirPath) / name).string());
    }
    std::sort(found.begin(), found.end());
    list.insert(list.end(), found.begin(), found.end());
}

}  // namespace

void FileUtils::searchAllFiles(const std::string& dirPath, const std::string& pattern,
                               std::vector<std::string>& list) {
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dirPath, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // The pattern is tested against the bare file name, while the stored path keeps the
        // subfolders: data/ui/a.txt found under data is tested as a.txt and stored as data joined
        // with ui/a.txt.
        if (km::WildcardMatch(pattern, it->path().filename().string()))
            found.push_back((fs::path(dirPath) / it->path().lexically_relative(dirPath)).string());
    }
    std::sort(found.begin(), found.end());
    list.insert(list.end(), found.begin(), found.end());
}

void FileUtils::searchMatchedFiles(const std::string& dirPath, const std::string& reg_pattern,
                                   std::vector<std::string>& list) {
    SearchDirect(dirPath, reg_pattern, false, list);
}

void FileUtils::searchMatchedDirectory(const std::string& dirPath, const std::string& reg_pattern,
                                       std::vector<std::string>& list) {
    SearchDirect(dirPath, reg_pattern, true, list);
}
