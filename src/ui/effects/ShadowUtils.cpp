/*
 * Computes the orthographic volume of a light camera from eight corner points. Each SetLightCamera
 * overload positions the light, fills the shared corner list in the light's axes and calls Fit,
 * which reads that list and writes the projection settings. Because the list is shared, it
 * describes only the latest fit.
 */
#include "ui/effects/ShadowUtils.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/core/Resettable.h"
#include "engine/scene/Transform.h"

namespace Assets::Script::Utils {

namespace {

std::vector<glm::vec4>& List() {
    static km::Resettable<std::vector<glm::vec4>> list("Assets::Script::Utils::ShadowUtils",
                                                       km::ResetLayer::Game);
    return *list;
}

// Steps 3 to 5 of the fit over the corners in the light's space.
void Fit(km::Camera& light) {
    // The starting values lie beyond any real corner, so the first absolute x and y always replace
    // them.
    float x = std::numeric_limits<float>::lowest();
    float y = std::numeric_limits<float>::lowest();
    float maxZ = std::numeric_limits<float>::lowest();
    float minZ = std::numeric_limits<float>::max();
    for (const glm::vec4& v : List()) {
        x = std::max(x, std::fabs(v.x));
        y = std::max(y, std::fabs(v.y));
        if (v.z > maxZ)
            maxZ = v.z;
        else if (v.z < minZ)
            minZ = v.z;
    }
    // Near is fixed at 0, so corners behind the light need it moved back. With a minimum of -3 and
    // a maximum of 5 the light retreats by 3 and far becomes 8.
    if (minZ < 0.0f) {
        km::Transform& t = light.GetTransform();
        t.SetPosition(t.GetPosition() - t.Forward() * std::fabs(minZ));
        maxZ -= minZ;
    }
    light.orthographic = true;
    // The largest |x| and |y| serve as half extents: 6 and 3 give aspect 2 and size 3. The zero
    // check avoids a division by zero for a flat set of corners.
    light.SetAspect(y != 0.0f ? x / y : 0.0f);
    light.orthographicSize = y;
    light.nearClipPlane = 0.0f;
    light.farClipPlane = std::fabs(maxZ);
}

}  // namespace

// Returns a reference to the shared list, so the next fit changes what the caller sees; copy it to
// keep the values.
const std::vector<glm::vec4>& ShadowUtils::Corners() {
    return List();
}

void ShadowUtils::SetLightCamera(const km::Bounds& b, km::Camera& lightCamera) {
    km::Transform& t = lightCamera.GetTransform();
    t.SetPosition(b.center);
    const glm::vec3 mx = b.Max();
    const glm::vec3 mn = b.Min();
    const std::array<glm::vec3, 8> corners = {glm::vec3(mx.x, mx.y, mx.z), glm::vec3(mx.x, mn.y, mx.z),
                                              glm::vec3(mx.x, mx.y, mn.z), glm::vec3(mn.x, mx.y, mx.z),
                                              glm::vec3(mn.x, mn.y, mn.z), glm::vec3(mn.x, mx.y, mn.z),
                                              glm::vec3(mn.x, mn.y, mx.z), glm::vec3(mx.x, mn.y, mn.z)};
    const glm::mat4 toLocal = t.GetWorldToLocalMatrix();
    // Without the clear, corners of the previous fit would widen this one.
    List().clear();
    for (const glm::vec3& c : corners)
        List().push_back(toLocal * glm::vec4(c, 0.0f));
    Fit(lightCamera);
}

void ShadowUtils::SetLightCamera(const km::Camera& mainCamera, km::Camera& lightCamera) {
    // Converts half the field of view from degrees to radians. For 90 degrees the tangent is 1, so
    // at distance 10 the half height is 10, and with aspect 2 the half width is 20.
    const float tanHalf = std::tan(mainCamera.fieldOfView / 180.0f * 3.14159265358979f * 0.5f);
    const glm::mat4 toWorld = mainCamera.GetTransform().GetLocalToWorldMatrix();
    std::array<glm::vec4, 8> corners{};
    glm::vec4 nearSum(0.0f), farSum(0.0f);
    int i = 0;
    for (const float d : {mainCamera.nearClipPlane, mainCamera.farClipPlane}) {
        const float hh = tanHalf * d;
        const float hw = hh * mainCamera.Aspect();
        for (const glm::vec2 s : {glm::vec2(-1, -1), glm::vec2(-1, 1), glm::vec2(1, 1), glm::vec2(1, -1)}) {
            // The first four corners belong to the near rectangle and the last four to the far
            // one, which is how i selects the sum.
            corners[i] = toWorld * glm::vec4(s.x * hw, s.y * hh, d, 1.0f);
            (i < 4 ? nearSum : farSum) += corners[i];
            ++i;
        }
    }
    // Each sum divided by 4 is a rectangle's centre; centres at depths 1 and 101 put the light at
    // depth 51.
    const glm::vec3 mid = (glm::vec3(nearSum) / 4.0f + glm::vec3(farSum) / 4.0f) * 0.5f;
    km::Transform& t = lightCamera.GetTransform();
    t.SetPosition(mid);
    // Read after the light has moved, because these corners have w = 1 and the matrix's
    // translation therefore counts.
    const glm::mat4 toLocal = t.GetWorldToLocalMatrix();
    List().clear();
    for (const glm::vec4& c : corners)
        List().push_back(toLocal * c);
    Fit(lightCamera);
}

}  // namespace Assets::Script::Utils
