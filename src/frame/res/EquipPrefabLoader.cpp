/*
 * Resolves an equipment name and kind to a resource path, then requests the template there;
 * LoadAsync also turns the arriving template into a placed instance. init has to come first,
 * because it stores the path and hardware tier that both load methods read. LoadAsync copies what
 * it needs into its callback, so a later init doesn't alter a load already under way.
 */
#include "frame/res/EquipPrefabLoader.h"

#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "ui/RendererGather.h"

const std::map<EquipType, std::unique_ptr<IEquipPath>>& EquipPrefabLoader::pathGenerator() {
    return EquipPathBuilders();
}

void EquipPrefabLoader::init(const std::string& asset_name, const DetectHardware& hardwareConfig,
                             EquipType equip) {
    mPrefabName = asset_name;
    mHardwareConf = hardwareConfig;
    mEquipType = equip;
    const auto& table = pathGenerator();
    auto it = table.find(equip);
    if (it == table.end()) {
        km::Log::Errorf("EquipPrefabLoader.init: no path builder for EquipType {} ({})",
                        static_cast<int32_t>(equip), asset_name);
        // On a reused loader this drops the path of an earlier init, which would otherwise be
        // loaded under the new name.
        mPrefabPath.clear();
        return;
    }
    mPrefabPath = it->second->assetPath(asset_name);
}

bool EquipPrefabLoader::skip(const std::vector<std::string>&) {
    km::Log::Error("Do NOT SUPPORT CHANGE SKIN RIGHT NOW!");
    return false;
}

namespace {

// Puts `child` under `parent` keeping its local pose; it and its descendants take the parent's layer.
void AddChild(km::GameObject& parent, km::GameObject& child) {
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    const int layer = parent.GetLayer();
    // Walks the subtree with an explicit stack, starting at the child itself. The visiting order
    // doesn't matter, as each node gets the same layer.
    std::vector<km::Transform*> open{&child.GetTransform()};
    while (!open.empty()) {
        km::Transform* t = open.back();
        open.pop_back();
        t->GetGameObject()->SetLayer(layer);
        for (int i = 0; i < t->GetChildCount(); ++i)
            open.push_back(t->GetChild(i));
    }
}

}  // namespace

void EquipPrefabLoader::LoadAsync(km::Transform* root, OnLoaded onLoaded) {
    if (mPrefabPath.empty()) return;
    // A handle instead of a pointer, because the root may be destroyed while the load runs; Get()
    // then yields null and parenting is skipped.
    const km::Handle<km::GameObject> parent =
        root ? root->GetGameObject()->GetHandle() : km::Handle<km::GameObject>();
    // init sets the tier whenever it sets a path, so the PBR fallback matters only if a subclass
    // fills mPrefabPath itself.
    const Material_Feature feature = mHardwareConf ? mHardwareConf->m_feature() : Material_Feature::PBR;
    _loader->LoadAsync(
        mPrefabPath, {}, Qel::Loader::ResCacheMode::No_Cache | Qel::Loader::ResCacheMode::Template, nullptr,
        [parent, feature, onLoaded = std::move(onLoaded)](const Qel::Loader::ResLoaderMgr::Object& obj,
                                                          const std::string& path, const std::string&) {
            // An asset of another type at this path also fails the cast; the load then ends with a
            // log line and onLoaded isn't called.
            auto tmpl = std::dynamic_pointer_cast<const km::Template>(obj);
            if (!tmpl) {
                km::Log::Errorf("EquipPrefabLoader: {} is not a template", path);
                return;
            }
            km::GameObject* instance = km::Instantiate(*tmpl);
            if (!instance) return;
            instance->GetTransform().SetLocalPosition(glm::vec3(0.0f));
            if (km::GameObject* p = parent.Get()) AddChild(*p, *instance);
            if (auto* gather = instance->GetComponentInChildren<RendererGather>())
                gather->ApplyMaterial(feature);
            if (onLoaded) onLoaded(instance);
        });
}

// Hands over whatever object sits at the path, without LoadAsync's cast to km::Template.
void EquipPrefabLoader::LoadPrefab(km::Transform*, Qel::Loader::ResLoaderMgr::JobDone onLoaded) {
    if (mPrefabPath.empty()) return;
    _loader->LoadAsync(mPrefabPath, {},
                       Qel::Loader::ResCacheMode::No_Cache | Qel::Loader::ResCacheMode::Template, nullptr,
                       std::move(onLoaded));
}
