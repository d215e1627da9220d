#include "app/Runner.h"

#include "app/RunSummary.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "data/player/Player.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/Trace.h"
#include "engine/core/XorShift.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/loop/FrameLoop.h"
#include "engine/net/WebRequests.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Paths.h"
#include "engine/platform/SettingsFile.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneWorld.h"
#include "engine/schedule/Routine.h"
#include "engine/time/Time.h"
#include "engine/ui/UiDump.h"
#include "engine/ui/UiQuery.h"
#include "frame/async/AsyncTask.h"
#include "frame/res/CopyOnInstall.h"
#include "frame/startup/GameEntry.h"
#include "localsdk/LocalSdk.h"
#include "tools/AutoPlayer.h"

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

namespace {

// Start-up shows the error panel when the install or the table load failed, and stops there.
bool StoppedOnError() {
    const std::string_view panel = CopyOnInstall::kErrorPanel;
    return GameObject::Find(std::string(panel.substr(panel.rfind('/') + 1)) + "(Clone)") != nullptr;
}

void PrintSummary(const RunSummary& summary, int64_t frames, const std::string& persist) {
    Scene* scene = SceneManager::GetActiveScene();
    const std::string text = summary.Text(frames, Time::GameTime(), scene ? scene->GetName() : "", persist);
    std::fflush(stdout);  // the trace and the UI dump come first when both go to one place
    std::fputs(text.c_str(), stderr);
}

}  // namespace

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
    RunSummary summary;
    summary.Begin(options.trace, options.quiet);

    int64_t frames = options.frames >= 0    ? options.frames
                     : options.seconds >= 0 ? static_cast<int64_t>(std::llround(options.seconds / options.dt))
                                            : kDefaultFrames;
    std::unique_ptr<InputScriptPlayer> input;
    if (!options.inputScript.empty()) {
        std::optional<InputScript> script = InputScript::Load(options.inputScript);
        if (!script) {
            std::fprintf(stderr, "kestrelmark: cannot use input script %s\n", options.inputScript.c_str());
            Log::Reset();
            return 2;
        }
        input = std::make_unique<InputScriptPlayer>(std::move(*script));
        // "tapbutton PATH" becomes a real touch at the button's screen centre.
        input->SetButtonResolver(UiQuery::ButtonResolver());
        input->SetWaitResolver(UiQuery::TappableButtonResolver());
        input->SetDumpHandler([] { std::fputs(UiDump::Dump().c_str(), stdout); });
        // "gui press TEXT" presses the developer GUI's button once a pass drew it.
        input->SetGuiPressHandler([](std::string_view text) {
            if (!Gui::DrawnButton(text)) return false;
            Gui::Press(std::string(text));
            return true;
        });
    }
    std::unique_ptr<AutoPlayer> autoplay;
    if (!options.autoplay.empty()) {
        std::string why;
        autoplay = AutoPlayer::Make(options.autoplay, why);
        if (!autoplay) {
            std::fprintf(stderr, "kestrelmark: %s\n", why.c_str());
            Log::Reset();
            return 2;
        }
        autoplay->SetLevelLimit(options.autoplayLevels);
        autoplay->SetOffer(options.autoplayOffer == "watch" ? AutoPlayer::Offer::Watch
                                                            : AutoPlayer::Offer::Continue);
        autoplay->SetHoldLast(options.autoplayHold);
    }
    if (!options.language.empty()) {
        if (auto language = SystemLanguageFromName(options.language))
            Device::Settings().systemLanguage = *language;
    }
    if (!StartServices(persist, install, options.seed, options.scene.empty() ? kStartScene : options.scene,
                       options.sdk, options.utcStart)) {
        Log::Reset();
        return 2;
    }
    if (input) {
        input->SetAppPauseHandler([](bool paused) { FrameLoop::RaisePause(paused); });
        input->AttachToFrameLoop();
    }
    // With both, the script's frame carries the automatic player's touches as well.
    if (autoplay && input)
        input->SetExtraTouches([player = autoplay.get()] { return player->Advance(); });
    else if (autoplay)
        autoplay->AttachToFrameLoop();
    int64_t ran = RunFrames(frames, options.dt, input.get());
    if (options.dumpUi) {
        std::fputs(UiDump::Dump().c_str(), stdout);
        std::fputs(Gui::Dump().c_str(), stdout);
    }
    const bool stopped = StoppedOnError();
    Finish();
    if (!options.quiet) PrintSummary(summary, ran, persist);
    const int code = ran < 0 ? input->ExitCode() : stopped ? 3 : 0;
    input.reset();
    autoplay.reset();
    Log::Debugf("kestrelmark: ran {} frames", ran);
    // What the run made is freed here, layer by layer, while every state is alive: left to the
    // end of the process, objects would be freed after states their destructors still use.
    ServiceRegistry::ResetAll();
    Log::Reset();
    return code;
}

