#pragma once
// AudioClipAsset: the description of a sound (no samples): its name and length in seconds.
// Document: {"type": "audio", "length": 1.25}   ("name" optional: the file's base name)

#include "engine/res/Asset.h"

namespace km {

class AudioClipAsset : public Asset {
public:
    AudioClipAsset(std::string name, float length) : Asset(std::move(name)), length_(length) {}
    std::string_view Kind() const override { return "audio"; }
    float Length() const { return length_; }

private:
    float length_;
};

}  // namespace km
