#pragma once
// Transform: an object's place in the hierarchy and its pose. Every GameObject has exactly one
// (it is part of the object, not a component in its component list).
//
// Conventions: left-handed, y up, z forward; forward = rotation * (0,0,1), right = (1,0,0),
// up = (0,1,0). Local pose = translation * rotation * scale relative to the parent; world values
// are computed from the chain of parents on each read.
//
// Children are ordered (sibling index). Children that are destroyed (from `Destroy` on) are
// skipped by GetChildCount/GetChild/Find and by sibling indices.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace km {

class GameObject;

class Transform {
public:
    GameObject* GetGameObject() const { return owner_; }

    // Local pose (relative to the parent).
    const glm::vec3& GetLocalPosition() const { return localPosition_; }
    const glm::quat& GetLocalRotation() const { return localRotation_; }
    const glm::vec3& GetLocalScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        Touch();
    }
    void SetLocalRotation(const glm::quat& r) {
        localRotation_ = glm::normalize(r);
        Touch();
    }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        Touch();
    }

    // World pose.
    glm::vec3 GetPosition() const;
    glm::quat GetRotation() const;
    // World scale as the product of local scales (exact without rotated non-uniform scale).
    glm::vec3 GetLossyScale() const;
    void SetPosition(const glm::vec3& worldPosition);
    void SetRotation(const glm::quat& worldRotation);
    glm::mat4 GetLocalToWorldMatrix() const;
    glm::mat4 GetWorldToLocalMatrix() const;

    glm::vec3 TransformPoint(const glm::vec3& localPoint) const;
    glm::vec3 TransformDirection(const glm::vec3& localDirection) const;  // rotation only
    glm::vec3 InverseTransformPoint(const glm::vec3& worldPoint) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& worldDirection) const;

    glm::vec3 Forward() const { return GetRotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return GetRotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return GetRotation() * glm::vec3(0, 1, 0); }
    void Translate(const glm::vec3& worldDelta) { SetPosition(GetPosition() + worldDelta); }
    // Turns so forward points at the target (world point): the rotation math::LookRotation gives
    // for that direction and the `up` hint, also when they are parallel. At the target: no turn.
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& up = glm::vec3(0, 1, 0));
    void LookAt(const Transform& target, const glm::vec3& up = glm::vec3(0, 1, 0)) {
        LookAt(target.GetPosition(), up);
    }

    // Hierarchy. The parent is null for a root object.
    Transform* GetParent() const { return parent_; }
    Transform* GetRoot();
    // Re-parents (null: becomes a root of its current scene). worldPositionStays true keeps the
    // world pose (the local pose is recomputed), false keeps the local pose. The subtree moves
    // into the new parent's scene. Refused (one log line, false) when the new parent is this
    // transform or one of its descendants, or a destroyed object.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too

    int GetChildCount() const;
    Transform* GetChild(int index) const;  // null (and one log line) out of range
    // Direct child by name, or a path "a/b/c" down the tree; null when not found.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to [0, count-1]
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Change tracking (for caches of world poses, such as physics): every change of the local
    // pose or of the parent takes a fresh stamp from one process-wide counter, so the world pose
    // changed after stamp S exactly when this transform or an ancestor has a stamp above S.
    uint64_t GetChangeStamp() const { return changeStamp_; }
    bool ChangedSince(uint64_t stamp) const {
        for (const Transform* t = this; t; t = t->parent_)
            if (t->changeStamp_ > stamp) return true;
        return false;
    }
    // The latest stamp handed out, and the latest one handed out by a change of parent.
    static uint64_t LastChangeStamp() { return changeCounter_; }
    static uint64_t LastParentChangeStamp() { return parentChangeCounter_; }

private:
    friend class GameObject;
    friend class SceneManager;
    friend class SceneWorld;
    explicit Transform(GameObject* owner) : owner_(owner) {}
    void DetachRaw();  // removes from the parent's list (or scene roots), no pose change
    void AttachRaw(Transform* parent);
    void Touch() { changeStamp_ = ++changeCounter_; }

    static inline uint64_t changeCounter_ = 0;
    static inline uint64_t parentChangeCounter_ = 0;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;  // includes destroyed children until they are freed
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    uint64_t changeStamp_ = 0;
};

}  // namespace km
