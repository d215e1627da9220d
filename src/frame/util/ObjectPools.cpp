/*
 * Hands out instances of templates and takes them back for reuse, with one shared pool component
 * found through static state. GetObject records each instance's id with its template's id, and
 * Destroy looks that record up to know which stack the instance belongs to. Disabling the
 * component subscribes to the scene-unloaded event, whose handler clears the static state so that
 * a later Instance call can build a new pool.
 */
#include "frame/util/ObjectPools.h"

#include "engine/content/ComponentRegistry.h"

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace corvane {
namespace {

// Kept outside the component so that it outlasts it: the unload handler still needs it after the
// pool is gone.
struct Statics {
    km::Handle<ObjectPools> s_Instance;
    bool s_Initialized = false;
    km::CallbackToken unloadToken;  // subscription to the next scene-unloaded event
};

Statics& S() {
    static km::Resettable<Statics> s("corvane::ObjectPools", km::ResetLayer::Game);
    return *s;
}

}  // namespace

ObjectPools* ObjectPools::Instance() {
    Statics& s = S();
    // The flag and not the handle decides: once the pool has died but the unload event has not
    // come, this returns null instead of creating a new pool in the middle of the scene change.
    if (s.s_Initialized) return s.s_Instance.Get();
    km::GameObject* obj = km::GameObject::Create("Object Pool");
    ObjectPools* pool = obj->AddComponent<ObjectPools>();
    s.s_Instance = pool->GetHandleAs<ObjectPools>();
    s.s_Initialized = true;
    return pool;
}

km::GameObject* ObjectPools::GetObject(const TemplateRef& prefab) {
    return GetObject(prefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), nullptr);
}

km::GameObject* ObjectPools::GetObject(const TemplateRef& prefab, const glm::vec3& position,
                                       const glm::quat& rotation) {
    return GetObject(prefab, position, rotation, nullptr);
}

km::GameObject* ObjectPools::GetObject(const TemplateRef& prefab, const glm::vec3& position,
                                       const glm::quat& rotation, km::Transform* parent) {
    if (!prefab) return nullptr;
    ObjectPools* pool = Instance();
    if (pool == nullptr) return nullptr;
    const int32_t templateId = prefab->GetInstanceId();

    km::GameObject* obj = nullptr;
    auto stack = pool->m_InstancePool.find(templateId);
    if (stack != pool->m_InstancePool.end()) {
        auto& idle = stack->second;
        while (!idle.empty() && obj == nullptr) {
            obj = idle.back().Get();  // null for an instance destroyed while idle
            idle.pop_back();
        }
    }
    if (obj != nullptr) {
        // The parent is set before activation, so the object becomes active already in its new
        // place in the tree.
        obj->GetTransform().SetParent(parent, false);
        obj->SetActive(true);
    } else {
        obj = prefab->Instantiate(parent);
        if (obj == nullptr) return nullptr;
    }
    obj->GetTransform().SetLocalPosition(position);
    obj->GetTransform().SetLocalRotation(rotation);
    // Without this record Destroy would refuse the instance.
    pool->m_InstantID2TemplateIDDict[obj->GetInstanceId()] = templateId;
    return obj;
}

void ObjectPools::Destroy(km::GameObject* obj) {
    ObjectPools* pool = Instance();
    if (pool == nullptr || obj == nullptr) return;
    const int32_t id = obj->GetInstanceId();
    auto rec = pool->m_InstantID2TemplateIDDict.find(id);
    // A second Destroy of the same idle instance ends here too, because the first one erased its
    // record; this keeps an object from being in the stack twice.
    if (id == 0 || rec == pool->m_InstantID2TemplateIDDict.end()) {
        km::Log::Errorf("Unable to pool {} ({}), it was not created through the object pool. Time: {}",
                        obj->GetName(), id, km::Time::GameTime());
        return;
    }
    // Copied out first, since the erase invalidates rec.
    const int32_t templateId = rec->second;
    pool->m_InstantID2TemplateIDDict.erase(rec);
    obj->SetActive(false);
    obj->GetTransform().SetParent(&pool->GetTransform(), true);
    pool->m_InstancePool[templateId].push_back(obj->GetHandle());
}

size_t ObjectPools::IdleCount(const TemplateRef& prefab) const {
    if (!prefab) return 0;
    auto it = m_InstancePool.find(prefab->GetInstanceId());
    if (it == m_InstancePool.end()) return 0;
    size_t n = 0;
    // Dead handles stay in the stack until GetObject pops them, so its size can be larger than
    // this count.
    for (const auto& h : it->second)
        if (h) ++n;
    return n;
}

void ObjectPools::OnEnable() {
    Statics& s = S();
    // A pool that Instance did not make can take the role here; when another one is already alive,
    // that one keeps it.
    if (!s.s_Instance) {
        s.s_Instance = GetHandleAs<ObjectPools>();
        s.s_Initialized = true;
    }
}

void ObjectPools::OnDisable() {
    ForgetOnNextUnload();
}

void ObjectPools::ForgetOnNextUnload() {
    Statics& s = S();
    if (!s.unloadToken.IsNull()) return;  // already waiting
    // The handler must not touch the component: it is gone by the time the event comes.
    s.unloadToken = km::SceneManager::SceneUnloaded().Add([](const km::Scene*) {
        Statics& st = S();
        st.s_Initialized = false;
        st.s_Instance.Reset();
        // Unsubscribing makes the handler answer a single event, and the cleared token lets the
        // next OnDisable subscribe again.
        km::SceneManager::SceneUnloaded().Remove(st.unloadToken);
        st.unloadToken = {};
    });
}

void ObjectPools::Reset() {
    Statics& s = S();
    s.s_Instance.Reset();
    s.s_Initialized = false;
    s.unloadToken = {};  // the scene manager's own reset drops its subscribers
}

}  // namespace corvane

// The preloaded-template list is left out of documents: nothing fills the pool from it.
KM_COMPONENT(corvane::ObjectPools, "ObjectPools");
