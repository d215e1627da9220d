/*
 * Holds two folders in one shared state and builds file paths from them on request, without
 * checking that a path exists.
 */
#include "engine/platform/Paths.h"

#include "engine/core/Resettable.h"
#include "engine/platform/SettingsFile.h"

namespace km {
namespace {

struct State {
    std::filesystem::path persistent;
    std::filesystem::path install;
};

State& S() {
    static Resettable<State> state("km.platform.paths", ResetLayer::Core);
    return *state;
}

}  // namespace

const std::filesystem::path& Paths::Persistent() {
    return S().persistent;
}
const std::filesystem::path& Paths::Install() {
    return S().install;
}
void Paths::SetPersistent(std::filesystem::path dir) {
    S().persistent = std::move(dir);
}
void Paths::SetInstall(std::filesystem::path dir) {
    S().install = std::move(dir);
}

std::filesystem::path Paths::PersistentFile(std::string_view name) {
    // With "/p" set, "a.txt" gives "/p/a.txt"; an absolute name replaces the folder, as the path's
    // / operator does.
    return S().persistent.empty() ? std::filesystem::path(name) : S().persistent / name;
}
std::filesystem::path Paths::InstallFile(std::string_view name) {
    return S().install.empty() ? std::filesystem::path(name) : S().install / name;
}

std::filesystem::path Paths::DataFolder() {
    // Asked at each call, so a setting loaded or changed later takes effect; an empty value counts
    // as not set.
    const std::string named = SettingsFile::Get("tools.dataFolder");
    return named.empty() ? S().install : std::filesystem::path(named);
}

void Paths::Reset() {
    auto& s = S();
    s.persistent.clear();
    s.install.clear();
}

}  // namespace km
