/*
 * Places laid-out characters as boxes inside the rectangle. Both queries lay the text out afresh
 * on each call with the settings from Settings, so they follow the current rectangle and font size
 * without a cache to invalidate.
 */
#include "engine/ui/Text.h"

#include <algorithm>

namespace km {

TextLayoutSettings Text::Settings() const {
    TextLayoutSettings s;
    s.fontSize = static_cast<float>(fontSize);
    s.wrap = wrap;
    RectTransform* rt = GetRectTransform();
    s.width = rt ? rt->GetSize().x : 0.0f;
    return s;
}

std::vector<TextLine> Text::GetLines() const {
    return TextLayout::Layout(text_, Settings());
}

std::vector<UiRect> Text::GetCharBoxes() const {
    const TextLayoutSettings s = Settings();
    const std::vector<PlacedChar> chars = TextLayout::Place(text_, s);
    if (chars.empty()) return {};
    RectTransform* rt = GetRectTransform();
    const UiRect rect = rt ? rt->GetRect() : UiRect{};

    // Lines count from 0, and the last character is on the last line.
    const std::size_t lineCount = chars.back().line + 1;
    std::vector<float> widths(lineCount, 0.0f);
    for (const PlacedChar& c : chars)
        widths[c.line] = std::max(widths[c.line], c.x + c.advance);
    const float step = s.fontSize * lineSpacing;
    // The last line adds only its font size: 3 lines at size 14 and spacing 1.5 give 14 + 2 * 21 =
    // 56.
    const float blockHeight = s.fontSize + static_cast<float>(lineCount - 1) * step;

    const int a = static_cast<int>(alignment);
    const int column = a % 3;  // 0 left, 1 centre, 2 right
    const int row = a / 3;     // 0 upper, 1 middle, 2 lower
    float top = rect.y + rect.height;
    // With y = -50, height 100 and a block of 40, top is 20 and the block ends at -20, centred on
    // 0.
    if (row == 1) top = rect.y + (rect.height + blockHeight) * 0.5f;
    if (row == 2) top = rect.y + blockHeight;

    std::vector<UiRect> boxes;
    boxes.reserve(chars.size());
    for (const PlacedChar& c : chars) {
        float left = rect.x;
        if (column == 1) left = rect.x + (rect.width - widths[c.line]) * 0.5f;
        if (column == 2) left = rect.x + rect.width - widths[c.line];
        const float lineTop = top - static_cast<float>(c.line) * step;
        boxes.push_back({left + c.x, lineTop - s.fontSize, c.advance, s.fontSize});
    }
    return boxes;
}

}  // namespace km
