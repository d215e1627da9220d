#pragma once
// AudioClipAsset: a sound's description in the store (no samples): the audio module's clip,
// with its name and length in seconds.
// Document: {"type": "audio", "length": 1.25}   ("name" optional: the file's base name)

#include "engine/audio/AudioClip.h"
#include "engine/res/Asset.h"

namespace km {

class AudioClipAsset : public Asset {
public:
    AudioClipAsset(std::string name, float length)
        : Asset(name), clip_(std::make_shared<AudioClip>(std::move(name), length)) {}
    std::string_view Kind() const override { return "audio"; }
    float Length() const { return clip_->Length(); }
    // The clip an audio source plays.
    const AudioClipRef& Clip() const { return clip_; }

private:
    AudioClipRef clip_;
};

}  // namespace km
