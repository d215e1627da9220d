/*
 * Reads a clip through a replaceable source and keeps it by name when the mode asks for that. Load
 * answers in the same call; LoadAsync does so only for a cached clip and otherwise starts a
 * routine that waits a frame, reads the clip and calls back. Both share container, but only Load
 * records misses.
 */
#include "frame/sound/SoundLoader.h"

#include "engine/core/Resettable.h"
#include "engine/schedule/Routine.h"
#include "frame/async/CoroutineProvider.h"
#include "frame/sound/SoundClipStore.h"

namespace Qel::Sound {

namespace {
SoundLoader::ClipSource& Source() {
    static km::Resettable<SoundLoader::ClipSource> source("Qel::Sound::SoundLoader", km::ResetLayer::Game);
    return *source;
}

bool Cached(ResCacheMode mode) {
    return (mode & ResCacheMode::Cache) != 0;
}

// The name is taken by value because the coroutine outlives the call that started it.
km::Routine LoadRoutine(std::string name, bool cache, SoundLoader::Loaded callback) {
    // The resource request completes in a later frame.
    co_await km::WaitFrames{1};
    const std::string path = SoundLoader::ResourcePath(name);
    km::AudioClipRef clip = SoundLoader::ReadClip(path);
    if (!clip) co_return;
    if (cache) SoundLoader::Instance().container[name] = clip;
    if (callback) callback(clip, path);
}
}  // namespace

void SoundLoader::SetClipSource(ClipSource source) {
    Source() = std::move(source);
}

km::AudioClipRef SoundLoader::ReadClip(const std::string& resourcePath) {
    if (const ClipSource& s = Source()) return s(resourcePath);
    return SoundClipStore::Load(resourcePath);
}

km::AudioClipRef SoundLoader::Load(const std::string& name, ResCacheMode mode) {
    if (Cached(mode)) {
        if (auto it = container.find(name); it != container.end()) return it->second;
    }
    km::AudioClipRef clip = ReadClip(ResourcePath(name));
    if (Cached(mode)) container[name] = clip;
    return clip;
}

void SoundLoader::LoadAsync(const std::string& name, ResCacheMode mode, Loaded callback) {
    if (Cached(mode)) {
        // A cached miss is null, so it is no hit here and the clip is looked for again.
        if (auto it = container.find(name); it != container.end() && it->second) {
            if (callback) callback(it->second, ResourcePath(name));
            return;
        }
    }
    CoroutineProvider* host = CoroutineProvider::Instance();
    // Without a routine host the request is dropped and the callback never runs.
    if (!host) return;
    km::Routines::Start(host->GetGameObject(), LoadRoutine(name, Cached(mode), std::move(callback)),
                        "SoundLoader.LoadAsync");
}

}  // namespace Qel::Sound
