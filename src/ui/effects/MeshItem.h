#pragma once
// MeshItem: one layer of the mesh life bar (HpManager): a flat quad whose right edge shows the
// life left. CreateBar builds the quad (corners (-sx,-sy), (-sx,sy), (sx,sy), (sx,-sy); triangles
// 0-1-2 and 0-2-3; texture coordinates the bar's quarter of the texture, barIndex 0 to 3, in the
// left half), gives the renderer `mat` and recalculates the normals. The right edge at a ratio r
// sits at x = barLength * r - vertexX: SetBarRate moves it at once, StartLerping moves it there
// in timeTakenDuringLerp / 2 seconds of game time, one step every physics step, starting from
// where it is (also in the middle of another move). Init builds the bar at its own size with
// index 0. `mh` and `rd` are the mesh of the filter and the renderer on the same object, taken
// when the layer is created.

#include <array>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace corvane::UI {

class MeshItem : public km::Component {
public:
    km::Mesh* mh = nullptr;
    km::Handle<km::MeshRenderer> rd;
    float rate = 0.5f;  // not used
    km::MaterialRef mat;
    int barIndex = 0;
    float t = 1.0f;  // not used
    std::array<glm::vec3, 4> vertes{};
    float barLength = 0.0f;
    float vertexX = 1.0f;
    float vertexY = 0.1f;
    float timeTakenDuringLerp = 1.0f;
    float _timeStartedLerping = 0.0f;
    bool _isLerping = false;
    float fromValue = 0.0f;
    float toValue = 0.0f;

    void Awake() override;
    void FixedUpdate() override { OnValueChange(); }

    void Init();
    void CreateBar(const glm::vec2& size, int index);
    void SetBarRate(float ratio);
    void StartLerping(float ratio);
    // One step of a running move.
    void OnValueChange();

    // The right edge's x now.
    float RightEdge() const { return vertes[2].x; }

private:
    float EdgeAt(float ratio) const { return barLength * ratio - vertexX; }
    void SetRightEdge(float x);
};

}  // namespace corvane::UI
