/*
 * Makes the engine's own components usable from documents by filling ComponentRegistry with their
 * field and operation tables and supplying conversions for the values involved. Asset references
 * become runtime objects, and converted sprites, collision meshes and materials are shared per
 * asset for as long as something holds them. Bindings are translated between Binding, which can be
 * invoked by name, and the stored PersistentBinding, and they fire through an invoker installed
 * when one is applied or copied. Small structs are read member by member from JSON.
 * RegisterEngineComponents runs the registration groups once.
 */
#include "engine/content/EngineComponents.h"

#include <fmt/format.h>

#include <unordered_map>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ListComponent.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/RagdollBodyPart.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BlurHole.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Projector.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/ShadowDrawTarget.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/res/AnimAssets.h"
#include "engine/res/AudioClipAsset.h"
#include "engine/res/MaterialAsset.h"
#include "engine/res/MeshAsset.h"
#include "engine/res/SpriteAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace km {
namespace {

// One converted object per asset, for as long as something holds it. Asset instance ids are
// never reused, so an entry can never stand for another asset.
template <class T>
class PerAsset {
public:
    // Returns the object already made for this asset while it is still alive, and otherwise calls
    // make and remembers the result weakly. The caller gets the only strong reference to a new
    // object, so dropping it lets the next request build a fresh one.
    template <class Make>
    std::shared_ptr<T> Get(const Asset& a, Make&& make) {
        auto it = map_.find(a.GetInstanceId());
        if (it != map_.end())
            if (auto live = it->second.lock()) return live;
        // Expired entries are swept only when the map has passed 64 entries and also doubled since
        // the last sweep, which keeps the cost of sweeping low per insertion. If a sweep leaves 50
        // live entries, the next one waits until the map holds 101; if it leaves 20, until it
        // holds 65.
        if (map_.size() > 64 && map_.size() > 2 * lastLive_) Prune();
        std::shared_ptr<T> made = make();
        // The id is looked up again because Prune may have erased the entry the iterator pointed
        // to. An expired entry that is still there is overwritten in place.
        map_[a.GetInstanceId()] = made;
        return made;
    }

private:
    void Prune() {
        std::erase_if(map_, [](const auto& e) { return e.second.expired(); });
        lastLive_ = map_.size();
    }
    // Weak pointers, so the cache never keeps a converted object alive by itself.
    std::unordered_map<int32_t, std::weak_ptr<T>> map_;
    // Entries left after the last sweep; 0 before the first one, when the limit of 64 alone
    // decides.
    size_t lastLive_ = 0;
};

// Reads the members of a small struct from a JSON object; unknown keys are reported.
template <class S>
class StructReader {
public:
    // Keeps references to all three arguments, so a reader must not outlive them. The parsers
    // below build it, chain the Member calls and finish with Done in a single expression.
    StructReader(const Json& j, const FieldParse& p, S& out) : j_(j), p_(p), out_(out) {}
    template <class M>
    StructReader& Member(const char* key, M S::*member) {
        // Recorded even when the document leaves the key out, because Done compares the document's
        // keys against this list. A member missing from the chain would be reported as unknown.
        known_.push_back(key);
        auto it = j_.find(key);
        if (it == j_.end()) return *this;
        FieldParse sub = p_;
        // Extends the path for the nested parse, so a problem inside the member is reported at its
        // own place: "/padding" becomes "/padding/left".
        sub.jsonPath += std::string("/") + key;
        M v{};
        // Parsed into a temporary first, so a value that is refused leaves the member at its
        // default and the other members are still read.
        if (FieldTraits<M>::Parse(*it, sub, v)) out_.*member = v;
        return *this;
    }
    // Call this last, after the Member calls, or valid keys count as unknown. An unknown key is
    // reported but does not refuse the struct: {"left": 4, "lft": 2} gives left 4, one issue at
    // "/lft" and a result of true.
    bool Done(const char* what) {
        for (auto it = j_.begin(); it != j_.end(); ++it) {
            bool found = false;
            // A linear search is enough here, as the lists hold just a handful of names.
            for (const char* k : known_)
                found = found || it.key() == k;
            if (!found) p_.IssueAt("/" + it.key(), fmt::format("unknown {} key \"{}\"", what, it.key()));
        }
        return true;
    }

private:
    const Json& j_;
    const FieldParse& p_;
    S& out_;
    std::vector<const char*> known_;
};

// Turns a by-name argument into the variant a PersistentBinding stores; ToBinding does the
// reverse. Only the value that matches the kind is carried over, so the other members of the OpArg
// are dropped.
BindingArgument ArgumentOf(const OpArg& a) {
    switch (a.kind) {
        case OpArg::Kind::Bool:
            return a.boolValue;
        case OpArg::Kind::Int:
            return a.intValue;
        case OpArg::Kind::Float:
            return a.floatValue;
        case OpArg::Kind::String:
            return a.stringValue;
        case OpArg::Kind::None:
            break;
    }
    // Reached for None, and stands for "no argument" in the stored form.
    return std::monostate{};
}

}  // namespace

