#pragma once
// TextureAsset: a texture by name with its size (no pixels).
// Document: {"type": "texture", "width": 256, "height": 256}

#include "engine/res/Asset.h"

namespace km {

class TextureAsset : public Asset {
public:
    TextureAsset(std::string name, int width, int height)
        : Asset(std::move(name)), width_(width), height_(height) {}
    std::string_view Kind() const override { return "texture"; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_;
    int height_;
};

}  // namespace km
