/*
 * Resolves a clip's curves to scene objects once, then writes the curve values to those objects at
 * a given time and weight. Bind groups the curves by object path into targets that store curve
 * indices, and Sample reads the curves through those indices. Sample must therefore get the clip
 * that was bound, with its curve list unchanged. Objects are kept as handles and looked up on
 * every Sample, so a destroyed one is skipped.
 */
#include "engine/anim/BoundClip.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationHooks.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace km {

void BoundClip::Bind(GameObject& root, const AnimationClip& clip) {
    targets_.clear();
    floatCurves_.clear();
    floatFailed_.clear();
    const auto& curves = clip.Curves();
    std::vector<int32_t> targetOf(curves.size(), -1);
    std::vector<const std::string*> paths;
    for (size_t i = 0; i < curves.size(); ++i) {
        const ClipCurve& c = curves[i];
        int32_t ti = -1;
        for (size_t k = 0; k < paths.size(); ++k)
            if (*paths[k] == c.path) ti = static_cast<int32_t>(k);
        // First curve with this path: the lookup in the hierarchy runs once per distinct path. A
        // path that finds nothing still gets a target, which keeps targets_ and paths
        // index-aligned; its handle stays unset and Sample passes over it.
        if (ti < 0) {
            Target t;
            if (c.path.empty()) {
                t.object = root.GetHandle();
            } else if (Transform* found = root.GetTransform().Find(c.path)) {
                t.object = found->GetGameObject()->GetHandle();
            }
            targets_.push_back(t);
            paths.push_back(&c.path);
            ti = static_cast<int32_t>(targets_.size() - 1);
        }
        targetOf[i] = ti;
        Target& t = targets_[static_cast<size_t>(ti)];
        const int32_t idx = static_cast<int32_t>(i);
        switch (c.property) {
            case ClipProperty::Position:
                t.position[c.axis] = idx;
                break;
            case ClipProperty::Rotation:
                t.rotation[c.axis] = idx;
                break;
            case ClipProperty::Scale:
                t.scale[c.axis] = idx;
                break;
            case ClipProperty::Active:
                t.active = idx;
                break;
            case ClipProperty::Float:
                break;
        }
    }
    // Float curves grouped per target, in target order.
    for (size_t ti = 0; ti < targets_.size(); ++ti) {
        // Each target owns one contiguous run of floatCurves_. If curves 0 and 3 are floats on the
        // first target and curve 2 is a float on the second, the list becomes {0, 3, 2}, with runs
        // (first 0, count 2) and (first 2, count 1).
        targets_[ti].firstFloat = static_cast<uint32_t>(floatCurves_.size());
        for (size_t i = 0; i < curves.size(); ++i)
            if (targetOf[i] == static_cast<int32_t>(ti) && curves[i].property == ClipProperty::Float)
                floatCurves_.push_back(static_cast<int32_t>(i));
        targets_[ti].floatCount = static_cast<uint32_t>(floatCurves_.size()) - targets_[ti].firstFloat;
    }
    // One flag per float slot; binding again clears them, so failed properties get another try.
    floatFailed_.assign(floatCurves_.size(), 0);
    bound_ = true;
}

void BoundClip::Unbind() {
    targets_.clear();
    floatCurves_.clear();
    floatFailed_.clear();
    bound_ = false;
}

namespace {

bool Animated(const int32_t (&axes)[3]) {
    return axes[0] >= 0 || axes[1] >= 0 || axes[2] >= 0;
}

// Axes without a curve keep the value passed in as v, so a clip that animates only y leaves x and
// z alone.
glm::vec3 Apply(const std::vector<ClipCurve>& curves, const int32_t (&axes)[3], glm::vec3 v, float time) {
    for (int a = 0; a < 3; ++a)
        if (axes[a] >= 0) v[a] = curves[static_cast<size_t>(axes[a])].curve.Evaluate(time);
    return v;
}

}  // namespace

void BoundClip::Sample(const AnimationClip& clip, float time, float weight) {
    // Weight 1 or more overwrites; less blends from the object's current value, so the order of
    // Sample calls matters. With x at 2, a curve value of 6 and weight 0.25, x becomes 3.
    if (!bound_ || weight <= 0.0f) return;
    const auto& curves = clip.Curves();
    const bool full = weight >= 1.0f;
    for (const Target& t : targets_) {
        GameObject* obj = t.object.Get();
        if (!obj) continue;
        Transform& tr = obj->GetTransform();
        if (Animated(t.position)) {
            const glm::vec3 cur = tr.GetLocalPosition();
            const glm::vec3 v = Apply(curves, t.position, cur, time);
            tr.SetLocalPosition(full ? v : glm::mix(cur, v, weight));
        }
        if (Animated(t.rotation)) {
            const glm::quat cur = tr.GetLocalRotation();
            // With curves on all three axes every component is overwritten, so the current angles
            // need not be extracted from the quaternion.
            const bool all = t.rotation[0] >= 0 && t.rotation[1] >= 0 && t.rotation[2] >= 0;
            const glm::vec3 e =
                Apply(curves, t.rotation, all ? glm::vec3(0.0f) : math::EulerAngles(cur), time);
            const glm::quat q = math::Euler(e);
            tr.SetLocalRotation(full ? q : math::Slerp(cur, q, weight));
        }
        if (Animated(t.scale)) {
            const glm::vec3 cur = tr.GetLocalScale();
            const glm::vec3 v = Apply(curves, t.scale, cur, time);
            tr.SetLocalScale(full ? v : glm::mix(cur, v, weight));
        }
        // Float properties and the active flag are not blended: they are written in full from
        // weight 0.5 up. In a 0.3/0.7 crossfade only the heavier clip sets them.
        if (weight < 0.5f) continue;
        for (uint32_t k = 0; k < t.floatCount; ++k) {
            const size_t slot = t.firstFloat + k;
            if (floatFailed_[slot]) continue;
            const ClipCurve& c = curves[static_cast<size_t>(floatCurves_[slot])];
            // Leaves the slot unmarked, so the curve starts working once a setter is installed.
            if (!AnimationHooks::HasPropertySetter()) continue;
            if (!AnimationHooks::SetProperty(*obj, c.component, c.propertyName, c.curve.Evaluate(time))) {
                // Marking the slot limits the warning to one per binding instead of one per
                // Sample.
                floatFailed_[slot] = 1;
                Log::Warningf("clip '{}': no property {}.{} on '{}'", clip.Name(), c.component,
                              c.propertyName, obj->GetName());
            }
            if (!t.object.Get()) break;  // the setter destroyed the object
        }
        // Runs last and looks the handle up again, because a property setter may have destroyed
        // the object.
        if (t.active >= 0 && t.object.Get()) {
            const bool on = curves[static_cast<size_t>(t.active)].curve.Evaluate(time) > 0.5f;
            // SetActive is called only on a change, not on every Sample.
            if (obj->IsActiveSelf() != on) obj->SetActive(on);
        }
    }
}

}  // namespace km
