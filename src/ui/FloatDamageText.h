#pragma once
// FloatDamageText: floating damage numbers in the world. The first SetContent makes the shared
// top-level node "DamageTextTrans" (turned like the given transform, when one is given) and loads
// the template "UnPack/DamageText"; every call puts one instance of it under that node at the
// world point, with the message in the colour (font size 10, normal style), and plays its clip
// when it has one. A missing template shows nothing (one error line at the first call). The node
// and the template are kept for the process and reset with the game layer. Main thread only.

#include <string_view>

#include <glm/glm.hpp>

namespace km {
class GameObject;
class Transform;
}  // namespace km

class FloatDamageText {
public:
    static constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr int kFontSize = 10;

    // The instance made, or null.
    static km::GameObject* SetContent(std::string_view msg, const glm::vec3& worldPos, km::Transform* trans,
                                      const glm::vec4& color);
};
