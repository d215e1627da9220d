/*
 * Places numbered copies of a marker in a grid, working out each copy's row and column from its
 * number alone.
 */
#include "ui/list/GridSlots.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/content/Instantiate.h"

namespace GridSlots {

std::vector<km::RectTransform*> Place(km::RectTransform& content, const km::GameObject& marker, int32_t count,
                                      int32_t columns, float spacingX, float spacingY, float top) {
    std::vector<km::RectTransform*> slots;
    if (columns <= 0) return slots;
    const int32_t n = std::min(count, columns);
    for (int32_t i = 1; i <= count; ++i) {
        km::GameObject* slot = km::Instantiate(marker, &content.GetTransform());
        // A failed copy leaves its place empty and adds nothing to the result, so later entries
        // move up by one.
        if (!slot) continue;
        slot->SetName(std::to_string(i));
        const auto row = static_cast<int32_t>(std::ceil(static_cast<float>(i) / static_cast<float>(columns)));
        int32_t column = i;
        if (row != 1) {
            // With 3 columns, copy 5 gives 5 % 3 = 2; copy 6 gives 0, which means the last column,
            // 3. At spacingX = 100 their x is 0 and 100.
            column = i % columns;
            if (column == 0) column = columns;
        }
        const float x =
            spacingX * static_cast<float>(column - 1) - spacingX * static_cast<float>(n - 1) / 2.0f;
        const float y = top - spacingY * static_cast<float>(row);
        km::RectTransform* rect = slot->GetComponent<km::RectTransform>();
        if (rect) rect->SetAnchoredPosition({x, y});
        slots.push_back(rect);
    }
    return slots;
}

}  // namespace GridSlots
