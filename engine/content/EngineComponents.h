#pragma once
// EngineComponents: the engine's own component types in the component registry, so templates
// and scenes can describe UI trees, cameras, colliders and bodies, cloth, navigation agents,
// animation, audio, renderers, lights and projectors.
//
// The engine is a static library: a registration made by a static initialiser in a file nothing
// refers to would be dropped by the linker. The engine's types are therefore registered by one
// explicit call, `RegisterEngineComponents()`, which the component registry makes the first time
// it is used. Calling it again does nothing. Like every
// registration, it survives the ServiceRegistry reset.
//
// Document names are the class names, except ClipPlayer, which documents call "Animation".
// This header also holds the document forms of engine types that are not plain field values:
//   enums of the engine (by name, see KM_ENUM_NAMES below; a number also works)
//   sprites, audio clips, collision meshes: asset references by resource path (documents of
//     type "sprite", "audio", "mesh"); materials (MaterialRef): "material" documents, one
//     shared Material per material asset
//   PersistentBinding (a button's "onClick" list): the binding form of engine/content/Binding.h.
//     Giving one to a component (instantiate or copy) installs the registry as the UI's binding
//     invoker when none is set, so document bindings call operations by name
//     (UseRegistryBindingInvoker); an invoker set by code is left alone.
//   UiPadding: [left, right, top, bottom] or {"left": 4, "top": 2, ...}
//   ParticleMain / ParticleEmission: an object of the members to change, {"duration": 2}
// A file that registers a field of one of these types must include this header.

#include <memory>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Binding.h"
#include "engine/content/FieldTraits.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextMesh.h"
#include "engine/res/AnimAssets.h"
#include "engine/text/TextAnchor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PersistentBinding.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

