// kestrelmark: runs the game headless from the install folder into a persistent folder.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "app/Runner.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/time/Time.h"
#include "localsdk/SdkSettings.h"

namespace {

// A number check whose message stays one short line.
CLI::Validator NumberAtLeast(double least, bool strictly, const char* what) {
    // CLI11 takes an empty result as accepted and any other text as the error message.
    return CLI::Validator(
        [least, strictly, what](std::string& text) -> std::string {
            double v = 0;
            try {
                size_t used = 0;
                v = std::stod(text, &used);
                // stod stops at the first character it cannot use: "10x" gives 10 with used 2 of
                // 3, and is refused here.
                if (used != text.size()) return std::string("must be ") + what;
            } catch (...) {
                // stod throws both for text without a number and for a value outside the range of
                // double.
                return std::string("must be ") + what;
            }
            // With least 0, "0" passes for --frames but not for --dt, which is strict. NaN fails
            // either comparison.
            return (strictly ? v > least : v >= least) ? std::string() : std::string("must be ") + what;
        },
        what);
}

}  // namespace

int main(int argc, char** argv) {
    // An option that is not given leaves its field alone, so the defaults of RunnerOptions stand,
    // including the -1 that Run reads as not given.
    km::app::RunnerOptions options;
    CLI::App cli{"Kestrelmark: runs the game headless and reports what happens."};
    cli.add_option("--persist", options.persistDir, "Persistent folder (default: XDG data folder)");
    cli.add_option("--install", options.installDir, "Install-data folder (default: beside the build)");
    auto* frames = cli.add_option("--frames", options.frames, "Frames to run")
                       ->check(NumberAtLeast(0, false, "a whole number of frames, 0 or more"));
    auto* seconds = cli.add_option("--seconds", options.seconds, "Seconds of game to run")
                        ->check(NumberAtLeast(0, false, "a number of seconds, 0 or more"));
    // Giving both is a parse error, so neither silently wins over the other.
    frames->excludes(seconds);
    // Zero is refused because Run divides by dt to turn seconds into frames: 10 s at 1/60 is 600
    // frames.
    cli.add_option("--dt", options.dt, "Seconds per frame (default 1/60)")
        ->check(NumberAtLeast(0, true, "a positive number of seconds"));
    // An unknown name has to be stopped here, since Run skips a language it cannot look up without
    // a message.
    cli.add_option("--language", options.language, "System language of the device (default English)")
        ->check(CLI::Validator(
            [](std::string& name) -> std::string {
                return km::SystemLanguageFromName(name) ? std::string() : "unknown language '" + name + "'";
            },
            "LANGUAGE"));
    cli.add_option("--seed", options.seed, "Seed of the random sources");
    cli.add_option("--input", options.inputScript, "Input script to replay")->check(CLI::ExistingFile);
    auto* autoplay = cli.add_option("--autoplay", options.autoplay,
                                    "Play by itself: perfect, miss or a FILE of shots per level");
    // The least value is 1, so the 0 that means no limit comes only from leaving the option out.
    cli.add_option("--autoplay-levels", options.autoplayLevels, "Stop playing by itself after the N-th Next")
        ->check(NumberAtLeast(1, false, "a whole number of levels, 1 or more"))
        ->needs(autoplay);
    // Run treats every value except "watch" as continue, so a misspelling is caught here.
    cli.add_option("--autoplay-offer", options.autoplayOffer,
                   "On the extra-shots offer: watch (once) or continue (default)")
        ->check(CLI::IsMember({"watch", "continue"}))
        ->needs(autoplay);
    // The needed option is looked up by name, so it must be added before this line. Through it,
    // --autoplay is required too.
    cli.add_flag("--autoplay-hold", options.autoplayHold,
                 "Leave the result screen of the last of --autoplay-levels N open")
        ->needs("--autoplay-levels");
    // A transform, unlike a check, keeps the validator's change to the text: the date is replaced
    // by a whole number of seconds, which CLI11 then converts to the double.
    cli.add_option("--utc-start", options.utcStart,
                   "Start of the fixed wall clock, YYYY-MM-DDTHH:MM:SSZ (default 2024-01-01T00:00:00Z)")
        ->transform(CLI::Validator(
            [](std::string& text) -> std::string {
                double utc = 0;
                if (!km::WallClock::ParseUtc(text, utc)) return "must be a UTC time YYYY-MM-DDTHH:MM:SSZ";
                text = std::to_string(static_cast<long long>(utc));
                return std::string();
            },
            "TIME"));
    cli.add_option("--scene", options.scene, "Start in this scene instead of Splash (development)");
    cli.add_flag("--trace", options.trace, "Print one line per observable event");
    cli.add_flag("--quiet", options.quiet, "No summary at the end; only error lines on standard error");
    cli.add_flag("--dump-ui", options.dumpUi, "Print the active UI tree after the last frame");
    cli.add_option("--log", options.logFile, "Append log lines to this file");
    std::vector<std::string> sdkOptions;
    // Each --sdk takes exactly one value and repeats add up, so a word after KEY=VALUE is not
    // swallowed as another setting.
    cli.add_option("--sdk", sdkOptions, "A setting of the local SDK, KEY=VALUE (repeatable; see the README)")
        ->take_all()
        ->allow_extra_args(false);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so it must be caught first; otherwise --help would
        // be reported as an error with code 2.
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        std::fprintf(stderr, "kestrelmark: %s (see --help)\n", what.c_str());
        return 2;
    }
    // Settings apply in the order given, and the first bad one ends the program before Run creates
    // any folder.
    for (const std::string& o : sdkOptions) {
        std::string why;
        if (!localsdk::ApplyOption(o, options.sdk, why)) {
            std::fprintf(stderr, "kestrelmark: %s\n", why.c_str());
            return 2;
        }
    }
    // Only a fallback: DefaultInstallDir asks /proc/self/exe first and uses this path when that
    // fails.
    options.executablePath = argv[0];
    return km::app::Run(options);
}
