/*
 * Reads the alpha of the nearest stored pixel without blending, and answers 1 when the array is
 * missing or too short for its dimensions.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

namespace km {

float Sprite::AlphaAt(const glm::vec2& uv) const {
    if (alpha.empty() || alphaWidth <= 0 || alphaHeight <= 0) return 1.0f;
    if (alpha.size() < static_cast<size_t>(alphaWidth) * static_cast<size_t>(alphaHeight)) return 1.0f;
    // Clamping keeps the edge inside: with width 4, 0.5 gives column 2, while 1.0 gives 4 and
    // becomes 3.
    int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(alphaWidth)), 0, alphaWidth - 1);
    int y = std::clamp(static_cast<int>(uv.y * static_cast<float>(alphaHeight)), 0, alphaHeight - 1);
    return static_cast<float>(
               alpha[static_cast<size_t>(y) * static_cast<size_t>(alphaWidth) + static_cast<size_t>(x)]) /
           255.0f;
}

}  // namespace km
