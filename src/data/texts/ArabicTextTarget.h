#pragma once
// What the Arabic text preparation needs of a text element: set its text and alignment, and lay
// the current text out at once (the headless line-breaking model of engine/text/TextLayout.h).
// The UI's text component supplies an adapter.

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/TextAnchor.h"
#include "engine/text/TextLayout.h"

namespace tarvo {

class ArabicTextTarget {
public:
    virtual ~ArabicTextTarget() = default;
    virtual void SetText(std::string_view text) = 0;
    virtual void SetAlignment(km::TextAnchor anchor) = 0;
    // Recomputes the layout of the current text now and returns its lines.
    virtual std::vector<km::TextLine> LayoutNow() = 0;
};

}  // namespace tarvo
