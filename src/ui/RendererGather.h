#pragma once
// RendererGather: fits an equipment instance's renderer to the device tier's material variant.
//
// Equipment materials are named "<EquipType>_<Material_Feature>" ("Weapon_PBR",
// "Crosshair_MOBILEDIFF"), both parts spelled exactly as the members; the variant of feature F
// lives in the equipment kind's folder (the path builders of frame/res/EquipPath.h:
// "Prefabs/Weapon/Weapon_MOBILESPEC", and "Prefabs/BlankWeapon_PBR" straight under "Prefabs/").
//
// Every ApplyMaterial first parses the name of Fit_Renderer's shared material into
// default_mat_name, default_equip_type, default_mat_type and cur_mat_type (= default_mat_type).
// A name of any other form (three parts, no underscore, another letter case, no material) logs
// "The formular of the name of material is not supported." and the operation stops; the parts
// that were valid are stored all the same.
//
// ApplyMaterial(feature):
//   - no Fit_Renderer, a refused name, or a material already in that feature: nothing more (no
//     load, no keyword);
//   - otherwise cur_mat_type = feature and "<kind>_<feature>" is loaded step by step (mode 5);
//     when it arrives it becomes the shared material, and for MOBILESPEC its keywords "GRAY_ON"
//     and "METALLIC_OFF" go off and "GRAY_OFF" and "METALLIC_ON" on. A variant that does not
//     load leaves the renderer its material (the loader logs the miss).
// ApplyMaterial(field): on the specular tier only (cur_mat_type MOBILESPEC), the shared
// material's "_LightColor" = the field's sun colour and "_LightDir" = (x, -y, z, 0) of its sun
// direction.
//
// Equipment templates carry a MeshRenderer whose "materials" are material documents; renderers
// built from one document share one material (km::MaterialOf).

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Handle.h"
#include "frame/res/DetectHardware.h"
#include "frame/res/EquipPath.h"

class IBaseField;

class RendererGather : public km::Component {
public:
    static constexpr const char* kNameError = "The formular of the name of material is not supported.";

    km::Handle<km::Renderer> Fit_Renderer;
    std::string default_mat_name;
    Material_Feature default_mat_type = Material_Feature::PBR;
    Material_Feature cur_mat_type = Material_Feature::PBR;
    EquipType default_equip_type = EquipType::Arm;

    void ApplyMaterial(Material_Feature material_type);
    void ApplyMaterial(const IBaseField* field);

private:
    // Parses the shared material's name; false when there is no renderer or the name is refused.
    bool init();
};

KM_COMPONENT(RendererGather, "RendererGather", km::Field("Fit_Renderer", &RendererGather::Fit_Renderer));
