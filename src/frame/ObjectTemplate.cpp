/*
 * Makes named, placed instances from templates and routes template loads through one replaceable
 * function. Instantiate fixes the order of steps, while the subclass supplies the root object and
 * its final active flag. The load function is shared process-wide and is emptied by the service
 * reset.
 */
#include "frame/ObjectTemplate.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneWorld.h"

namespace {

class BuiltTemplate final : public ObjectTemplate {
public:
    BuiltTemplate(std::string name, Builder builder, bool active)
        : ObjectTemplate(std::move(name)), builder_(std::move(builder)), active_(active) {}

protected:
    // An empty builder gives null, which Instantiate reports as a failed build.
    km::GameObject* Build() const override { return builder_ ? builder_() : nullptr; }
    bool RootActive() const override { return active_; }

private:
    Builder builder_;
    bool active_;
};

// A function-local static, so the slot is ready even when another static initializer uses it
// first.
TemplateLoader::LoadFn& Loader() {
    static TemplateLoader::LoadFn load;
    static const bool registered = [] {
        km::ServiceRegistry::RegisterReset("TemplateLoader", [] { TemplateLoader::Reset(); });
        return true;
    }();
    (void)registered;
    return load;
}

// Runs Loader() during static initialization, so the reset is registered even if no template is
// ever loaded.
const bool gRegistered = (Loader(), true);

}  // namespace

ObjectTemplate::ObjectTemplate(std::string name)
    : id_(km::SceneWorld::NextInstanceId()), name_(std::move(name)) {}

km::GameObject* ObjectTemplate::Instantiate(km::Transform* parent, const glm::vec3& localPosition,
                                            const glm::quat& localRotation) const {
    km::GameObject* obj = Build();
    if (obj == nullptr) {
        km::Log::Errorf("ObjectTemplate {} made no object", name_);
        return nullptr;
    }
    obj->SetName(name_ + "(Clone)");
    // Parenting precedes the pose, so the position and rotation below are relative to the parent.
    if (parent != nullptr) obj->GetTransform().SetParent(parent, false);
    obj->GetTransform().SetLocalPosition(localPosition);
    obj->GetTransform().SetLocalRotation(localRotation);
    // Set last, so an inactive root goes active only once named and placed.
    obj->SetActive(RootActive());
    return obj;
}

TemplateRef ObjectTemplate::FromBuilder(std::string name, Builder builder, bool activeRoot) {
    return std::make_shared<BuiltTemplate>(std::move(name), std::move(builder), activeRoot);
}

void TemplateLoader::SetLoader(LoadFn load) {
    Loader() = std::move(load);
}

TemplateRef TemplateLoader::Load(std::string_view path) {
    const LoadFn& load = Loader();
    return load ? load(path) : nullptr;
}

void TemplateLoader::Reset() {
    Loader() = nullptr;
}
