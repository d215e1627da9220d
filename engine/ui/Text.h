#pragma once
// Text: a graphic showing a text. Lines break by the engine's text layout model
// (engine/text/TextLayout.h: fixed advances from the font size, so breaking is the same on every
// machine) inside the rectangle's width when `wrap` is on.

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/TextAnchor.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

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

private:
    std::string text_;
};

}  // namespace km
