/*
 * Swaps a renderer's shared material for another feature's variant and writes a field's sun values
 * into it. Both ApplyMaterial overloads start with init(), which reads the equipment kind and
 * feature from the material's name. The swap finishes in a load callback, so the sun overload
 * works on whichever material is in place when it is called.
 */
#include "ui/RendererGather.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/res/MaterialAsset.h"
#include "frame/res/ResLoaderMgr.h"
#include "targets/fields/IBaseField.h"

namespace {

using Qel::Loader::ResCacheMode;
using Qel::Loader::ResLoaderMgr;

// Both halves of each ON/OFF pair are set, so a pair never ends with both or neither enabled.
void SwitchMobileSpecKeywords(km::Material& m) {
    m.DisableKeyword("GRAY_ON");
    m.EnableKeyword("GRAY_OFF");
    m.DisableKeyword("METALLIC_OFF");
    m.EnableKeyword("METALLIC_ON");
}

// Returns at least one part, so parts[0] exists even for an empty name. The parts are views into
// `name`, which must outlive them.
std::vector<std::string_view> Split(std::string_view name) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t sep; (sep = name.find('_', start)) != std::string_view::npos; start = sep + 1)
        parts.push_back(name.substr(start, sep - start));
    parts.push_back(name.substr(start));
    return parts;
}

}  // namespace

bool RendererGather::init() {
    km::Renderer* r = Fit_Renderer.Get();
    if (!r) return false;
    const km::MaterialRef& shared = r->GetSharedMaterial();
    default_mat_name = shared ? shared->GetName() : std::string();
    const std::vector<std::string_view> parts = Split(default_mat_name);
    const bool kind = ParseEquipType(parts[0], default_equip_type);
    const bool feature = parts.size() > 1 && ParseMaterial_Feature(parts[1], default_mat_type);
    // Resets the feature to what the name says, dropping one requested earlier whose material has
    // not arrived.
    cur_mat_type = default_mat_type;
    if (parts.size() == 2 && kind && feature) return true;
    km::Log::Error(kNameError);
    return false;
}

void RendererGather::ApplyMaterial(Material_Feature material_type) {
    if (!init() || default_mat_type == material_type) return;
    const std::string_view featureName = Material_FeatureName(material_type);
    if (featureName.empty()) {
        km::Log::Errorf("RendererGather: unknown material feature {}", static_cast<int32_t>(material_type));
        return;
    }
    cur_mat_type = material_type;
    const std::string variant =
        std::string(EquipTypeName(default_equip_type)) + "_" + std::string(featureName);
    const std::string path = EquipPathBuilders().at(default_equip_type)->assetPath(variant);
    // The callback captures this handle instead of `this`, so the component may be gone when the
    // load ends.
    const km::Handle<km::Renderer> target = Fit_Renderer;
    ResLoaderMgr::Instance().LoadAsync(
        path, {}, ResCacheMode::No_Cache | ResCacheMode::Template, nullptr,
        [target, material_type](const ResLoaderMgr::Object& obj, const std::string& p, const std::string&) {
            // A load that gives no material keeps the renderer's own.
            auto asset = std::dynamic_pointer_cast<const km::MaterialAsset>(obj);
            if (!asset) {
                km::Log::Errorf("RendererGather: {} is not a material, the renderer keeps its own", p);
                return;
            }
            km::Renderer* fitted = target.Get();
            if (!fitted) return;
            km::MaterialRef m = km::MaterialOf(asset);
            fitted->SetSharedMaterial(m);
            // The keywords belong to the shared material, so other renderers using it change too.
            if (material_type == Material_Feature::MOBILESPEC) SwitchMobileSpecKeywords(*m);
        });
}

void RendererGather::ApplyMaterial(const IBaseField* field) {
    if (!init() || !field || cur_mat_type != Material_Feature::MOBILESPEC) return;
    const km::MaterialRef& m = Fit_Renderer.Get()->GetSharedMaterial();
    m->SetColor("_LightColor", field->sunColor());
    // Only y changes sign: (0.5, -1, 0) is stored as (0.5, 1, 0, 0).
    const glm::vec3 d = field->sunDirection();
    m->SetVector("_LightDir", glm::vec4(d.x, -d.y, d.z, 0.0f));
}