namespace km {

// Registers every engine component type (once; later calls do nothing).
void RegisterEngineComponents();

// ---- enum names ----

KM_ENUM_NAMES(TextAnchor, {"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
              {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
              {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
              {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
              {"LowerRight", TextAnchor::LowerRight});
KM_ENUM_NAMES(RenderMode, {"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
              {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera}, {"WorldSpace", RenderMode::WorldSpace});
KM_ENUM_NAMES(CanvasScaler::ScaleMode, {"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
              {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize});
KM_ENUM_NAMES(Image::Type, {"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced},
              {"Tiled", Image::Type::Tiled}, {"Filled", Image::Type::Filled});
KM_ENUM_NAMES(Image::FillMethod, {"Horizontal", Image::FillMethod::Horizontal},
              {"Vertical", Image::FillMethod::Vertical}, {"Radial90", Image::FillMethod::Radial90},
              {"Radial180", Image::FillMethod::Radial180}, {"Radial360", Image::FillMethod::Radial360});
KM_ENUM_NAMES(Slider::Direction, {"LeftToRight", Slider::Direction::LeftToRight},
              {"RightToLeft", Slider::Direction::RightToLeft},
              {"BottomToTop", Slider::Direction::BottomToTop},
              {"TopToBottom", Slider::Direction::TopToBottom});
KM_ENUM_NAMES(GridLayoutGroup::Corner, {"UpperLeft", GridLayoutGroup::Corner::UpperLeft},
              {"UpperRight", GridLayoutGroup::Corner::UpperRight},
              {"LowerLeft", GridLayoutGroup::Corner::LowerLeft},
              {"LowerRight", GridLayoutGroup::Corner::LowerRight});
KM_ENUM_NAMES(GridLayoutGroup::Axis, {"Horizontal", GridLayoutGroup::Axis::Horizontal},
              {"Vertical", GridLayoutGroup::Axis::Vertical});
KM_ENUM_NAMES(GridLayoutGroup::Constraint, {"Flexible", GridLayoutGroup::Constraint::Flexible},
              {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
              {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount});
KM_ENUM_NAMES(ScrollRect::MovementType, {"Unrestricted", ScrollRect::MovementType::Unrestricted},
              {"Elastic", ScrollRect::MovementType::Elastic}, {"Clamped", ScrollRect::MovementType::Clamped});
KM_ENUM_NAMES(WrapMode, {"Default", WrapMode::Default}, {"Once", WrapMode::Once}, {"Loop", WrapMode::Loop},
              {"PingPong", WrapMode::PingPong}, {"ClampForever", WrapMode::ClampForever});
KM_ENUM_NAMES(LightType, {"Directional", LightType::Directional}, {"Point", LightType::Point},
              {"Spot", LightType::Spot});
KM_ENUM_NAMES(LightShadows, {"None", LightShadows::None}, {"Hard", LightShadows::Hard},
              {"Soft", LightShadows::Soft});
KM_ENUM_NAMES(FontStyle, {"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold},
              {"Italic", FontStyle::Italic}, {"BoldAndItalic", FontStyle::BoldAndItalic});

// ---- assets that are not Asset subclasses ----

// A "sprite" document as a Sprite (name, texture, size = the rectangle's size, pivot); one
// Sprite per sprite asset.
template <>
struct AssetPayload<Sprite> {
    static constexpr const char* kKind = "sprite";
    static SpriteRef From(const AssetRef& a);
};

// An "audio" document's clip.
template <>
struct AssetPayload<AudioClip> {
    static constexpr const char* kKind = "audio";
    static AudioClipRef From(const AssetRef& a);
};

// A "mesh" document's vertices and triangles; one CollisionMesh per mesh asset.
template <>
struct AssetPayload<CollisionMesh> {
    static constexpr const char* kKind = "mesh";
    static std::shared_ptr<const CollisionMesh> From(const AssetRef& a);
};

// A "clip" / "controller" document's clip or controller (engine/res/AnimAssets.h).
template <>
struct AssetPayload<AnimationClip> {
    static ClipRef From(const AssetRef& a) {
        auto c = std::dynamic_pointer_cast<const ClipAsset>(a);
        return c ? c->Clip() : nullptr;
    }
};

template <>
struct AssetPayload<AnimatorController> {
    static ControllerRef From(const AssetRef& a) {
        auto c = std::dynamic_pointer_cast<const ControllerAsset>(a);
        return c ? c->Controller() : nullptr;
    }
};

// The shared Material made from a "material" document (null for any other asset). Renderers
// copy a material before they change it (Renderer::GetMaterial).
MaterialRef MaterialOf(const AssetRef& a);

template <>
struct FieldTraits<MaterialRef> {
    struct Stored {
        AssetRef asset;
        MaterialRef value;
    };
    static constexpr const char* kKind = "asset";
    static bool Parse(const Json& j, const FieldParse& p, Stored& out) {
        out = {};
        if (j.is_null()) return true;
        AssetRef a = detail::ParseAssetPath(j, p);
        if (!a) return false;
        MaterialRef m = MaterialOf(a);
        if (!m) {
            p.Issue("asset \"" + j.get<std::string>() + "\" is a " + std::string(a->Kind()) +
                    ", not the kind this field takes");
            return false;
        }
        out = Stored{std::move(a), std::move(m)};
        return true;
    }
    static void Apply(MaterialRef& dst, const Stored& v, const FieldApply&) { dst = v.value; }
    static void Copy(const MaterialRef& src, MaterialRef& dst, const FieldCopy&) { dst = src; }
    static bool SetFloat(MaterialRef&, int, float) { return false; }
    static void Visit(const Stored& v, const FieldVisit& visit, std::string_view path) {
        if (visit.asset && v.asset) visit.asset(v.asset, path);
    }
};

// ---- persistent bindings ----

PersistentBinding ToPersistentBinding(const Binding& b);
// False when the argument has no operation-argument form (an object or component argument).
bool ToBinding(const PersistentBinding& p, Binding& out);
// Makes the registry the UI's binding invoker (Binding::Invoke) unless an invoker is set.
void UseRegistryBindingInvoker();

template <>
struct FieldTraits<PersistentBinding> {
    static constexpr const char* kKind = "binding";
    using Stored = BindingValue;
    static bool Parse(const Json& j, const FieldParse& p, BindingValue& out) {
        return detail::ParseBinding(j, p, out);
    }
    static void Apply(PersistentBinding& dst, const BindingValue& v, const FieldApply& a);
    static void Copy(const PersistentBinding& src, PersistentBinding& dst, const FieldCopy& c);
    static bool SetFloat(PersistentBinding&, int, float) { return false; }
    static void Visit(const Stored& v, const FieldVisit& visit, std::string_view path) {
        if (visit.binding) visit.binding(v, path);
    }
};

// ---- small structs ----

template <>
struct FieldTraits<UiPadding> : PlainTraits<UiPadding> {
    static constexpr const char* kKind = "padding";
    static bool Parse(const Json& j, const FieldParse& p, UiPadding& out);
};

template <>
struct FieldTraits<ParticleMain> : PlainTraits<ParticleMain> {
    static constexpr const char* kKind = "particle main";
    static bool Parse(const Json& j, const FieldParse& p, ParticleMain& out);
};

template <>
struct FieldTraits<ParticleEmission> : PlainTraits<ParticleEmission> {
    static constexpr const char* kKind = "particle emission";
    static bool Parse(const Json& j, const FieldParse& p, ParticleEmission& out);
};

}  // namespace km
