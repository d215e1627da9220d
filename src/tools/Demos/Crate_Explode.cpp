/*
 * Adds the wood pieces' texture shift to the per-frame work of the base prop and registers the
 * component's fields by name. One macro list of piece numbers feeds the member declarations, the
 * array that WoodPieces builds and the field table, so the three can't drift apart. Update samples
 * the button, lets BlastProp::Update run and then walks that array.
 */
#include "tools/Demos/Crate_Explode.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

std::array<km::Handle<km::GameObject>, Crate_Explode::kWoodPieces> Crate_Explode::WoodPieces() const {
#define KM_CRATE_WOOD_ITEM(n) WoodPiece_##n,
    // Each entry expands to a member name and a comma; the comma left after WoodPiece_40 is
    // allowed in a braced list.
    return {KM_CRATE_WOOD_PIECES(KM_CRATE_WOOD_ITEM)};
#undef KM_CRATE_WOOD_ITEM
}

void Crate_Explode::Update() {
    const bool fire = km::Input::GetButtonDown("Fire1");
    BlastProp::Update();
    if (!fire) return;
    // A piece whose object is gone, or that has no renderer or material, is passed over and the
    // rest are still shifted.
    for (const km::Handle<km::GameObject>& h : WoodPieces()) {
        km::GameObject* piece = h.Get();
        km::Renderer* r = piece ? piece->GetComponent<km::Renderer>() : nullptr;
        if (km::Material* m = r ? r->GetMaterial() : nullptr) m->SetTextureOffset("_MainTex", {0.5f, 0.0f});
    }
}

// The number is turned into text as written, so 01 gives "WoodPiece_01" with its zero.
#define KM_CRATE_WOOD_FIELD(n) km::Field("WoodPiece_" #n, &Crate_Explode::WoodPiece_##n),
KM_COMPONENT(Crate_Explode, "Crate_Explode", km::Field("Crate", &Crate_Explode::Crate),
             km::Field("CrateExplode", &Crate_Explode::CrateExplode),
             km::Field("CrateExplodeAnim", &Crate_Explode::CrateExplodeAnim),
             km::Field("ExplodeVideoParticles", &Crate_Explode::ExplodeVideoParticles),
             km::Field("ExplodeVideoParticles_Ground", &Crate_Explode::ExplodeVideoParticles_Ground),
             km::Field("SmokeParticles", &Crate_Explode::SmokeParticles),
             km::Field("SparkParticles", &Crate_Explode::SparkParticles),
             km::Field("ExplodeLight", &Crate_Explode::ExplodeLight),
             km::Field("ExplodeAudio", &Crate_Explode::ExplodeAudio),
             km::Field("ScorchMark", &Crate_Explode::ScorchMark),
             KM_CRATE_WOOD_PIECES(KM_CRATE_WOOD_FIELD) km::Field("fadeStart", &Crate_Explode::fadeStart),
             km::Field("fadeEnd", &Crate_Explode::fadeEnd), km::Field("fadeTime", &Crate_Explode::fadeTime),
             km::Field("t", &Crate_Explode::t), km::Field("pauseTime", &Crate_Explode::pauseTime));
#undef KM_CRATE_WOOD_FIELD
