#pragma once
// Application facts and requests as settings with Linux defaults. Requests that would leave the
// process (open a web page, quit, free memory) are recorded for the runner and the tests; none
// runs anything: an URL is never handed to a shell or a browser. Main thread only.

#include <string>
#include <string_view>
#include <vector>

namespace km {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsEditor, OSXEditor, OSXPlayer };

struct ApplicationSettings {
    std::string version = KM_APP_VERSION;  // from the build
    std::string identifier = "com.kestrelmark.game";
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    bool isEditor = false;
};

class Application {
public:
    static ApplicationSettings& Settings();

    static const std::string& Version() { return Settings().version; }
    static const std::string& Identifier() { return Settings().identifier; }
    static RuntimePlatform Platform() { return Settings().platform; }
    static bool IsEditor() { return Settings().isEditor; }
    static bool OnAndroid() { return Settings().platform == RuntimePlatform::Android; }

    // Records the URL (one info line); nothing is opened.
    static void OpenURL(std::string_view url);
    static const std::vector<std::string>& OpenedURLs();

    // Asks the run to end after the current frame; the runner reads the flag.
    static void Quit();
    static bool QuitRequested();

    // Memory clean-up requests (unused-resource unload, garbage collection): counted no-ops.
    static void RequestMemoryCleanup();
    static int MemoryCleanupRequests();

    static void Reset();
};

std::string_view RuntimePlatformName(RuntimePlatform platform);

}  // namespace km
