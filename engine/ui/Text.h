#pragma once
// Text: a graphic showing a text. Lines break by the engine's text layout model
// (engine/text/TextLayout.h: fixed advances from the font size, so breaking is the same on every
// machine) inside the rectangle's width when `wrap` is on.
//
// Each character has a box (`GetCharBoxes`) in the text's own space, the local space of its
// RectTransform (origin at the pivot, y up): `fontSize` high, as wide as its advance. Line i's
// boxes stand at the block's top - i * fontSize * lineSpacing; the block (fontSize +
// (lines - 1) * fontSize * lineSpacing high) and each line (the width of its characters, its
// line feed not counted) are placed inside the rectangle by `alignment`. Boxes may stand outside
// the rectangle (nothing is clipped).

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/TextAnchor.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace km {

class Text : public Graphic {
public:
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // false: only line feeds break
    float lineSpacing = 1.0f;

    const std::string& GetText() const { return text_; }
    void SetText(std::string_view text) { text_ = text; }

    // The lines as laid out in the current rectangle (each by its first character).
    std::vector<TextLine> GetLines() const;
    int GetLineCount() const { return static_cast<int>(GetLines().size()); }
    // One box per code point of the text, in order (empty for an empty text).
    std::vector<UiRect> GetCharBoxes() const;

private:
    TextLayoutSettings Settings() const;

    std::string text_;
};

}  // namespace km
