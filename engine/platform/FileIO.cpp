/*
 * Reads whole files through one shared loop and adds logging around it. ReadLogged turns a failure
 * into a log line and an empty optional, TryReadFile hands the reason to its caller instead, and
 * WriteFileAtomic logs what AtomicWrite reports.
 */
#include "engine/platform/FileIO.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

namespace km {
namespace {

// `openFailure` starts the error when the file cannot be opened.
template <class Out>
bool ReadInto(const std::filesystem::path& path, Out& out, std::string& error, bool* missing,
              const char* openFailure) {
    if (missing) *missing = false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (missing) *missing = errno == ENOENT;
        error = std::string(openFailure) + " " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    char buf[65536];
    size_t n;
    // fread answers 0 both at the end and on an error, so ferror is asked afterwards, before
    // fclose ends the stream.
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + n);
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    // Bytes read before the error stay in out; ReadLogged discards them, TryReadFile leaves them
    // with its caller.
    if (bad) {
        error = "cannot read " + path.string() + ": read error";
        return false;
    }
    return true;
}

template <class Out>
std::optional<Out> ReadLogged(const std::filesystem::path& path) {
    Out out;
    std::string error;
    if (ReadInto(path, out, error, nullptr, "cannot read")) return out;
    Log::Error(error);
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path) {
    return ReadLogged<std::vector<uint8_t>>(path);
}

std::optional<std::string> ReadFileText(const std::filesystem::path& path) {
    return ReadLogged<std::string>(path);
}

bool TryReadFile(const std::filesystem::path& path, std::string& bytes, std::string& error, bool* missing) {
    // ReadInto appends, so old content must go first.
    bytes.clear();
    return ReadInto(path, bytes, error, missing, "cannot open");
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view data) {
    std::string error;
    if (AtomicWrite(path, data, error)) return true;
    Log::Error(error);
    return false;
}

}  // namespace km
