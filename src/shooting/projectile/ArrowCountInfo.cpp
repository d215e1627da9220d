/*
 * Draws the used and unused arrows of a HUD strip by swapping sprites, with the used marks growing
 * from the end of the list. Init must run first, since it stores the total and enables the images
 * that showCurrentArrow later repaints.
 */
#include "shooting/projectile/ArrowCountInfo.h"

#include <algorithm>
#include <cstdint>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"

void ArrowCountInfo::Init(int cur, int total) {
    mTotal = total;
    // In 64 bits: total - cur + 1 stays exact at the ends of the int range.
    const int64_t unused = int64_t{total} - cur + 1;
    // Init(3, 5) gives unused = 3, so images 0 to 2 are unused and 3 and 4 used.
    for (size_t i = 0; i < Arrows.size(); ++i) {
        km::Image* image = Arrows[i].Get();
        if (!image) continue;
        const auto index = static_cast<int64_t>(i);
        image->SetEnabled(index < total);
        if (index < total) image->SetSprite(index < unused ? UnUsed : Used);
    }
}

void ArrowCountInfo::showCurrentArrow(int cur) {
    // With mTotal 5, a cur of 3 leaves 2 unused marks, one fewer than Init shows for the same
    // numbers.
    const int64_t a = cur > 0 ? std::min(mTotal, cur) : 1;
    const int64_t unused = int64_t{mTotal} - a;
    for (size_t i = 0; i < Arrows.size(); ++i) {
        km::Image* image = Arrows[i].Get();
        if (!image || !image->IsEnabled()) continue;
        image->SetSprite(static_cast<int64_t>(i) < unused ? UnUsed : Used);
    }
}

KM_COMPONENT(ArrowCountInfo, "ArrowCountInfo", km::Field("Arrows", &ArrowCountInfo::Arrows),
             km::Field("UnUsed", &ArrowCountInfo::UnUsed), km::Field("Used", &ArrowCountInfo::Used),
             km::Field("mTotal", &ArrowCountInfo::mTotal));
