#pragma once
// TextureMemory: what a texture would take in memory at run time. Headless there are no pixels,
// so it is the size of the uncompressed picture without a mip chain: width x height x
// kBytesPerPixel (RGBA, 8 bits a channel). A material names its textures (Material::SetTexture);
// TextureInfo looks the name up as a texture resource (engine/res/TextureAsset.h) and answers
// 0 x 0 and 0 bytes for a name with no texture document behind it.

#include <cstdint>
#include <string>
#include <string_view>

namespace km {

class TextureAsset;

struct TextureSize {
    int width = 0;
    int height = 0;
    int64_t bytes = 0;  // run-time memory
};

class TextureMemory {
public:
    static constexpr int64_t kBytesPerPixel = 4;

    static int64_t RuntimeMemorySize(const TextureAsset& texture);
    static TextureSize TextureInfo(std::string_view textureName);
};

}  // namespace km
