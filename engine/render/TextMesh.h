/*
 * Holds text, a font name and styling as plain values behind getters and setters; only the font
 * size is adjusted on the way in.
 */
#pragma once
// TextMesh: text drawn as a mesh in the 3D world (headless: state only).

#include <glm/glm.hpp>

#include <string>

#include "engine/scene/Component.h"

namespace km {

// BoldAndItalic is 3, which equals Bold (1) and Italic (2) combined as bits; inserting a value
// before it would break that.
enum class FontStyle { Normal = 0, Bold, Italic, BoldAndItalic };

class TextMesh : public Component {
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    const glm::vec4& GetColor() const { return color_; }
    void SetColor(const glm::vec4& c) { color_ = c; }
    // 0: the font's own size.
    int GetFontSize() const { return fontSize_; }
    // Keeps fontSize_ from going below 0: -3 is stored as 0, 12 stays 12.
    void SetFontSize(int s) { fontSize_ = s < 0 ? 0 : s; }
    FontStyle GetFontStyle() const { return style_; }
    void SetFontStyle(FontStyle s) { style_ = s; }
    float GetCharacterSize() const { return characterSize_; }
    // Stored as given, zero and negative values included.
    void SetCharacterSize(float s) { characterSize_ = s; }
    const std::string& GetFont() const { return font_; }
    void SetFont(std::string f) { font_ = std::move(f); }

private:
    std::string text_;
    std::string font_;
    glm::vec4 color_{1.0f};
    int fontSize_ = 0;
    FontStyle style_ = FontStyle::Normal;
    float characterSize_ = 1.0f;
};

}  // namespace km
