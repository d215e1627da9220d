#pragma once
// The headless runner behind the `kestrelmark` executable.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/time/Time.h"
#include "localsdk/SdkSettings.h"

namespace km {
class InputScriptPlayer;
}

namespace km::app {

struct RunnerOptions {
    std::string persistDir;  // empty: $XDG_DATA_HOME/kestrelmark or ~/.local/share/kestrelmark
    std::string installDir;  // empty: the build's install data, relative to the executable
    int64_t frames = -1;     // -1: not given
    double seconds = -1;     // -1: not given
    double dt = 1.0 / 60.0;
    uint64_t seed = 1;
    std::string inputScript;
    std::string scene;  // empty: kStartScene (a development option: start in another scene)
    bool trace = false;
    bool quiet = false;  // no summary at the end, and only error lines on standard error
    bool dumpUi = false;
    std::string language;  // empty: English  // print the active UI tree after the last frame
    std::string logFile;
    std::string executablePath;
    localsdk::Settings sdk;  // --sdk KEY=VALUE (localsdk/SdkSettings.h); its seed is --seed
    std::string autoplay;    // --autoplay perfect|miss|FILE (src/tools/AutoPlayer.h); empty: none
    int autoplayLevels = 0;  // --autoplay-levels N: stop after the N-th Next (0: never)
    std::string autoplayOffer = "continue";           // --autoplay-offer watch|continue
    bool autoplayHold = false;                        // --autoplay-hold: leave the N-th result screen open
    double utcStart = FixedWallClock::kDefaultStart;  // --utc-start: the fixed wall clock's start
};

// Default number of frames when neither --frames nor --seconds is given.
inline constexpr int64_t kDefaultFrames = 600;

std::string DefaultPersistDir();
std::string DefaultInstallDir(const std::string& executablePath);

// The scene the run starts with.
inline constexpr const char* kStartScene = "Splash";
// Keys of the named buttons "Fire1" and "Fire2" (the explosion set piece reads them).
inline constexpr int kFire1Key = 'z';
inline constexpr int kFire2Key = 'x';

// Runs the game; returns the process exit code: 0 after a normal run, 2 for bad input, 3 when
// the game stopped on an error (start-up showed its error panel; the frames still run).
// The run: services started (folders, seed, fixed wall clock, layers, preference store and its
// end-of-frame write), the start scene loaded (a `f0 scene Splash` trace line; `--scene NAME`
// loads NAME instead, and an unknown NAME is one line and exit code 2), then `frames`
// frames of `dt` stepped as fast as the machine goes (ending early when the application asks to
// quit), then the application's quit raised (preferences written), destruction flushed, the
// worker joined and the routines still waiting destroyed; then, unless quiet, the run's summary on
// standard error (app/RunSummary.h).
int Run(const RunnerOptions& options);

// The parts of Run, for tests. StartServices loads `scene` last; false (one line on standard
// error, nothing loaded) when no scene has that name.
// The local SDK is installed with `sdk` (seeded with `seed`) before the scene loads; the fixed
// wall clock starts at `utcStart`.
bool StartServices(const std::string& persist, const std::string& install, uint64_t seed,
                   const std::string& scene = kStartScene, const localsdk::Settings& sdk = {},
                   double utcStart = FixedWallClock::kDefaultStart);
// Steps the frames; returns the frames run, or -1 when the input script failed.
int64_t RunFrames(int64_t frames, double dt, const InputScriptPlayer* input = nullptr);
void Finish();

}  // namespace km::app
