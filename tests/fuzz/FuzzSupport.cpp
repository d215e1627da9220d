/*
 * Process-wide state behind the fuzz targets: registrars fill the target list before main, Prepare
 * resets services ahead of an input, and a broken invariant ends in Fail, which aborts.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "FuzzTarget.h"
#include "Registry.h"
#include "engine/core/Log.h"
#include "engine/core/ServiceRegistry.h"

namespace km::fuzz {

std::vector<Target>& Targets() {
    // Built on first call, so registrars in other source files can append whatever order their
    // statics initialize in.
    static std::vector<Target> targets;
    return targets;
}

Registrar::Registrar(const char* name, TargetFn fn) {
    Targets().push_back({name, fn});
}

std::string& CurrentInput() {
    static std::string path;
    return path;
}

void Fail(const char* file, int line, const char* what) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
    // The path stays empty unless a caller sets it, as the replay loop does.
    if (!CurrentInput().empty()) std::fprintf(stderr, "input: %s\n", CurrentInput().c_str());
    std::abort();
}

void Prepare() {
    ServiceRegistry::ResetAll();
    // Loaders log a line for each bad input; millions of them would only slow the run.
    Log::SetSink([](LogLevel, std::string_view) {});
}

const std::filesystem::path& EmptyFolder() {
    // Removed when the process ends.
    struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("km-fuzz-" + std::to_string(::getpid()));
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder;
    std::error_code ec;
    // Emptied on every call so one input's files cannot reach the next; a folder not there yet is
    // no error.
    std::filesystem::remove_all(folder.path, ec);
    std::filesystem::create_directories(folder.path, ec);
    return folder.path;
}

}  // namespace km::fuzz
