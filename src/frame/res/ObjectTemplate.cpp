/*
 * Makes instances in a fixed sequence whose variable parts come from subclasses: Instantiate calls
 * Build, names and places the result, then calls Finish. One subclass runs a caller's function,
 * the other copies a loaded template asset. TemplateLoader::Load uses the installed load function,
 * or else the built-in resources through FromAsset. The asset views and the load function are
 * shared state, held in resettable statics of the Game layer.
 */
#include "frame/res/ObjectTemplate.h"

#include <utility>

#include <unordered_map>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/InstanceId.h"
#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"

namespace {

class BuiltTemplate final : public ObjectTemplate {
public:
    BuiltTemplate(std::string name, Builder builder, bool active)
        : ObjectTemplate(std::move(name)), builder_(std::move(builder)), active_(active) {}

protected:
    km::GameObject* Build(km::Transform* parent) const override {
        // An unset builder yields null, which Instantiate reports, whereas calling an empty
        // std::function would throw.
        km::GameObject* obj = builder_ ? builder_() : nullptr;
        if (obj != nullptr && parent != nullptr) obj->GetTransform().SetParent(parent, false);
        return obj;
    }
    // A root that the builder left inactive is switched on only here, once its name, parent and
    // pose are final.
    void Finish(km::GameObject* obj) const override { obj->SetActive(active_); }

private:
    Builder builder_;
    bool active_;
};

class AssetTemplate final : public ObjectTemplate {
public:
    // The base is initialised before asset_, so the id and name are read before the pointer is
    // moved from. The asset must not be null; FromAsset filters that out.
    explicit AssetTemplate(std::shared_ptr<const km::Template> asset)
        : ObjectTemplate(asset->GetInstanceId(), asset->GetName()), asset_(std::move(asset)) {}

protected:
    // The copy's hooks run inside km::Instantiate, already under its parent.
    km::GameObject* Build(km::Transform* parent) const override { return km::Instantiate(*asset_, parent); }

private:
    std::shared_ptr<const km::Template> asset_;
};

// One view per template asset, so a path loaded twice gives the same id to the pools.
std::unordered_map<int32_t, TemplateRef>& AssetViews() {
    static km::Resettable<std::unordered_map<int32_t, TemplateRef>> views("ObjectTemplate",
                                                                          km::ResetLayer::Game);
    return *views;
}

TemplateRef LoadBuiltIn(std::string_view path) {
    return ObjectTemplate::FromAsset(km::Resources::Load<km::Template>(path));
}

TemplateLoader::LoadFn& Loader() {
    static km::Resettable<TemplateLoader::LoadFn> load("TemplateLoader", km::ResetLayer::Game);
    return *load;
}

}  // namespace

ObjectTemplate::ObjectTemplate(std::string name) : id_(km::NextInstanceId()), name_(std::move(name)) {}

ObjectTemplate::ObjectTemplate(int32_t id, std::string name) : id_(id), name_(std::move(name)) {}

km::GameObject* ObjectTemplate::Instantiate(km::Transform* parent, const glm::vec3& localPosition,
                                            const glm::quat& localRotation) const {
    km::GameObject* obj = Build(parent);
    if (obj == nullptr) {
        km::Log::Errorf("ObjectTemplate {} made no object", name_);
        return nullptr;
    }
    obj->SetName(name_ + "(Clone)");
    // Build has already set the parent, so these values are relative to it. The scale stays as
    // built.
    obj->GetTransform().SetLocalPosition(localPosition);
    obj->GetTransform().SetLocalRotation(localRotation);
    Finish(obj);
    return obj;
}

TemplateRef ObjectTemplate::FromBuilder(std::string name, Builder builder, bool activeRoot) {
    return std::make_shared<BuiltTemplate>(std::move(name), std::move(builder), activeRoot);
}

TemplateRef ObjectTemplate::FromAsset(std::shared_ptr<const km::Template> asset) {
    if (!asset) return nullptr;
    // The first call for an id inserts an empty entry and fills it through the reference; later
    // calls return that same view. The view shares ownership of the asset, which therefore lives
    // at least as long as its entry.
    TemplateRef& view = AssetViews()[asset->GetInstanceId()];
    if (!view) view = std::make_shared<AssetTemplate>(std::move(asset));
    return view;
}

void TemplateLoader::SetLoader(LoadFn load) {
    Loader() = std::move(load);
}

TemplateRef TemplateLoader::Load(std::string_view path) {
    const LoadFn& load = Loader();
    return load ? load(path) : LoadBuiltIn(path);
}

void TemplateLoader::Reset() {
    // An empty function sends the next Load down the built-in branch.
    Loader() = nullptr;
}
