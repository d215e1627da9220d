#include "app/Runner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace km::app {

std::string DefaultPersistDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (std::filesystem::path(xdg) / "kestrelmark").string();
    const char* home = std::getenv("HOME");
    return (std::filesystem::path(home && *home ? home : ".") / ".local/share/kestrelmark").string();
}

std::string DefaultInstallDir(const std::string& executablePath) {
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(executablePath, ec);
    return (exe.parent_path() / KM_DEFAULT_INSTALL_REL).lexically_normal().string();
}

int Run(const RunnerOptions& options) {
    std::string persist = options.persistDir.empty() ? DefaultPersistDir() : options.persistDir;
    std::string install =
        options.installDir.empty() ? DefaultInstallDir(options.executablePath) : options.installDir;
    std::error_code ec;
    std::filesystem::create_directories(persist, ec);
    if (ec) {
        std::fprintf(stderr, "kestrelmark: cannot create persistent folder %s: %s\n", persist.c_str(),
                     ec.message().c_str());
        return 2;
    }
    if (!std::filesystem::is_directory(install)) {
        std::fprintf(stderr, "kestrelmark: install folder %s does not exist\n", install.c_str());
        return 2;
    }
    if (!options.logFile.empty() && !Log::SetFile(options.logFile)) {
        std::fprintf(stderr, "kestrelmark: cannot open log file %s\n", options.logFile.c_str());
        return 2;
    }
    if (options.trace) Trace::Enable();

    int64_t frames = options.frames >= 0 ? options.frames
                     : options.seconds >= 0 ? static_cast<int64_t>(std::llround(options.seconds / options.dt))
                                            : kDefaultFrames;
    // The frame loop is not wired in yet: an empty "Splash" scene stands in for the game.
    Trace::Emit("scene", "Splash");
    Trace::SetFrame(frames);
    Log::Reset();
    return 0;
}

}  // namespace km::app
