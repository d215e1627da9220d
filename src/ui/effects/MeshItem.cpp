/*
 * Draws one bar as a four-corner mesh whose length changes by moving its right side. Awake finds
 * the mesh and renderer, and CreateBar fills them. SetBarRate then places the right edge at once,
 * while StartLerping records a move that OnValueChange carries out step by step. `vertes` is the
 * shared copy of the corners, uploaded again after each change.
 */
#include "ui/effects/MeshItem.h"

#include <algorithm>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace corvane::UI {

void MeshItem::Awake() {
    if (km::MeshFilter* filter = GetGameObject()->GetComponent<km::MeshFilter>()) mh = filter->GetMesh();
    if (km::MeshRenderer* r = GetGameObject()->GetComponent<km::MeshRenderer>())
        rd = r->GetHandleAs<km::MeshRenderer>();
}

void MeshItem::Init() {
    CreateBar({vertexX, vertexY}, 0);
}

void MeshItem::CreateBar(const glm::vec2& size, int index) {
    barIndex = index;
    const float sx = size.x, sy = size.y;
    // The corners run bottom left, top left, top right, bottom right; SetRightEdge relies on 2 and
    // 3 being the right side.
    vertes = {glm::vec3(-sx, -sy, 0.0f), glm::vec3(-sx, sy, 0.0f), glm::vec3(sx, sy, 0.0f),
              glm::vec3(sx, -sy, 0.0f)};
    // Each index takes a quarter of the texture's height: index 1 covers v from 0.25 to 0.5, in
    // the left half.
    const float lo = static_cast<float>(index) * 0.25f, hi = static_cast<float>(index + 1) * 0.25f;
    if (mh) {
        mh->SetVertices({vertes.begin(), vertes.end()});
        mh->SetTriangles({0, 1, 2, 0, 2, 3});
        mh->SetUV({{0.0f, lo}, {0.0f, hi}, {0.5f, hi}, {0.5f, lo}});
    }
    if (km::MeshRenderer* r = rd.Get()) r->SetSharedMaterial(mat);
    if (mh) mh->RecalculateNormals();
    barLength = 2.0f * sx;
}

void MeshItem::SetRightEdge(float x) {
    // The height comes from `vertexY`, which Init also passes to CreateBar, so the right side
    // stays as tall as the left.
    vertes[2] = {x, vertexY, 0.0f};
    vertes[3] = {x, -vertexY, 0.0f};
    if (mh) mh->SetVertices({vertes.begin(), vertes.end()});
}

void MeshItem::SetBarRate(float ratio) {
    SetRightEdge(EdgeAt(ratio));
}

void MeshItem::StartLerping(float ratio) {
    _isLerping = true;
    _timeStartedLerping = static_cast<float>(km::Time::GameTime());
    // Starts from where the edge stands now, so a new hit during a move causes no jump.
    fromValue = vertes[2].x;
    toValue = EdgeAt(ratio);
}

void MeshItem::OnValueChange() {
    if (!_isLerping) return;
    const float now = static_cast<float>(km::Time::GameTime());
    // A move time of 0 or less ends at once.
    const float k = timeTakenDuringLerp > 0.0f
                        ? std::clamp((now - _timeStartedLerping) * 2.0f / timeTakenDuringLerp, 0.0f, 1.0f)
                        : 1.0f;
    // The factor 2 halves the move time: with `timeTakenDuringLerp` at 1, k is 0.5 after 0.25 s
    // and reaches 1 after 0.5 s.
    SetRightEdge(fromValue + (toValue - fromValue) * k);
    if (k >= 1.0f) _isLerping = false;
}

}  // namespace corvane::UI

KM_COMPONENT(corvane::UI::MeshItem, "MeshItem", km::Field("rate", &corvane::UI::MeshItem::rate),
             km::Field("mat", &corvane::UI::MeshItem::mat),
             km::Field("barIndex", &corvane::UI::MeshItem::barIndex),
             km::Field("t", &corvane::UI::MeshItem::t), km::Field("vertexX", &corvane::UI::MeshItem::vertexX),
             km::Field("vertexY", &corvane::UI::MeshItem::vertexY),
             km::Field("timeTakenDuringLerp", &corvane::UI::MeshItem::timeTakenDuringLerp));
