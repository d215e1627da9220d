/*
 * Wraps std::filesystem calls and turns failed listings, copies and deletes into a log line plus
 * false or an empty list. The listings collect into a vector, throw away a partial result when the
 * walk breaks off, and sort before returning. FindFiles filters through WildcardMatch, which sees
 * the file name without its folder.
 */
#include "engine/platform/Directory.h"

#include <algorithm>
#include <system_error>

#include "engine/core/Log.h"

namespace km {
namespace fs = std::filesystem;

// Walks both texts side by side and keeps only the latest star to go back to, so no recursion is
// needed. With "*.txt" and "a.txt.txt" the first ".txt" uses up the pattern while text is left, so
// the star takes in more until the second one ends the name.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left at the end match an empty run: "a*" fits "a".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool Directory::Exists(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir, ec);
}

bool Directory::FileExists(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

bool Directory::Create(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Judged by the result, so a folder that was already there counts as success.
    if (fs::is_directory(dir)) return true;
    Log::Errorf("cannot create folder {}: {}", dir.string(), ec ? ec.message() : "not a folder");
    return false;
}

namespace {

std::vector<fs::path> List(const fs::path& dir, bool wantDirs) {
    std::vector<fs::path> out;
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    if (ec) {
        Log::Errorf("cannot list folder {}: {}", dir.string(), ec.message());
        return out;
    }
    for (; it != end; it.increment(ec)) {
        // A separate code per entry: one whose type cannot be read is skipped and does not end the
        // listing.
        std::error_code tec;
        bool isDir = it->is_directory(tec);
        if (wantDirs ? isDir : it->is_regular_file(tec)) out.push_back(it->path());
    }
    // A failed increment also turns the iterator into end, so only ec tells a broken walk from a
    // finished one.
    if (ec) {
        Log::Errorf("cannot list folder {}: {}", dir.string(), ec.message());
        return {};
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

std::vector<fs::path> Directory::ListFiles(const fs::path& dir) {
    return List(dir, false);
}
std::vector<fs::path> Directory::ListDirectories(const fs::path& dir) {
    return List(dir, true);
}

std::vector<fs::path> Directory::FindFiles(const fs::path& dir, std::string_view pattern, bool recursive) {
    std::vector<fs::path> out;
    if (!recursive) {
        for (auto& f : List(dir, false))
            if (WildcardMatch(pattern, f.filename().string())) out.push_back(f);
        return out;
    }
    std::error_code ec;
    // By default links to folders are not followed, and a subfolder that cannot be opened ends the
    // walk with an error.
    fs::recursive_directory_iterator it(dir, ec), end;
    if (ec) {
        Log::Errorf("cannot list folder {}: {}", dir.string(), ec.message());
        return out;
    }
    for (; it != end; it.increment(ec)) {
        std::error_code tec;
        if (it->is_regular_file(tec) && WildcardMatch(pattern, it->path().filename().string()))
            out.push_back(it->path());
    }
    if (ec) {
        Log::Errorf("cannot list folder {}: {}", dir.string(), ec.message());
        return {};
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool Directory::CopyFile(const fs::path& from, const fs::path& to, bool overwrite) {
    std::error_code ec;
    auto opts = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
    if (!fs::copy_file(from, to, opts, ec) || ec) {
        Log::Errorf("cannot copy {} to {}: {}", from.string(), to.string(),
                    ec ? ec.message() : "target exists");
        return false;
    }
    return true;
}

bool Directory::DeleteFile(const fs::path& file) {
    std::error_code ec;
    // remove also answers false, with ec clear, when the file is absent; that is reported as a
    // failure too.
    if (!fs::remove(file, ec)) {
        Log::Errorf("cannot delete {}: {}", file.string(), ec ? ec.message() : "no such file");
        return false;
    }
    return true;
}

}  // namespace km
