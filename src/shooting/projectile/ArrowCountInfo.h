#pragma once
// ArrowCountInfo: a HUD strip of arrow marks, one image per arrow. Init(cur, total) enables the
// first `total` images (the rest are disabled and keep their sprite) and gives image i the sprite
// UnUsed when i < total - cur + 1, else Used. showCurrentArrow(cur) gives every enabled image i
// UnUsed when i < mTotal - a, else Used, where a = min(mTotal, cur) for cur > 0 and 1 otherwise.
// Main thread only.

#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"

class ArrowCountInfo : public km::Component {
public:
    std::vector<km::Handle<km::Image>> Arrows;
    km::SpriteRef UnUsed;
    km::SpriteRef Used;
    int mTotal = 0;

    // The number of images.
    int MaxArrowCount() const { return static_cast<int>(Arrows.size()); }
    void Init(int cur, int total);
    void showCurrentArrow(int cur);
};
