#pragma once
// DebugLines: the debug lines of the 3D view, recorded. Headless nothing shows them: Draw keeps
// each line (its two ends and colour) in the order drawn, at most kMaxLines (the oldest go first),
// until Clear. Main thread only; the reset ("km.render.debugLines", layer Systems) drops them.

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

namespace km {

class DebugLines {
public:
    static constexpr size_t kMaxLines = 1024;
    static constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

    struct Line {
        glm::vec3 start{0.0f};
        glm::vec3 end{0.0f};
        glm::vec4 color{1.0f};
    };

    static void Draw(const glm::vec3& start, const glm::vec3& end, const glm::vec4& color = glm::vec4(1.0f));
    static const std::vector<Line>& Lines();
    static void Clear();
};

}  // namespace km