// ---- asset conversions ----

SpriteRef AssetPayload<Sprite>::From(const AssetRef& a) {
    // The cast gives null both for an empty reference and for an asset of another type, so either
    // one yields no sprite.
    auto s = std::dynamic_pointer_cast<const SpriteAsset>(a);
    if (!s) return nullptr;
    // One cache for the whole program, since it is a static local. Two fields that name the same
    // asset get the same Sprite object, as long as the first is still held when the second is
    // converted.
    static PerAsset<const Sprite> cache;
    return cache.Get(*s, [&] {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = s->GetName();
        sprite->texture = s->Texture();
        // The last two components of the rect serve as the size. The first two are not carried
        // over, so the sprite does not know its position within the texture.
        sprite->size = glm::vec2(s->Rect().z, s->Rect().w);
        sprite->pivot = s->Pivot();
        return std::shared_ptr<const Sprite>(std::move(sprite));
    });
}

// Passes on what the asset itself returns instead of building an object, so there is no PerAsset
// cache here as there is for sprites and meshes.
AudioClipRef AssetPayload<AudioClip>::From(const AssetRef& a) {
    auto c = std::dynamic_pointer_cast<const AudioClipAsset>(a);
    return c ? c->Clip() : nullptr;
}

std::shared_ptr<const CollisionMesh> AssetPayload<CollisionMesh>::From(const AssetRef& a) {
    auto m = std::dynamic_pointer_cast<const MeshAsset>(a);
    if (!m) return nullptr;
    // Conversion takes the vertices and triangles across once, and users of the same mesh asset
    // then share the result. While anyone holds it, later requests return that object without
    // looking at the asset's geometry again.
    static PerAsset<const CollisionMesh> cache;
    return cache.Get(*m, [&] {
        auto mesh = std::make_shared<CollisionMesh>();
        mesh->vertices = m->vertices;
        mesh->indices = m->triangles;
        return std::shared_ptr<const CollisionMesh>(std::move(mesh));
    });
}

// The shared Material is not const, unlike the cached Sprite and CollisionMesh. A change made
// through one holder is therefore seen by the others using the same asset, and it is lost once the
// last holder lets go, because the next request rebuilds the material from the asset.
MaterialRef MaterialOf(const AssetRef& a) {
    auto m = std::dynamic_pointer_cast<const MaterialAsset>(a);
    if (!m) return nullptr;
    static PerAsset<Material> cache;
    return cache.Get(*m, [&] {
        // An empty shader name skips the lookup and creates the material with a null shader.
        auto mat =
            std::make_shared<Material>(m->shader.empty() ? nullptr : Shader::Find(m->shader), m->GetName());
        for (const auto& [name, v] : m->floats)
            mat->SetFloat(name, v);
        for (const auto& [name, v] : m->colors)
            mat->SetColor(name, v);
        for (const auto& [name, v] : m->vectors)
            mat->SetVector(name, v);
        for (const auto& [name, v] : m->textures)
            mat->SetTexture(name, v);
        return mat;
    });
}

// ---- persistent bindings ----

PersistentBinding ToPersistentBinding(const Binding& b) {
    // The handles and the operation name are taken over as they are. No check is made here that
    // the target is alive or has the operation.
    PersistentBinding p;
    p.targetObject = b.target;
    p.targetComponent = b.component;
    p.operation = b.op;
    p.argument = ArgumentOf(b.arg);
    return p;
}

bool ToBinding(const PersistentBinding& p, Binding& out) {
    // Clears whatever the caller's binding held, so an argument from an earlier use cannot survive
    // into a binding that has none. When the result is false, out still holds the target,
    // component and operation, but its argument is only the default and must not be used.
    out = Binding{};
    out.target = p.targetObject;
    out.component = p.targetComponent;
    out.op = p.operation;
    return std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // No argument: out.arg keeps the default it got from the reset above.
            if constexpr (std::is_same_v<V, std::monostate>) {
                return true;
            } else if constexpr (std::is_same_v<V, bool>) {
                out.arg = OpArg::Bool(v);
                return true;
            } else if constexpr (std::is_same_v<V, int>) {
                out.arg = OpArg::Int(v);
                return true;
            } else if constexpr (std::is_same_v<V, float>) {
                out.arg = OpArg::Float(v);
                return true;
            } else if constexpr (std::is_same_v<V, std::string>) {
                out.arg = OpArg::String(v);
                return true;
            } else {
                return false;  // object and component arguments have no by-name form
            }
        },
        p.argument);
}

