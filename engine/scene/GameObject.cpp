/*
 * Implements the public face of game objects and the small state changes of components. Creation,
 * destruction, activation and attachment are checked here and passed to SceneWorld, which does the
 * work. Searches walk the scenes from SceneManager through one shared helper. Component hooks
 * depend on flags: enabledCalled_ gates both IsActiveAndEnabled and the first run of Start.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneWorld.h"

namespace km {

GameObject::GameObject(std::string_view name) : name_(name) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string_view name) {
    return SceneWorld::CreateObject(name, SceneManager::TargetScene());
}

void GameObject::Destroy(GameObject* obj) {
    if (obj) SceneWorld::QueueDestroy(obj);
}

void GameObject::Destroy(Component* component) {
    if (component) SceneWorld::QueueDestroy(component);
}

void GameObject::DestroyImmediate(GameObject* obj) {
    // Tests tornDown_ rather than alive_, so an object already queued by Destroy can still be torn
    // down at once, but not twice.
    if (obj && !obj->tornDown_) SceneWorld::DestroyNow(obj);
}

void GameObject::DestroyImmediate(Component* component) {
    if (component && !component->tornDown_) SceneWorld::DestroyNow(component);
}

namespace {
// Searches the listed scenes in index order, then the keep scene, and stops at the first match.
// The visitor returns true to stop, and that result is passed up through each level.
template <class F>
GameObject* FindFirstActive(F&& match) {
    GameObject* found = nullptr;
    auto visit = [&](Scene* scene) {
        if (!scene) return false;
        for (GameObject* root : scene->GetRootObjects()) {
            if (root->VisitSubtree(false, [&](const GameObject& o) {
                    if (!match(o)) return false;
                    found = const_cast<GameObject*>(&o);
                    return true;
                }))
                return true;
        }
        return false;
    };
    for (int i = 0; i < SceneManager::GetSceneCount(); ++i)
        if (visit(SceneManager::GetSceneAt(i))) return found;
    visit(SceneManager::GetKeepScene());
    return found;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    return FindFirstActive([&](const GameObject& o) { return o.name_ == name; });
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FindFirstActive([&](const GameObject& o) { return o.tag_ == tag; });
}

void GameObject::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    // The predicate collects and always answers false, so the walk never stops early. Matches are
    // appended; out is not cleared first.
    FindFirstActive([&](const GameObject& o) {
        if (o.tag_ == tag) out.push_back(const_cast<GameObject*>(&o));
        return false;
    });
}

bool GameObject::SetTag(std::string_view tag) {
    if (!Layers::IsTag(tag)) {
        Log::Errorf("GameObject '{}': tag '{}' is not defined", name_, tag);
        return false;
    }
    tag_ = tag;
    return true;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= Layers::kCount) {
        Log::Errorf("GameObject '{}': layer {} is out of range 0..31", name_, layer);
        return;
    }
    // Counts real changes only; setting the same layer again leaves the counter alone.
    if (layer_ != layer) ++layerChanges_;
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    // After Destroy the active flag is frozen, so a late call cannot start another activation
    // update.
    if (!alive_ || activeSelf_ == active) return;
    activeSelf_ = active;
    SceneWorld::UpdateActive(this);
}

bool GameObject::CanAddComponent() const {
    if (alive_) return true;
    Log::Errorf("GameObject '{}': cannot add a component to a destroyed object", name_);
    return false;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, uint32_t hooks) {
    SceneWorld::AttachComponent(this, std::move(c), hooks);
}

size_t GameObject::GetComponentCount() const {
    size_t n = 0;
    for (auto& c : components_)
        n += c->alive_ ? 1 : 0;
    return n;
}

// The index counts living components only, in step with GetComponentCount: with [destroyed, A, B],
// index 1 gives B. Past the end the result is null.
Component* GameObject::GetComponentAt(size_t index) const {
    for (auto& c : components_) {
        if (!c->alive_) continue;
        if (index == 0) return c.get();
        --index;
    }
    return nullptr;
}

// ---- Component ----

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    SceneWorld::ComponentEnabledChanged(this);
}

bool Component::IsActiveAndEnabled() const {
    // Reads the state the hooks have reached, not the enabled_ flag, so it is false until OnEnable
    // is recorded as called.
    return alive_ && enabledCalled_;
}

void Component::EnsureStarted() {
    if (started_ || !alive_ || !enabledCalled_) return;
    // Set before the call, so a Start that leads back here does not run a second time.
    started_ = true;
    Start();
}

}  // namespace km
