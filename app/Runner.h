#pragma once
// The headless runner behind the `kestrelmark` executable.

#include <cstdint>
#include <string>

namespace km::app {

struct RunnerOptions {
    std::string persistDir;  // empty: $XDG_DATA_HOME/kestrelmark or ~/.local/share/kestrelmark
    std::string installDir;  // empty: the build's install data, relative to the executable
    int64_t frames = -1;     // -1: not given
    double seconds = -1;     // -1: not given
    double dt = 1.0 / 60.0;
    uint64_t seed = 1;
    std::string inputScript;
    bool trace = false;
    std::string logFile;
    std::string executablePath;
};

// Default number of frames when neither --frames nor --seconds is given.
inline constexpr int64_t kDefaultFrames = 600;

std::string DefaultPersistDir();
std::string DefaultInstallDir(const std::string& executablePath);

// Runs the game; returns the process exit code (0 after a normal run, 2 for bad input).
int Run(const RunnerOptions& options);

}  // namespace km::app