void UseRegistryBindingInvoker() {
    // The first invoker stays, so one installed elsewhere beforehand is not replaced. This also
    // makes it cheap to call on each Apply and Copy.
    if (PersistentBindings::HasInvoker()) return;
    // The stored form is converted anew for each firing, so a later change to the binding takes
    // effect without installing anything again. The result is false when the argument has no
    // by-name form, and otherwise whatever Binding::Invoke returns.
    PersistentBindings::SetInvoker([](const PersistentBinding& p) {
        Binding b;
        if (!ToBinding(p, b)) {
            Log::Errorf("binding '{}': an object or component argument cannot be passed by name",
                        p.operation);
            return false;
        }
        return b.Invoke();
    });
}

void FieldTraits<PersistentBinding>::Apply(PersistentBinding& dst, const BindingValue& v,
                                           const FieldApply& a) {
    // Starts from an empty binding, so the document's value replaces dst completely and nothing of
    // the old target or argument remains.
    Binding b;
    detail::ApplyBinding(b, v, a);
    dst = ToPersistentBinding(b);
    // Installed here so that a binding that came from a document has something to run it by the
    // time it fires.
    UseRegistryBindingInvoker();
}

void FieldTraits<PersistentBinding>::Copy(const PersistentBinding& src, PersistentBinding& dst,
                                          const FieldCopy& c) {
    // Copies everything first, then redirects the handles that still resolve. A handle whose
    // object is gone fails the Get tests below and stays as it was in src.
    dst = src;
    // Map gives the counterpart in the copy for an object that was copied along. Its result is
    // dereferenced at once, so it must not return null for a live object.
    if (GameObject* o = src.targetObject.Get()) dst.targetObject = c.Map(o)->GetHandle();
    if (Component* k = src.targetComponent.Get()) dst.targetComponent = c.Map(k)->GetHandle();
    // Handle arguments are redirected as well, although ToBinding refuses them, since another
    // invoker may accept them. The pointer h refers to src's variant, so assigning to dst's
    // variant does not disturb it.
    if (auto* h = std::get_if<Handle<GameObject>>(&src.argument))
        if (GameObject* o = h->Get()) dst.argument = c.Map(o)->GetHandle();
    if (auto* h = std::get_if<Handle<Component>>(&src.argument))
        if (Component* k = h->Get()) dst.argument = c.Map(k)->GetHandle();
    UseRegistryBindingInvoker();
}

// ---- small structs ----

bool FieldTraits<UiPadding>::Parse(const Json& j, const FieldParse& p, UiPadding& out) {
    // Two forms are accepted: [4, 6, 8, 2] means left 4, right 6, top 8 and bottom 2, while an
    // object may name just some sides and the others keep their defaults.
    out = {};
    if (j.is_array()) {
        if (j.size() != 4) return p.Issue("expected [left, right, top, bottom]"), false;
        // Gathered in a local array first, so one bad element refuses the whole value and leaves
        // out at its defaults. The object form is more lenient and skips only the bad member.
        float v[4];
        for (size_t i = 0; i < 4; ++i) {
            if (!j[i].is_number()) return p.Issue("expected [left, right, top, bottom]"), false;
            v[i] = j[i].get<float>();
        }
        out = UiPadding{v[0], v[1], v[2], v[3]};
        return true;
    }
    // The comma expression reports the issue and then yields false. A false result refuses the
    // value as a whole.
    if (!j.is_object()) return p.Issue("expected a padding, found " + detail::JsonTypeName(j)), false;
    return StructReader<UiPadding>(j, p, out)
        .Member("left", &UiPadding::left)
        .Member("right", &UiPadding::right)
        .Member("top", &UiPadding::top)
        .Member("bottom", &UiPadding::bottom)
        .Done("padding");
}

