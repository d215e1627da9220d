/*
 * Grows boxes and manages material slots, where own_[i] tells whether slot i already holds this
 * renderer's private material. MakeOwn indexes both vectors unchecked, so any change to the list
 * must keep them equally long.
 */
#include "engine/render/Renderer.h"

namespace km {

// With center 0 and size 2 on an axis, adding point 3 gives lo -1 and hi 3, so center 1 and size
// 4.
void Bounds::Encapsulate(const glm::vec3& p) {
    const glm::vec3 lo = glm::min(Min(), p);
    const glm::vec3 hi = glm::max(Max(), p);
    center = (lo + hi) * 0.5f;
    size = hi - lo;
}

void Bounds::Encapsulate(const Bounds& b) {
    Encapsulate(b.Min());
    Encapsulate(b.Max());
}

const MaterialRef& Renderer::GetSharedMaterial() const {
    static const MaterialRef kNone;
    return materials_.empty() ? kNone : materials_.front();
}

void Renderer::SetSharedMaterial(MaterialRef m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        own_.push_back(false);
    } else {
        materials_[0] = std::move(m);
        own_[0] = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<MaterialRef> list) {
    materials_ = std::move(list);
    own_.assign(materials_.size(), false);
}

void Renderer::MakeOwn(size_t i) {
    // An owned slot is skipped, so repeated calls return the same copy and the suffix is added
    // once. A null slot stays null.
    if (own_[i] || !materials_[i]) return;
    auto copy = std::make_shared<Material>(*materials_[i]);
    copy->SetName(materials_[i]->GetName() + " (Instance)");
    materials_[i] = std::move(copy);
    own_[i] = true;
}

Material* Renderer::GetMaterial() {
    if (materials_.empty()) return nullptr;
    MakeOwn(0);
    return materials_[0].get();
}

const std::vector<MaterialRef>& Renderer::GetMaterials() {
    for (size_t i = 0; i < materials_.size(); ++i)
        MakeOwn(i);
    return materials_;
}

void Renderer::SetMaterial(MaterialRef m) {
    SetSharedMaterial(std::move(m));
    // Must follow SetSharedMaterial, which creates slot 0 if needed and marks it as shared.
    own_[0] = true;
}

}  // namespace km
