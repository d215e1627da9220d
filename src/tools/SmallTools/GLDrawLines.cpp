/*
 * Collects points and draws them as joined segments from a post-render callback that is registered
 * in OnEnable and removed in OnDisable. Points are converted to world space when added, so the
 * stored line does not follow later camera movement.
 */
#include "tools/SmallTools/GLDrawLines.h"

#include "engine/camera/Camera.h"
#include "engine/camera/PostRender.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/DelayedCalls.h"
#include "engine/render/Shader.h"

void GLDrawLines::Awake() {
    lineMat = std::make_shared<km::Material>(km::Shader::Find(kShader), "lineMat");
    points.clear();
    gizmosPoints.clear();
}

void GLDrawLines::OnEnable() {
    hook_ = km::PostRender::Add([this] { OnPostRender(); });
}

void GLDrawLines::OnDisable() {
    km::PostRender::Remove(hook_);
}

void GLDrawLines::addPoint(const glm::vec3& newPos) {
    km::Camera* cam = km::Camera::Main();
    if (glm::length(newPos) <= 0.01f || !cam) return;
    points.push_back(cam->ScreenToWorldPoint({newPos.x, newPos.y, cam->nearClipPlane}));
    gizmosPoints.push_back(newPos);
}

// Points added during the delay are removed too, because delayClean empties whatever the lists
// hold when it runs.
void GLDrawLines::clearPoint() {
    km::DelayedCalls::Invoke(*this, "delayClean", kCleanDelay);
}

void GLDrawLines::delayClean() {
    points.clear();
    gizmosPoints.clear();
}

void GLDrawLines::OnPostRender() {
    // Starting at 1 means that fewer than two points draw nothing.
    for (size_t i = 1; i < points.size(); ++i) {
        km::GlLines::Begin(lineMat.get(), 0);
        km::GlLines::Color(km::GlLines::kRed);
        km::GlLines::Vertex(points[i - 1]);
        km::GlLines::Vertex(points[i]);
        km::GlLines::End();
    }
}

// The name "delayClean" must match the string clearPoint passes to Invoke.
KM_COMPONENT(GLDrawLines, "GLDrawLines", km::Op("clearPoint", &GLDrawLines::clearPoint),
             km::Op("delayClean", &GLDrawLines::delayClean));
