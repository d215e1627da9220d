/*
 * Settings and recorded requests live in a single State reached through S(), so every accessor
 * works on the same object and Reset clears them together. RuntimePlatformName stands apart as a
 * plain lookup without state.
 */
#include "engine/platform/Application.h"

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"

namespace km {
namespace {

struct State {
    ApplicationSettings settings;
    std::vector<std::string> urls;
    bool quit = false;
    int cleanups = 0;
};

State& S() {
    // Built on the first call, so it does not depend on the order in which source files initialise
    // their statics.
    static Resettable<State> state("km.platform.application", ResetLayer::Core);
    return *state;
}

}  // namespace

ApplicationSettings& Application::Settings() {
    return S().settings;
}

void Application::OpenURL(std::string_view url) {
    Log::Infof("open url {}", url);
    // Copies the text, so the caller's buffer may go away afterwards; repeated URLs are kept as
    // separate entries.
    S().urls.emplace_back(url);
}
const std::vector<std::string>& Application::OpenedURLs() {
    return S().urls;
}

void Application::Quit() {
    S().quit = true;
}
bool Application::QuitRequested() {
    return S().quit;
}

void Application::RequestMemoryCleanup() {
    ++S().cleanups;
}
int Application::MemoryCleanupRequests() {
    return S().cleanups;
}

void Application::Reset() {
    // Assigns in place: a reference obtained from Settings() stays valid and then shows the
    // defaults.
    S() = State{};
}

std::string_view RuntimePlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
        case RuntimePlatform::WindowsEditor:
            return "WindowsEditor";
        case RuntimePlatform::OSXEditor:
            return "OSXEditor";
        case RuntimePlatform::OSXPlayer:
            return "OSXPlayer";
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

}  // namespace km
