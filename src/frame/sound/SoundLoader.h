#pragma once
// SoundLoader: loads audio clips from the built-in resource folder "Sound" ("Sound/<name>"), with
// an optional cache by clip name. Main thread only.
//
// Load(name, mode): with the Cache flag a cached clip (or a cached miss) comes back at once;
// otherwise the clip is read from its resource (null when there is none), and with Cache stored
// under the name, a miss too, so a missing clip is not looked for again.
// LoadAsync(name, mode, callback): a routine on the framework's routine host; with Cache and a
// cached clip the callback runs inside the call; otherwise the resource is requested and the
// callback runs in a later frame with the clip and its resource path; a missing clip ends the
// routine without a callback.
//
// Where clips come from is a setting (SetClipSource): by default the resource store's
// "Sound/<name>" documents.

#include <functional>
#include <map>
#include <string>

#include "engine/audio/AudioClip.h"
#include "frame/core/Singleton.h"
#include "frame/res/ResCacheMode.h"

namespace Qel::Sound {

using Qel::Loader::ResCacheMode;

class SoundLoader : public Singleton<SoundLoader> {
public:
    static constexpr const char* SoundFolder = "Sound";
    using ClipSource = std::function<km::AudioClipRef(const std::string& resourcePath)>;
    using Loaded = std::function<void(const km::AudioClipRef& clip, const std::string& path)>;

    static std::string ResourcePath(const std::string& name) { return std::string(SoundFolder) + "/" + name; }

    km::AudioClipRef Load(const std::string& name, ResCacheMode mode);
    void LoadAsync(const std::string& name, ResCacheMode mode, Loaded callback);

    // Replaces where clips are read from (empty: the default source).
    static void SetClipSource(ClipSource source);
    static km::AudioClipRef ReadClip(const std::string& resourcePath);

    std::map<std::string, km::AudioClipRef> container;

private:
    friend class Singleton<SoundLoader>;
    SoundLoader() = default;
};

}  // namespace Qel::Sound
