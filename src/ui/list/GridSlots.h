#pragma once
// GridSlots: lays out `count` copies of a marker object under `content` in rows of `columns`.
// Copy i (from 1) is named "i" and stands in row r = ceil(i / columns) at y = top - spacingY * r;
// each row is centred on the places of the first min(count, columns) copies, spacingX apart.
// Returns the rect of each copy made, in order (null for a copy without one). Main thread only.

#include <cstdint>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace GridSlots {

std::vector<km::RectTransform*> Place(km::RectTransform& content, const km::GameObject& marker, int32_t count,
                                      int32_t columns, float spacingX, float spacingY, float top);

}  // namespace GridSlots
