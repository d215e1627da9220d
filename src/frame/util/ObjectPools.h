#pragma once
// The general object pool: idle instances of object templates kept for reuse, per template id,
// on a component of its own object ("Object Pool") in the scene where it was first needed.
//
// GetObject pops the most recently returned instance of the template that still exists (idle
// instances destroyed meanwhile are skipped), puts it under `parent`, activates it and sets its
// local pose; without an idle one it instantiates the template under `parent`. Destroy hands an
// instance back (deactivated, under the pool's object); an instance the pool did not hand out
// is left alone and logs "Unable to pool <name> (<id>) ...".
//
// The pool dies with its scene: when its object is disabled it waits for the next scene-unloaded
// event and then forgets itself, so the first Instance() after a scene change makes a new pool in
// the new scene. Main thread only.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "frame/res/ObjectTemplate.h"

namespace km {
class GameObject;
class Transform;
}  // namespace km

namespace corvane {

class ObjectPools : public km::Component {
public:
    struct PreloadedTemplate {
        TemplateRef m_Template;
        int32_t m_Count = 0;
        const TemplateRef& Template() const { return m_Template; }
        int32_t Count() const { return m_Count; }
    };

    // Set on the object; nothing fills the pool from it.
    std::vector<PreloadedTemplate> m_PreloadedTemplates;

    // The current pool, created with its object in the active scene when there is none.
    static ObjectPools* Instance();

    static km::GameObject* GetObject(const TemplateRef& prefab);
    static km::GameObject* GetObject(const TemplateRef& prefab, const glm::vec3& position,
                                     const glm::quat& rotation);
    static km::GameObject* GetObject(const TemplateRef& prefab, const glm::vec3& position,
                                     const glm::quat& rotation, km::Transform* parent);
    static void Destroy(km::GameObject* obj);

    // Idle instances waiting for the template (live ones only).
    size_t IdleCount(const TemplateRef& prefab) const;
    // Instances handed out and not yet returned.
    size_t HandedOutCount() const { return m_InstantID2TemplateIDDict.size(); }

    void OnEnable() override;
    void OnDisable() override;

    static void Reset();

private:
    void ForgetOnNextUnload();

    std::unordered_map<int32_t, std::vector<km::Handle<km::GameObject>>> m_InstancePool;
    std::unordered_map<int32_t, int32_t> m_InstantID2TemplateIDDict;
};

}  // namespace corvane
