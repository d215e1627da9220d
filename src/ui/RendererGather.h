#pragma once
// RendererGather: fits an equipment instance's renderer to the device tier's material variant.
//
// Equipment materials are named "<EquipType>_<Material_Feature>" ("Weapon_PBR",
// "Crosshair_MOBILEDIFF") and live in the equipment kind's folder (the path builders of
// frame/res/EquipPath.h: "Prefabs/Weapon/Weapon_MOBILESPEC", "Prefabs/BlankWeapon_PBR", ...).
//
// ApplyMaterial(feature) on the fitted renderer (the `renderer` field):
//   - no fitted renderer: nothing;
//   - a shared material whose name is not of that form: the error
//     "The formular of the name of material is not supported." and nothing else;
//   - a different feature: the material "<kind>_<feature>" is loaded asynchronously (mode 5) and
//     becomes the renderer's shared material when it arrives (a missing one is reported by the
//     loader and the renderer keeps its material);
//   - the renderer's material of the MOBILESPEC feature gets "GRAY_ON" and "METALLIC_OFF" off
//     and "GRAY_OFF" and "METALLIC_ON" on (the shared material, so every user sees it).
//
// Equipment templates carry a MeshRenderer whose "materials" are material documents; renderers
// built from one document share one material (km::MaterialOf).

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Handle.h"
#include "frame/res/DetectHardware.h"

class RendererGather : public km::Component {
public:
    km::Handle<km::Renderer> renderer;

    void ApplyMaterial(Material_Feature material_type);
};

KM_COMPONENT(RendererGather, "RendererGather", km::Field("renderer", &RendererGather::renderer));
