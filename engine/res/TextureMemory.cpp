/*
 * Computes uncompressed texture sizes, loading the document through Resources when given a name.
 */
#include "engine/res/TextureMemory.h"

#include "engine/res/Resources.h"
#include "engine/res/TextureAsset.h"

namespace km {

int64_t TextureMemory::RuntimeMemorySize(const TextureAsset& texture) {
    // Widening the first factor makes the whole product 64-bit: 32768 x 32768 x 4 is 4294967296,
    // too large for 32 bits.
    return int64_t{texture.Width()} * texture.Height() * kBytesPerPixel;
}

TextureSize TextureMemory::TextureInfo(std::string_view textureName) {
    TextureSize size;
    if (textureName.empty() || !Resources::Exists(textureName)) return size;
    if (auto texture = Resources::Load<TextureAsset>(textureName)) {
        size.width = texture->Width();
        size.height = texture->Height();
        size.bytes = RuntimeMemorySize(*texture);
    }
    return size;
}

}  // namespace km