bool FieldTraits<ParticleMain>::Parse(const Json& j, const FieldParse& p, ParticleMain& out) {
    // Members the document leaves out end up with the struct's own defaults, not with values that
    // some component holds at the time, because a parser never sees the component.
    out = {};
    // StructReader looks members up by key, so anything but an object is turned away before it is
    // built.
    if (!j.is_object()) return p.Issue("expected an object, found " + detail::JsonTypeName(j)), false;
    return StructReader<ParticleMain>(j, p, out)
        .Member("duration", &ParticleMain::duration)
        .Member("loop", &ParticleMain::loop)
        .Member("playOnAwake", &ParticleMain::playOnAwake)
        .Member("startDelay", &ParticleMain::startDelay)
        .Member("startLifetime", &ParticleMain::startLifetime)
        .Member("simulationSpeed", &ParticleMain::simulationSpeed)
        .Member("useUnscaledTime", &ParticleMain::useUnscaledTime)
        .Done("particle main");
}

bool FieldTraits<ParticleEmission>::Parse(const Json& j, const FieldParse& p, ParticleEmission& out) {
    // Follows the same rules as the particle main above: defaults first, bad members skipped,
    // unknown keys reported.
    out = {};
    if (!j.is_object()) return p.Issue("expected an object, found " + detail::JsonTypeName(j)), false;
    return StructReader<ParticleEmission>(j, p, out)
        .Member("enabled", &ParticleEmission::enabled)
        .Member("rateOverTime", &ParticleEmission::rateOverTime)
        .Done("particle emission");
}

// ---- the registrations ----

