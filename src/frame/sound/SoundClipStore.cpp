#include "frame/sound/SoundClipStore.h"

#include "engine/res/AudioClipAsset.h"
#include "engine/res/Resources.h"

km::AudioClipRef SoundClipStore::Load(const std::string& resourcePath) {
    // Clip descriptions are audio documents of the built-in resource store, which keeps one
    // asset per path.
    auto asset = km::Resources::Load<km::AudioClipAsset>(resourcePath);
    return asset ? asset->Clip() : nullptr;
}
