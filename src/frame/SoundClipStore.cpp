/*
 * Loads audio clips described by JSON files under the install folder's resources directory and
 * keeps each parsed clip in one process-wide map keyed by resource path. A repeated request
 * returns the same clip reference without touching the disk.
 */
#include "frame/SoundClipStore.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/ServiceRegistry.h"
#include "engine/platform/Paths.h"

namespace {
// The reset hook is registered once, when the map is first used, and empties the map in place, so
// the reference handed out here stays valid.
std::map<std::string, km::AudioClipRef>& Loaded() {
    static std::map<std::string, km::AudioClipRef>* loaded = [] {
        static std::map<std::string, km::AudioClipRef> m;
        km::ServiceRegistry::RegisterReset("SoundClipStore", [] { m.clear(); });
        return &m;
    }();
    return *loaded;
}
}  // namespace

km::AudioClipRef SoundClipStore::Load(const std::string& resourcePath) {
    auto& loaded = Loaded();
    if (auto it = loaded.find(resourcePath); it != loaded.end()) return it->second;
    const std::filesystem::path file = km::Paths::Install() / "resources" / (resourcePath + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    // For "a/b/Click" the file is resources/a/b/Click.json and the base name passed on is "Click".
    const std::string base = std::filesystem::path(resourcePath).filename().string();
    km::AudioClipRef clip = km::AudioClip::FromJsonText(text.str(), base, file.string());
    // Only successes are stored, so a missing or unparsable file is tried again on the next call.
    if (clip) loaded[resourcePath] = clip;
    return clip;
}