bool StartServices(const std::string& persist, const std::string& install, uint64_t seed,
                   const std::string& scene, const localsdk::Settings& sdk, double utcStart) {
    Paths::SetPersistent(persist);
    Paths::SetInstall(install);
    // The layers come first: looking the scene up reads its document.
    const auto layers = std::filesystem::path(install) / "layers.json";
    if (std::filesystem::exists(layers)) Layers::Load(layers);
    kestrel::RegisterGame();
    if (!SceneManager::IsRegistered(scene)) {
        std::fprintf(stderr, "kestrelmark: no scene named %s\n", scene.c_str());
        return false;
    }
    Random::Global().Seed(seed);
    XorShift::Global().Seed(seed);
    // The fire buttons of the explosion set piece.
    Input::BindButton("Fire1", kFire1Key);
    Input::BindButton("Fire2", kFire2Key);
    // Headless runs use the fixed wall clock and 1/60 s frames unless told otherwise.
    Time::SetWallClock(std::make_unique<FixedWallClock>(utcStart));
    Preferences::Instance().Open(persist);
    // The preference store writes at the end of every frame in which it changed, and on pause
    // and quit.
    FrameSystems::Add(
        FramePhase::Flush, "prefs", [] { Preferences::Instance().FlushIfChanged(); }, 1000);
    FrameLoop::ApplicationPause().Add([](bool paused) {
        if (!paused) return;
        if (corvane::Player::HasInstance()) corvane::Player::instance().FlushIfDirty();
        Preferences::Instance().OnPause();
    });
    FrameLoop::ApplicationQuit().Add([] {
        if (corvane::Player::HasInstance()) corvane::Player::instance().FlushIfDirty();
        Preferences::Instance().OnQuit();
    });
    // The worker runs in lockstep with the frames, so traces repeat exactly.
    AsyncTask::SetLockstep(true);
    // The settings file, read once; web requests finish in the frame that polls them, for the
    // same reason.
    SettingsFile::Load(Paths::PersistentFile(SettingsFile::kFileName));
    WebRequests::SetWaitForTransfers(true);
    WebRequests::SetCaFile(SettingsFile::Get("net.caFile"));
    // The platform SDK's stand-in, in step with the frames too.
    localsdk::Settings sdkSettings = sdk;
    sdkSettings.seed = seed;
    localsdk::LocalSdk::Install(sdkSettings);
    SceneManager::LoadScene(scene);
    return true;
}

int64_t RunFrames(int64_t frames, double dt, const InputScriptPlayer* input) {
    int64_t ran = 0;
    while (ran < frames) {
        FrameLoop::Step(1, dt);
        ++ran;
        // A script that names an unknown button ends the run with its error.
        if (input && input->HasError()) return -1;
        if (Application::QuitRequested()) break;
    }
    return ran;
}

void Finish() {
    FrameLoop::RaiseQuit();
    SceneWorld::FlushDestroyed();
    // The quit save normally ends the worker; end it here when start-up never got that far.
    if (AsyncTask* worker = AsyncTask::InstanceIfMade()) {
        if (!worker->IsQuitting()) worker->Quit();
        if (!worker->Join()) Log::Error("kestrelmark: the worker did not end");
    }
    // Routines still waiting (the splash loop, loaders) are destroyed, their locals with them.
    Routines::Reset();
    localsdk::LocalSdk::Uninstall();
}

}  // namespace km::app
