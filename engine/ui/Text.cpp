#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"

namespace km {

std::vector<TextLine> Text::GetLines() const {
    TextLayoutSettings s;
    s.fontSize = static_cast<float>(fontSize);
    s.wrap = wrap;
    RectTransform* rt = GetRectTransform();
    s.width = rt ? rt->GetSize().x : 0.0f;
    return TextLayout::Layout(text_, s);
}

}  // namespace km
