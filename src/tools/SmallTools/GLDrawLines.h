#pragma once
// GLDrawLines: draws a polyline after the camera has rendered (km::PostRender, one line batch per
// segment with `lineMat`, pass 0, in red). addPoint(newPos) ignores a point of length 0.01 or
// less and does nothing without a main camera; otherwise it appends the world point under the
// screen point (x, y) at the main camera's near plane to `points`, and newPos to
// `gizmosPoints` (the editor's scene-view drawing of those has no counterpart here).
// clearPoint() empties both lists 3 s later (delayClean, by name).

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

class GLDrawLines : public km::Component {
public:
    static constexpr const char* kShader = "Lines/Colored_Blended";
    static constexpr double kCleanDelay = 3.0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void addPoint(const glm::vec3& newPos);
    void clearPoint();
    void delayClean();
    void OnPostRender();

    km::MaterialRef lineMat;
    std::vector<glm::vec3> points;
    std::vector<glm::vec3> gizmosPoints;

private:
    int hook_ = 0;
};
