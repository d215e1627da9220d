#include "ui/RendererGather.h"

#include <string>

#include "engine/content/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/res/MaterialAsset.h"
#include "frame/res/EquipPath.h"
#include "frame/res/ResLoaderMgr.h"

namespace {

using Qel::Loader::ResCacheMode;
using Qel::Loader::ResLoaderMgr;

void SwitchMobileSpecKeywords(km::Material& m) {
    m.DisableKeyword("GRAY_ON");
    m.DisableKeyword("METALLIC_OFF");
    m.EnableKeyword("GRAY_OFF");
    m.EnableKeyword("METALLIC_ON");
}

// "<EquipType>_<Material_Feature>" split into its parts; false for any other name.
bool ParseMaterialName(const std::string& name, EquipType& kind, Material_Feature& feature) {
    const size_t sep = name.find('_');
    if (sep == std::string::npos) return false;
    return ParseEquipType(std::string_view(name).substr(0, sep), kind) &&
           ParseMaterial_Feature(std::string_view(name).substr(sep + 1), feature);
}

}  // namespace

void RendererGather::ApplyMaterial(Material_Feature material_type) {
    km::Renderer* r = renderer.Get();
    if (!r) return;
    const km::MaterialRef& shared = r->GetSharedMaterial();
    EquipType kind = EquipType::Arm;
    Material_Feature own = Material_Feature::PBR;
    if (!shared || !ParseMaterialName(shared->GetName(), kind, own)) {
        km::Log::Error("The formular of the name of material is not supported.");
        return;
    }
    if (material_type == own) {
        if (material_type == Material_Feature::MOBILESPEC) SwitchMobileSpecKeywords(*shared);
        return;
    }
    const std::string_view featureName = Material_FeatureName(material_type);
    if (featureName.empty()) {
        km::Log::Errorf("RendererGather: unknown material feature {}", static_cast<int32_t>(material_type));
        return;
    }
    const std::string variant = std::string(EquipTypeName(kind)) + "_" + std::string(featureName);
    const std::string path = EquipPathBuilders().at(kind)->assetPath(variant);
    km::Handle<km::Renderer> target = renderer;
    ResLoaderMgr::Instance().LoadAsync(
        path, {}, ResCacheMode::No_Cache | ResCacheMode::Template, nullptr,
        [target, material_type](const ResLoaderMgr::Object& obj, const std::string& p, const std::string&) {
            auto asset = std::dynamic_pointer_cast<const km::MaterialAsset>(obj);
            if (!asset) {
                km::Log::Errorf("RendererGather: {} is not a material", p);
                return;
            }
            km::Renderer* fitted = target.Get();
            if (!fitted) return;
            km::MaterialRef m = km::MaterialOf(asset);
            fitted->SetSharedMaterial(m);
            if (material_type == Material_Feature::MOBILESPEC) SwitchMobileSpecKeywords(*m);
        });
}