namespace {

// Field binds a data member and writes it directly, while Property goes through the setter, so
// whatever the setter does also happens on load, copy and curve updates. Binders are stored in the
// order they are listed, which matters wherever one setter relies on another value.
void RegisterUi() {
    using R = ComponentRegistry;
    R::Register<RectTransform>(
        "RectTransform", Property("anchorMin", &RectTransform::GetAnchorMin, &RectTransform::SetAnchorMin),
        Property("anchorMax", &RectTransform::GetAnchorMax, &RectTransform::SetAnchorMax),
        Property("pivot", &RectTransform::GetPivot, &RectTransform::SetPivot),
        Property("sizeDelta", &RectTransform::GetSizeDelta, &RectTransform::SetSizeDelta),
        // Last, so a copy places it against the copied anchors and size.
        Property("anchoredPosition", &RectTransform::GetAnchoredPosition,
                 &RectTransform::SetAnchoredPosition));
    R::Register<Canvas>(
        "Canvas", Field("renderMode", &Canvas::renderMode), Field("worldCamera", &Canvas::worldCamera),
        Field("planeDistance", &Canvas::planeDistance), Field("sortOrder", &Canvas::sortOrder),
        Field("overrideSorting", &Canvas::overrideSorting), Field("scaleFactor", &Canvas::scaleFactor));
    R::Register<CanvasScaler>("CanvasScaler", Field("uiScaleMode", &CanvasScaler::uiScaleMode),
                              Field("scaleFactor", &CanvasScaler::scaleFactor),
                              Field("referenceResolution", &CanvasScaler::referenceResolution),
                              Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight));
    R::Register<CanvasGroup>("CanvasGroup", Field("alpha", &CanvasGroup::alpha),
                             Field("interactable", &CanvasGroup::interactable),
                             Field("blocksRaycasts", &CanvasGroup::blocksRaycasts),
                             Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups));
    // Registration inherits nothing from a base class, so the Graphic members are listed again for
    // each type that offers them. The member pointers may name the base class, because the binder
    // casts the component to the registered type before using them.
    R::Register<Image>("Image", Field("color", &Graphic::color),
                       Field("raycastTarget", &Graphic::raycastTarget),
                       Property("sprite", &Image::GetSprite, &Image::SetSprite), Field("type", &Image::type),
                       Field("fillMethod", &Image::fillMethod),
                       Property("fillAmount", &Image::GetFillAmount, &Image::SetFillAmount),
                       Field("fillOrigin", &Image::fillOrigin), Field("fillClockwise", &Image::fillClockwise),
                       Field("preserveAspect", &Image::preserveAspect),
                       Field("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold));
    R::Register<RawImage>("RawImage", Field("color", &Graphic::color),
                          Field("raycastTarget", &Graphic::raycastTarget),
                          Field("texture", &RawImage::texture), Field("uvRect", &RawImage::uvRect));
    R::Register<Text>("Text", Field("color", &Graphic::color),
                      Field("raycastTarget", &Graphic::raycastTarget),
                      Property("text", &Text::GetText, &Text::SetText), Field("fontSize", &Text::fontSize),
                      Field("alignment", &Text::alignment), Field("wrap", &Text::wrap),
                      Field("lineSpacing", &Text::lineSpacing));
    // The document name "onClick" maps to the member called bindings. Renaming the member is
    // harmless, but changing the string breaks existing documents.
    R::Register<Button>("Button", Field("interactable", &Selectable::interactable),
                        Field("onClick", &Button::bindings));
    // The field and the operation use different setters on purpose: loading, copying and curves go
    // through SetIsOnWithoutNotify, a call by name goes through SetIsOn. Scrollbar and Slider
    // split their value in the same way.
    R::Register<Toggle>(
        "Toggle", Field("interactable", &Selectable::interactable), Field("graphic", &Toggle::graphic),
        Property("isOn", &Toggle::IsOn, &Toggle::SetIsOnWithoutNotify), Op("SetIsOn", &Toggle::SetIsOn));
    R::Register<Scrollbar>("Scrollbar", Field("interactable", &Selectable::interactable),
                           Property("value", &Scrollbar::GetValue, &Scrollbar::SetValueWithoutNotify),
                           Property("size", &Scrollbar::GetSize, &Scrollbar::SetSize),
                           Op("SetValue", &Scrollbar::SetValue));
    // The value comes after the direction, range and wholeNumbers, so a copy sets it when those
    // are in place. For a slider from 0 to 100 at 40, both ends are set before the 40.
    R::Register<Slider>("Slider", Field("interactable", &Selectable::interactable),
                        Field("fillRect", &Slider::fillRect), Field("handleRect", &Slider::handleRect),
                        Property("direction", &Slider::GetDirection, &Slider::SetDirection),
                        Property("minValue", &Slider::GetMinValue, &Slider::SetMinValue),
                        Property("maxValue", &Slider::GetMaxValue, &Slider::SetMaxValue),
                        Property("wholeNumbers", &Slider::GetWholeNumbers, &Slider::SetWholeNumbers),
                        Property("value", &Slider::GetValue, &Slider::SetValueWithoutNotify),
                        Op("SetValue", &Slider::SetValue));
    // A getter and setter given to Property must be members of the same class, because one
    // template parameter stands for both. That is why padding is taken from LayoutGroup and
    // spacing from HorizontalOrVerticalLayoutGroup.
    R::Register<HorizontalLayoutGroup>(
        "HorizontalLayoutGroup", Property("padding", &LayoutGroup::GetPadding, &LayoutGroup::SetPadding),
        Property("childAlignment", &LayoutGroup::GetChildAlignment, &LayoutGroup::SetChildAlignment),
        Property("spacing", &HorizontalOrVerticalLayoutGroup::GetSpacing,
                 &HorizontalOrVerticalLayoutGroup::SetSpacing));
    // The table matches the horizontal group's, but a component's type is found by its exact C++
    // type, so each class needs its own registration.
    R::Register<VerticalLayoutGroup>(
        "VerticalLayoutGroup", Property("padding", &LayoutGroup::GetPadding, &LayoutGroup::SetPadding),
        Property("childAlignment", &LayoutGroup::GetChildAlignment, &LayoutGroup::SetChildAlignment),
        Property("spacing", &HorizontalOrVerticalLayoutGroup::GetSpacing,
                 &HorizontalOrVerticalLayoutGroup::SetSpacing));
    // Takes spacing from GridLayoutGroup itself, not from the class the two groups above share.
    // Note that the constraint setter is named SetConstraintType.
    R::Register<GridLayoutGroup>(
        "GridLayoutGroup", Property("padding", &LayoutGroup::GetPadding, &LayoutGroup::SetPadding),
        Property("childAlignment", &LayoutGroup::GetChildAlignment, &LayoutGroup::SetChildAlignment),
        Property("cellSize", &GridLayoutGroup::GetCellSize, &GridLayoutGroup::SetCellSize),
        Property("spacing", &GridLayoutGroup::GetSpacing, &GridLayoutGroup::SetSpacing),
        Property("startCorner", &GridLayoutGroup::GetStartCorner, &GridLayoutGroup::SetStartCorner),
        Property("startAxis", &GridLayoutGroup::GetStartAxis, &GridLayoutGroup::SetStartAxis),
        Property("constraint", &GridLayoutGroup::GetConstraint, &GridLayoutGroup::SetConstraintType),
        Property("constraintCount", &GridLayoutGroup::GetConstraintCount,
                 &GridLayoutGroup::SetConstraintCount));
    // StopMovement takes no argument, so a call by name ignores one if it is given.
    R::Register<ScrollRect>(
        "ScrollRect", Field("content", &ScrollRect::content), Field("viewport", &ScrollRect::viewport),
        Field("horizontal", &ScrollRect::horizontal), Field("vertical", &ScrollRect::vertical),
        Field("movementType", &ScrollRect::movementType), Field("elasticity", &ScrollRect::elasticity),
        Field("inertia", &ScrollRect::inertia), Field("decelerationRate", &ScrollRect::decelerationRate),
        Op("StopMovement", &ScrollRect::StopMovement));
    R::Register<RecyclingList>(
        "RecyclingList", Field("scrollRect", &RecyclingList::scrollRect),
        Field("horizontal", &RecyclingList::horizontal), Field("itemSize", &RecyclingList::itemSize),
        Field("spacing", &RecyclingList::spacing), Field("paddingStart", &RecyclingList::paddingStart),
        Field("paddingEnd", &RecyclingList::paddingEnd), Field("moveStep", &RecyclingList::moveStep),
        Field("gapEvery", &RecyclingList::gapEvery), Field("gapSize", &RecyclingList::gapSize));
    R::Register<ListComponent>("ListComponent", Field("makerClass", &ListComponent::makerClass),
                               Field("frameUpdates", &ListComponent::frameUpdates),
                               Field("itemTemplate", &ListComponent::itemTemplate));
}

void RegisterCameraAndPhysics() {
    using R = ComponentRegistry;
    // Plain data members throughout, so loading a camera or driving it from a curve runs no code
    // of the Camera class.
    R::Register<Camera>(
        "Camera", Field("fieldOfView", &Camera::fieldOfView), Field("nearClipPlane", &Camera::nearClipPlane),
        Field("farClipPlane", &Camera::farClipPlane), Field("orthographic", &Camera::orthographic),
        Field("orthographicSize", &Camera::orthographicSize), Field("depth", &Camera::depth),
        Field("cullingMask", &Camera::cullingMask), Field("backgroundColor", &Camera::backgroundColor),
        Field("depthTexture", &Camera::depthTexture));
    // Collider shapes change through setters only, and isTrigger comes from the common Collider
    // base. A new collider type has to list isTrigger itself to offer it to documents.
    R::Register<BoxCollider>("BoxCollider",
                             Property("isTrigger", &Collider::IsTrigger, &Collider::SetTrigger),
                             Property("center", &BoxCollider::GetCenter, &BoxCollider::SetCenter),
                             Property("size", &BoxCollider::GetSize, &BoxCollider::SetSize));
    R::Register<SphereCollider>("SphereCollider",
                                Property("isTrigger", &Collider::IsTrigger, &Collider::SetTrigger),
                                Property("center", &SphereCollider::GetCenter, &SphereCollider::SetCenter),
                                Property("radius", &SphereCollider::GetRadius, &SphereCollider::SetRadius));
    R::Register<CapsuleCollider>(
        "CapsuleCollider", Property("isTrigger", &Collider::IsTrigger, &Collider::SetTrigger),
        Property("center", &CapsuleCollider::GetCenter, &CapsuleCollider::SetCenter),
        Property("radius", &CapsuleCollider::GetRadius, &CapsuleCollider::SetRadius),
        Property("height", &CapsuleCollider::GetHeight, &CapsuleCollider::SetHeight),
        Property("direction", &CapsuleCollider::GetDirection, &CapsuleCollider::SetDirection));
    // In a copy, convex is set before mesh, following the order listed here. Keep that order when
    // adding fields.
    R::Register<MeshCollider>("MeshCollider",
                              Property("isTrigger", &Collider::IsTrigger, &Collider::SetTrigger),
                              Property("convex", &MeshCollider::IsConvex, &MeshCollider::SetConvex),
                              Property("mesh", &MeshCollider::GetMesh, &MeshCollider::SetMesh));
    R::Register<Rigidbody>(
        "Rigidbody", Property("mass", &Rigidbody::GetMass, &Rigidbody::SetMass),
        Property("useGravity", &Rigidbody::GetUseGravity, &Rigidbody::SetUseGravity),
        Property("isKinematic", &Rigidbody::IsKinematic, &Rigidbody::SetKinematic),
        Property("maxAngularVelocity", &Rigidbody::GetMaxAngularVelocity, &Rigidbody::SetMaxAngularVelocity),
        Property("constraints", &Rigidbody::GetConstraints, &Rigidbody::SetConstraints));
    R::Register<HingeJoint>(
        "HingeJoint", Field("anchor", &HingeJoint::anchor), Field("axis", &HingeJoint::axis),
        Field("connectedBody", &HingeJoint::connectedBody), Field("useLimits", &HingeJoint::useLimits),
        Field("minAngle", &HingeJoint::minAngle), Field("maxAngle", &HingeJoint::maxAngle));
    R::Register<NavMeshAgent>("NavMeshAgent", Field("destination", &NavMeshAgent::destination),
                              Field("speed", &NavMeshAgent::speed),
                              Field("isStopped", &NavMeshAgent::isStopped),
                              Field("updateRotation", &NavMeshAgent::updateRotation));
    R::Register<Cloth>("Cloth", Field("externalAcceleration", &Cloth::externalAcceleration));
    // The bones and the settings for getting up are plain fields. RagdollBodyPart is a type of its
    // own with its own entry below, so an object carrying one names it separately.
    R::Register<Ragdoll>("Ragdoll", Field("bones", &Ragdoll::bones),
                         Field("getUpEnabled", &Ragdoll::getUpEnabled),
                         Field("restSpeed", &Ragdoll::restSpeed), Field("restTime", &Ragdoll::restTime),
                         Field("maxFallTime", &Ragdoll::maxFallTime));
    R::Register<RagdollBodyPart>("RagdollBodyPart", Field("index", &RagdollBodyPart::index));
}

void RegisterAnimationAndAudio() {
    using R = ComponentRegistry;
    // The document name is "Animation", not the class name, so documents and curve targets must
    // use that. The casts pick one overload each of Play, Stop and Rewind, as the address of an
    // overloaded function is ambiguous. Play's bool result is dropped: the operation counts as
    // taken once its argument fits, even if Play returns false.
    R::Register<ClipPlayer>(
        "Animation", Property("clip", &ClipPlayer::GetClip, &ClipPlayer::SetClip),
        Property("clips", &ClipPlayer::GetClips, &ClipPlayer::SetClips),
        Property("playAutomatically", &ClipPlayer::GetPlayAutomatically, &ClipPlayer::SetPlayAutomatically),
        Property("wrapMode", &ClipPlayer::GetWrapMode, &ClipPlayer::SetWrapMode),
        Op("Play", static_cast<bool (ClipPlayer::*)(std::string_view)>(&ClipPlayer::Play)),
        Op("Stop", static_cast<void (ClipPlayer::*)()>(&ClipPlayer::Stop)),
        Op("Rewind", static_cast<void (ClipPlayer::*)()>(&ClipPlayer::Rewind)));
    // SetController is overloaded, and the cast picks the form that takes a ControllerRef, to
    // match the getter. An operation may have at most one parameter, which Op checks at compile
    // time.
    R::Register<Animator>(
        "Animator",
        Property("controller", &Animator::GetController,
                 static_cast<void (Animator::*)(ControllerRef)>(&Animator::SetController)),
        Property("speed", &Animator::GetSpeed, &Animator::SetSpeed),
        Property("applyRootMotion", &Animator::GetApplyRootMotion, &Animator::SetApplyRootMotion),
        Property("layerCount", &Animator::GetLayerCount, &Animator::SetLayerCount),
        Op("SetTrigger", &Animator::SetTrigger), Op("ResetTrigger", &Animator::ResetTrigger),
        Op("Rebind", &Animator::Rebind));
    // Play and PlayDelayed are separate operations because a name maps to one member function with
    // a fixed parameter list; there are no optional arguments.
    R::Register<AudioSource>(
        "AudioSource", Property("clip", &AudioSource::GetClip, &AudioSource::SetClip),
        Property("volume", &AudioSource::GetVolume, &AudioSource::SetVolume),
        Property("pitch", &AudioSource::GetPitch, &AudioSource::SetPitch),
        Property("loop", &AudioSource::GetLoop, &AudioSource::SetLoop),
        Property("mute", &AudioSource::GetMute, &AudioSource::SetMute),
        Property("playOnAwake", &AudioSource::GetPlayOnAwake, &AudioSource::SetPlayOnAwake),
        Property("channel", &AudioSource::GetChannel, &AudioSource::SetChannel),
        Op("Play", &AudioSource::Play), Op("PlayDelayed", &AudioSource::PlayDelayed),
        Op("Stop", &AudioSource::Stop), Op("Pause", &AudioSource::Pause),
        Op("UnPause", &AudioSource::UnPause));
    // Registered without fields, so a document can add the component by name but has nothing to
    // set on it.
    R::Register<AudioListener>("AudioListener");
}

void RegisterRendering() {
    using R = ComponentRegistry;
    // The "mesh" field is the mesh's name, read and written through the Renderer base, unlike
    // MeshCollider's field of the same name, which uses GetMesh and SetMesh.
    R::Register<MeshRenderer>(
        "MeshRenderer", Property("materials", &Renderer::GetSharedMaterials, &Renderer::SetSharedMaterials),
        Property("mesh", &Renderer::GetMeshName, &Renderer::SetMeshName));
    R::Register<MeshFilter>("MeshFilter");
    // Same fields as MeshRenderer, yet registered separately, since a lookup by type does not fall
    // back to a base class.
    R::Register<SkinnedMeshRenderer>(
        "SkinnedMeshRenderer",
        Property("materials", &Renderer::GetSharedMaterials, &Renderer::SetSharedMaterials),
        Property("mesh", &Renderer::GetMeshName, &Renderer::SetMeshName));
    // Shares the materials property with the other renderers but offers no "mesh", so a document
    // naming one here finds no such field.
    R::Register<SpriteRenderer>(
        "SpriteRenderer", Property("materials", &Renderer::GetSharedMaterials, &Renderer::SetSharedMaterials),
        Property("sprite", &SpriteRenderer::GetSprite, &SpriteRenderer::SetSprite),
        Property("color", &SpriteRenderer::GetColor, &SpriteRenderer::SetColor),
        Property("flipX", &SpriteRenderer::GetFlipX, &SpriteRenderer::SetFlipX),
        Property("flipY", &SpriteRenderer::GetFlipY, &SpriteRenderer::SetFlipY));
    R::Register<TrailRenderer>(
        "TrailRenderer", Property("materials", &Renderer::GetSharedMaterials, &Renderer::SetSharedMaterials),
        Property("emitting", &TrailRenderer::GetEmitting, &TrailRenderer::SetEmitting),
        Property("time", &TrailRenderer::GetTime, &TrailRenderer::SetTime),
        Property("startWidth", &TrailRenderer::GetStartWidth, &TrailRenderer::SetStartWidth),
        Property("endWidth", &TrailRenderer::GetEndWidth, &TrailRenderer::SetEndWidth),
        Op("Clear", &TrailRenderer::Clear));
    R::Register<TextMesh>(
        "TextMesh", Property("text", &TextMesh::GetText, &TextMesh::SetText),
        Property("font", &TextMesh::GetFont, &TextMesh::SetFont),
        Property("color", &TextMesh::GetColor, &TextMesh::SetColor),
        Property("fontSize", &TextMesh::GetFontSize, &TextMesh::SetFontSize),
        Property("fontStyle", &TextMesh::GetFontStyle, &TextMesh::SetFontStyle),
        Property("characterSize", &TextMesh::GetCharacterSize, &TextMesh::SetCharacterSize));
    // Both fields are whole structs, read by the parsers above. Their members are keys inside
    // "main" and "emission", not fields of the component.
    R::Register<ParticleSystem>("ParticleSystem", Field("main", &ParticleSystem::main),
                                Field("emission", &ParticleSystem::emission));
    R::Register<Light>("Light", Field("type", &Light::type), Field("color", &Light::color),
                       Field("intensity", &Light::intensity), Field("range", &Light::range),
                       Field("spotAngle", &Light::spotAngle), Field("shadows", &Light::shadows),
                       Field("shadowStrength", &Light::shadowStrength),
                       Field("cullingMask", &Light::cullingMask));
    R::Register<ImageEffect>("ImageEffect", Field("effect", &ImageEffect::effect),
                             Field("strength", &ImageEffect::strength));
    R::Register<BlurHole>("BlurHole", Property("size", &BlurHole::GetSize, &BlurHole::SetSize));
    // Plain fields, some named like Camera's, but the two tables are independent: a field added to
    // one does not appear in the other.
    R::Register<Projector>(
        "Projector", Field("nearClipPlane", &Projector::nearClipPlane),
        Field("farClipPlane", &Projector::farClipPlane), Field("fieldOfView", &Projector::fieldOfView),
        Field("aspectRatio", &Projector::aspectRatio), Field("orthographic", &Projector::orthographic),
        Field("orthographicSize", &Projector::orthographicSize),
        Field("ignoreLayers", &Projector::ignoreLayers), Field("material", &Projector::material));
    R::Register<ShadowDrawTarget>("ShadowDrawTarget", Field("target", &ShadowDrawTarget::target));
}

}  // namespace

void RegisterEngineComponents() {
    static bool done = false;  // plain flag: registering re-enters the content start-up
    if (done) return;
    // Set before the groups run, so a call that comes back in during registration returns at once.
    // Such a nested call may find the registry only partly filled. The flag is not synchronised,
    // so the first call must not race with another thread.
    done = true;
    RegisterUi();
    RegisterCameraAndPhysics();
    RegisterAnimationAndAudio();
    RegisterRendering();
}

}  // namespace km
