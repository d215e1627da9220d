/*
 * Computes world poses by walking up the parents on each read, and edits the links between
 * objects. World setters convert their value into the parent's space and store only the local
 * pose, so moving a parent needs no update of its children. SetParent ties both sides together: it
 * records the world pose, relinks, restores the pose and then refreshes the active state, which
 * may run hooks. Destroyed objects stay in the lists until they are freed, so child lookups and
 * sibling positions count live entries only.
 */
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneWorld.h"

namespace km {
namespace {

bool Live(const Transform* t) {
    return t->GetGameObject()->IsAlive();
}

}  // namespace

// Applies scale first, then rotation, then translation, and the parents' matrices after that. The
// cost grows with the depth in the tree.
glm::mat4 Transform::GetLocalToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->GetLocalToWorldMatrix() * local : local;
}

// Needs a non-zero scale on every axis up the chain, since a zero scale leaves the matrix without
// an inverse.
glm::mat4 Transform::GetWorldToLocalMatrix() const {
    return glm::inverse(GetLocalToWorldMatrix());
}

// For example, local (1,0,0) under an unrotated root at (5,0,0) with scale 2 gives 5 + 2 * 1, so
// (7,0,0).
glm::vec3 Transform::GetPosition() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::GetRotation() const {
    // Normalized at each level so that rounding errors do not build up along the chain.
    return parent_ ? glm::normalize(parent_->GetRotation() * localRotation_) : localRotation_;
}

glm::vec3 Transform::GetLossyScale() const {
    return parent_ ? parent_->GetLossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const glm::vec3& world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Touch();
}

void Transform::SetRotation(const glm::quat& world) {
    // World rotation is parent * local, so local is inverse(parent) * world: a world yaw of 120
    // degrees under a parent yawed by 90 stores 30.
    localRotation_ =
        parent_ ? glm::normalize(glm::inverse(parent_->GetRotation()) * world) : glm::normalize(world);
    Touch();
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    // The w of 1 makes the translation apply.
    return glm::vec3(GetLocalToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return GetRotation() * d;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(GetWorldToLocalMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(GetRotation()) * d;
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 dir = target - GetPosition();
    // Compares squared length, so a target closer than about 1e-6 units counts as being at the
    // same place and gives no direction.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(math::LookRotation(dir, up));
}

Transform* Transform::GetRoot() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// Finds the list through parent_ or, for a root, scene_, so it must run before either is changed.
// Erasing keeps the order of the remaining siblings.
void Transform::DetachRaw() {
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        parent_ = nullptr;
    } else if (Scene* s = owner_->scene_) {
        auto& v = s->roots_;
        v.erase(std::remove(v.begin(), v.end(), owner_), v.end());
    }
}

// Expects a detached transform and appends it as the last sibling. A root goes into the list of
// its current scene_.
void Transform::AttachRaw(Transform* parent) {
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
    } else if (Scene* s = owner_->scene_) {
        s->roots_.push_back(owner_);
    }
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (!owner_->IsAlive()) return false;
    // Already there: neither the pose nor the sibling order changes.
    if (parent == parent_) return true;
    // A cycle would make every walk up the parents endless.
    if (parent && (!Live(parent) || parent->IsChildOf(*this))) {
        Log::Errorf("Transform '{}': cannot parent under '{}' (destroyed, itself or a descendant)",
                    owner_->GetName(), parent->owner_->GetName());
        return false;
    }
    // Read before detaching, while the old parent still contributes to them.
    glm::vec3 worldPos = GetPosition();
    glm::quat worldRot = GetRotation();
    glm::vec3 worldScale = GetLossyScale();
    DetachRaw();
    if (parent && parent->owner_->scene_ != owner_->scene_) {
        // The subtree moves into the new parent's scene.
        Scene* scene = parent->owner_->scene_;
        owner_->VisitSubtree(true, [&](const GameObject& o) {
            const_cast<GameObject&>(o).scene_ = scene;
            return false;
        });
    }
    AttachRaw(parent);
    Touch();
    // Records the stamp Touch just took, so the latest parent change can be told apart from plain
    // pose changes.
    parentChangeCounter_ = changeCounter_;
    if (worldPositionStays) {
        // Runs after the attach, so the setters convert against the new parent.
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 parentScale = parent ? parent->GetLossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent scale of 3 stores 2. A parent axis of 0 cannot be divided
        // by, so that axis stores the world value.
        localScale_ = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                                parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                                parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
        Touch();
    }
    // Comes last because it may run Awake, OnEnable or OnDisable, which should see the final
    // parent and pose.
    SceneWorld::UpdateActive(owner_);
    return true;
}

int Transform::GetChildCount() const {
    int n = 0;
    for (Transform* c : children_)
        n += Live(c) ? 1 : 0;
    return n;
}

// Dead children do not use up an index: with [dead, A, B], index 1 is B.
Transform* Transform::GetChild(int index) const {
    if (index >= 0) {
        int i = 0;
        for (Transform* c : children_) {
            if (!Live(c)) continue;
            if (i++ == index) return c;
        }
    }
    Log::Errorf("Transform '{}': child index {} out of range", owner_->GetName(), index);
    return nullptr;
}

// Takes one name per round: "a/b" looks for "a" here, then "b" below it. The first live match is
// final, so a later sibling of the same name is not tried when the rest of the path fails.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (Live(c) && c->owner_->GetName() == part) {
                next = c;
                break;
            }
        }
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// Counts the live siblings in front of this one. A root without a scene reads 0.
int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = parent_ ? &parent_->children_ : nullptr;
    int i = 0;
    if (list) {
        for (Transform* c : *list) {
            if (c == this) return i;
            if (Live(c)) ++i;
        }
    } else if (Scene* s = owner_->scene_) {
        for (GameObject* o : s->roots_) {
            if (o == owner_) return i;
            if (o->IsAlive()) ++i;
        }
    }
    return 0;
}

namespace {
// Moves `item` so that it stands at live position `index` among the live entries of `v`.
template <class T>
void MoveToLiveIndex(std::vector<T*>& v, T* item, int index, bool (*live)(const T*)) {
    // Removed first, so the index counts only the others. Moving A to 1 in [A, dead, B, C] leaves
    // [dead, B, C]; the walk passes B, stops at C and gives [dead, B, A, C].
    v.erase(std::remove(v.begin(), v.end(), item), v.end());
    int liveCount = 0;
    for (T* e : v)
        liveCount += live(e) ? 1 : 0;
    // With the item taken out, liveCount is itself the last valid position, and the walk below
    // then runs to the end of the list.
    index = std::clamp(index, 0, liveCount);
    size_t pos = 0;
    int seen = 0;
    for (; pos < v.size(); ++pos) {
        if (!live(v[pos])) continue;
        if (seen == index) break;
        ++seen;
    }
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(pos), item);
}
bool LiveObject(const GameObject* o) {
    return o->IsAlive();
}
}  // namespace

// Takes no change stamp, since sibling order does not affect the pose.
void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        MoveToLiveIndex<Transform>(parent_->children_, this, index, &Live);
    } else if (Scene* s = owner_->scene_) {
        MoveToLiveIndex<GameObject>(s->roots_, owner_, index, &LiveObject);
    }
}

void Transform::SetAsLastSibling() {
    // Relies on the clamp in MoveToLiveIndex to turn the large value into the last position.
    SetSiblingIndex(1 << 30);
}

}  // namespace km
