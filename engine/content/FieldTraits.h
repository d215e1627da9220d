#pragma once
// FieldTraits<T>: how a component field of C++ type T is read from a document, given to a new
// component, copied from a live one, and set from an animation curve. Field binders
// (ComponentType.h) are built from these. Supported:
//   bool, integers, float, double, std::string
//   enums: numbers, or names when the enum has a name table (KM_ENUM_NAMES below)
//   glm::vec2/vec3/vec4: [x, y, ...]; vec3/vec4 also "#RRGGBB" / "#RRGGBBAA" (colours)
//   glm::quat: Euler angles in degrees [x, y, z], or [x, y, z, w]
//   Curve, Gradient (engine/core), LayerMask, Binding
//   Handle<GameObject>: {"ref": "path"}; Handle<T> of a component type: {"ref": "path",
//     "component": "TypeName"} (without "component": the first component there that is a T);
//     null: no reference
//   std::shared_ptr<const A> of an asset type: "resource/path" (null: none); payload types that
//     are not assets (animation clips, controllers) are reached through AssetPayload<P>
//   std::vector<E> of any of these: a list
//
// Parse        document value -> Stored, once per document load; false after reporting one issue
// Apply        Stored -> member of a new component (references become handles to the copy)
// Copy         member of a live component -> member of its copy (remapping references)
// SetFloat     curve value -> member (sub: -1 the value, 0..3 a vector part); false if unsupported
// Visit        walks bindings and assets of a Stored value (content checker)

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/content/Binding.h"
#include "engine/content/FieldContext.h"
#include "engine/content/LayerMask.h"
#include "engine/core/Curve.h"
#include "engine/core/Gradient.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace km {

using Json = nlohmann::json;

// ---- registry functions the traits need (ComponentRegistry.cpp) ----
const ComponentType* FindComponentType(std::string_view name);
const std::string& ComponentTypeName(const ComponentType* type);
// Whether components of `type` are `test`-true (test is a dynamic_cast probe on a prototype).
bool ComponentTypeIsA(const ComponentType* type, bool (*test)(const Component*));

// Names of an enum's values. Declare beside the enum (same namespace):
//   KM_ENUM_NAMES(EquipType, {"Arm", EquipType::Arm}, {"Weapon", EquipType::Weapon});
template <class E>
struct EnumName {
    const char* name;
    E value;
};
#define KM_ENUM_NAMES(E, ...)                                                    \
    [[maybe_unused]] inline std::span<const ::km::EnumName<E>> KmEnumNames(E*) { \
        static const ::km::EnumName<E> names[] = {__VA_ARGS__};                  \
        return names;                                                            \
    }

// Asset payloads that are not Asset subclasses: specialise with
//   static std::shared_ptr<const P> From(const AssetRef&);  static constexpr const char* kKind;
template <class P>
struct AssetPayload;

template <class T, class = void>
struct FieldTraits;

namespace detail {
std::string JsonTypeName(const Json& j);
bool ParseHexColor(std::string_view text, glm::vec4& out, bool& hasAlpha);
bool ParseOpArg(const Json& j, OpArg& out);
bool ParseRef(const Json& j, const FieldParse& p, bool wantComponent, bool (*test)(const Component*),
              const char* typeLabel, RefTarget& out);
bool ParseBinding(const Json& j, const FieldParse& p, BindingValue& out);
void ApplyBinding(Binding& dst, const BindingValue& v, const FieldApply& a);
bool ParseLayerMask(const Json& j, const FieldParse& p, LayerMask& out);
AssetRef ParseAssetPath(const Json& j, const FieldParse& p);

template <class T>
bool IsComponentOf(const Component* c) {
    return dynamic_cast<const T*>(c) != nullptr;
}

// A JSON number that is a whole number within T's range (2.0 counts, 2.5 and 1e300 do not).
template <class T>
bool WholeNumberIn(const Json& j, T& out) {
    using L = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(L::max())) return false;
        out = static_cast<T>(u);
        return true;
    }
    if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        if constexpr (L::is_signed) {
            if (v < static_cast<int64_t>(L::min()) || v > static_cast<int64_t>(L::max())) return false;
        } else {
            if (v < 0 || static_cast<uint64_t>(v) > static_cast<uint64_t>(L::max())) return false;
        }
        out = static_cast<T>(v);
        return true;
    }
    if (!j.is_number_float()) return false;
    const double d = j.get<double>();
    // max() + 1.0 is a power of two, exact as a double, so the test is exact for every width.
    if (std::floor(d) != d || d < static_cast<double>(L::min()) || d >= static_cast<double>(L::max()) + 1.0)
        return false;
    out = static_cast<T>(d);
    return true;
}

// A JSON number within the range of the floating type T (1e39 does not fit a float).
template <class T>
bool NumberIn(const Json& j, T& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(d);
    return true;
}
}  // namespace detail

// Plain values whose parsed form is the value itself.
template <class T>
struct PlainTraits {
    using Stored = T;
    static void Apply(T& dst, const Stored& v, const FieldApply&) { dst = v; }
    static void Copy(const T& src, T& dst, const FieldCopy&) { dst = src; }
    static bool SetFloat(T&, int, float) { return false; }
    static void Visit(const Stored&, const FieldVisit&, std::string_view) {}
};

template <>
struct FieldTraits<bool> : PlainTraits<bool> {
    static constexpr const char* kKind = "bool";
    static bool Parse(const Json& j, const FieldParse& p, bool& out) {
        if (!j.is_boolean()) return p.Issue("expected a bool, found " + detail::JsonTypeName(j)), false;
        out = j.get<bool>();
        return true;
    }
    static bool SetFloat(bool& dst, int sub, float v) { return sub < 0 ? (dst = v > 0.5f, true) : false; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : PlainTraits<T> {
    static constexpr const char* kKind = "int";
    static bool Parse(const Json& j, const FieldParse& p, T& out) {
        if (detail::WholeNumberIn(j, out)) return true;
        if (j.is_number() && (j.is_number_integer() || std::floor(j.get<double>()) == j.get<double>()))
            p.Issue("integer out of range");
        else
            p.Issue("expected an integer, found " + detail::JsonTypeName(j));
        return false;
    }
    static bool SetFloat(T& dst, int sub, float v) {
        if (sub >= 0) return false;
        dst = static_cast<T>(std::lround(v));
        return true;
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainTraits<T> {
    static constexpr const char* kKind = "float";
    static bool Parse(const Json& j, const FieldParse& p, T& out) {
        if (!j.is_number()) return p.Issue("expected a number, found " + detail::JsonTypeName(j)), false;
        if (!detail::NumberIn(j, out)) return p.Issue("number out of range"), false;
        return true;
    }
    static bool SetFloat(T& dst, int sub, float v) {
        return sub < 0 ? (dst = static_cast<T>(v), true) : false;
    }
};

template <>
struct FieldTraits<std::string> : PlainTraits<std::string> {
    static constexpr const char* kKind = "text";
    static bool Parse(const Json& j, const FieldParse& p, std::string& out) {
        if (!j.is_string()) return p.Issue("expected a text, found " + detail::JsonTypeName(j)), false;
        out = j.get<std::string>();
        return true;
    }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : PlainTraits<E> {
    static constexpr const char* kKind = "enum";
    static bool Parse(const Json& j, const FieldParse& p, E& out) {
        using U = std::underlying_type_t<E>;
        if (j.is_number_integer()) {
            U u{};
            if (!detail::WholeNumberIn(j, u)) return p.Issue("enum number out of range"), false;
            out = static_cast<E>(u);
            return true;
        }
        if constexpr (requires(E * e) { KmEnumNames(e); }) {
            if (j.is_string()) {
                const std::string s = j.get<std::string>();
                for (const auto& n : KmEnumNames(static_cast<E*>(nullptr))) {
                    if (s == n.name) {
                        out = n.value;
                        return true;
                    }
                }
                p.Issue("unknown enum name \"" + s + "\"");
                return false;
            }
        }
        p.Issue("expected an enum name or number, found " + detail::JsonTypeName(j));
        return false;
    }
};

template <int N>
struct VecTraits : PlainTraits<glm::vec<N, float>> {
    using V = glm::vec<N, float>;
    static constexpr const char* kKind = N == 2 ? "vector2" : N == 3 ? "vector3" : "vector4";
    static bool Parse(const Json& j, const FieldParse& p, V& out) {
        if constexpr (N >= 3) {
            if (j.is_string()) {
                glm::vec4 c;
                bool alpha = false;
                if (!detail::ParseHexColor(j.get<std::string>(), c, alpha))
                    return p.Issue("malformed colour \"" + j.get<std::string>() + "\""), false;
                for (int i = 0; i < N; ++i)
                    out[i] = c[i];
                return true;
            }
        }
        if (!j.is_array() || j.size() != static_cast<size_t>(N))
            return p.Issue("expected a list of " + std::to_string(N) + " numbers"), false;
        V v = out;
        for (int i = 0; i < N; ++i) {
            if (!detail::NumberIn(j[i], v[i]))
                return p.Issue("expected a list of " + std::to_string(N) + " numbers in range"), false;
        }
        out = v;
        return true;
    }
    static bool SetFloat(V& dst, int sub, float v) {
        if (sub < 0 || sub >= N) return false;
        dst[sub] = v;
        return true;
    }
};
template <>
struct FieldTraits<glm::vec2> : VecTraits<2> {};
template <>
struct FieldTraits<glm::vec3> : VecTraits<3> {};
template <>
struct FieldTraits<glm::vec4> : VecTraits<4> {};

template <>
struct FieldTraits<glm::quat> : PlainTraits<glm::quat> {
    static constexpr const char* kKind = "rotation";
    static bool Parse(const Json& j, const FieldParse& p, glm::quat& out);
};

template <>
struct FieldTraits<Curve> : PlainTraits<Curve> {
    static constexpr const char* kKind = "curve";
    static bool Parse(const Json& j, const FieldParse& p, Curve& out) {
        std::string err;
        if (!out.FromJson(j, &err)) return p.Issue("malformed curve: " + err), false;
        return true;
    }
};

template <>
struct FieldTraits<Gradient> : PlainTraits<Gradient> {
    static constexpr const char* kKind = "gradient";
    static bool Parse(const Json& j, const FieldParse& p, Gradient& out) {
        std::string err;
        if (!out.FromJson(j, &err)) return p.Issue("malformed gradient: " + err), false;
        return true;
    }
};

template <>
struct FieldTraits<LayerMask> : PlainTraits<LayerMask> {
    static constexpr const char* kKind = "layermask";
    static bool Parse(const Json& j, const FieldParse& p, LayerMask& out) {
        return detail::ParseLayerMask(j, p, out);
    }
};

template <>
struct FieldTraits<Handle<GameObject>> {
    static constexpr const char* kKind = "object reference";
    using Stored = RefTarget;
    static bool Parse(const Json& j, const FieldParse& p, RefTarget& out) {
        return detail::ParseRef(j, p, false, nullptr, "object", out);
    }
    static void Apply(Handle<GameObject>& dst, const RefTarget& v, const FieldApply& a) {
        GameObject* o = a.Object(v);
        dst = o ? o->GetHandle() : Handle<GameObject>();
    }
    static void Copy(const Handle<GameObject>& src, Handle<GameObject>& dst, const FieldCopy& c) {
        GameObject* o = src.Get();
        dst = o ? c.Map(o)->GetHandle() : src;
    }
    static bool SetFloat(Handle<GameObject>&, int, float) { return false; }
    static void Visit(const Stored&, const FieldVisit&, std::string_view) {}
};

template <class T>
struct FieldTraits<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr const char* kKind = "component reference";
    using Stored = RefTarget;
    static bool Parse(const Json& j, const FieldParse& p, RefTarget& out) {
        return detail::ParseRef(j, p, true, &detail::IsComponentOf<T>, "component", out);
    }
    static void Apply(Handle<T>& dst, const RefTarget& v, const FieldApply& a) {
        Component* c = a.ComponentOf(v);
        dst = c ? c->GetHandleAs<T>() : Handle<T>();
    }
    static void Copy(const Handle<T>& src, Handle<T>& dst, const FieldCopy& c) {
        T* t = src.Get();
        dst = t ? c.Map(static_cast<Component*>(t))->template GetHandleAs<T>() : src;
    }
    static bool SetFloat(Handle<T>&, int, float) { return false; }
    static void Visit(const Stored&, const FieldVisit&, std::string_view) {}
};

template <>
struct FieldTraits<Binding> {
    static constexpr const char* kKind = "binding";
    using Stored = BindingValue;
    static bool Parse(const Json& j, const FieldParse& p, BindingValue& out) {
        return detail::ParseBinding(j, p, out);
    }
    static void Apply(Binding& dst, const BindingValue& v, const FieldApply& a) {
        detail::ApplyBinding(dst, v, a);
    }
    static void Copy(const Binding& src, Binding& dst, const FieldCopy& c) {
        dst = src;
        if (GameObject* o = src.target.Get()) dst.target = c.Map(o)->GetHandle();
        if (Component* k = src.component.Get()) dst.component = c.Map(k)->GetHandle();
    }
    static bool SetFloat(Binding&, int, float) { return false; }
    static void Visit(const Stored& v, const FieldVisit& visit, std::string_view path) {
        if (visit.binding) visit.binding(v, path);
    }
};

// Asset references: std::shared_ptr<const P>.
template <class P>
struct FieldTraits<std::shared_ptr<const P>> {
    using Ptr = std::shared_ptr<const P>;
    struct Stored {
        AssetRef asset;
        Ptr value;
    };
    static constexpr const char* kKind = "asset";
    static Ptr Cast(const AssetRef& a) {
        if constexpr (std::is_base_of_v<Asset, P>) {
            return std::dynamic_pointer_cast<const P>(a);
        } else {
            return AssetPayload<P>::From(a);
        }
    }
    static bool Parse(const Json& j, const FieldParse& p, Stored& out) {
        if (j.is_null()) {
            out = {};
            return true;
        }
        AssetRef a = detail::ParseAssetPath(j, p);
        if (!a) return false;
        Ptr v = Cast(a);
        if (!v) {
            p.Issue("asset \"" + j.get<std::string>() + "\" is a " + std::string(a->Kind()) +
                    ", not the kind this field takes");
            return false;
        }
        out = Stored{std::move(a), std::move(v)};
        return true;
    }
    static void Apply(Ptr& dst, const Stored& v, const FieldApply&) { dst = v.value; }
    static void Copy(const Ptr& src, Ptr& dst, const FieldCopy&) { dst = src; }
    static bool SetFloat(Ptr&, int, float) { return false; }
    static void Visit(const Stored& v, const FieldVisit& visit, std::string_view path) {
        if (visit.asset && v.asset) visit.asset(v.asset, path);
    }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    using ET = FieldTraits<E>;
    using Stored = std::vector<typename ET::Stored>;
    static constexpr const char* kKind = "list";
    static bool Parse(const Json& j, const FieldParse& p, Stored& out) {
        if (!j.is_array()) return p.Issue("expected a list, found " + detail::JsonTypeName(j)), false;
        out.clear();
        out.reserve(j.size());
        FieldParse sub = p;
        for (size_t i = 0; i < j.size(); ++i) {
            sub.jsonPath = p.jsonPath + "/" + std::to_string(i);
            typename ET::Stored v{};
            if (ET::Parse(j[i], sub, v)) out.push_back(std::move(v));
        }
        return true;
    }
    static void Apply(std::vector<E>& dst, const Stored& v, const FieldApply& a) {
        dst.clear();
        dst.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i)
            ET::Apply(dst[i], v[i], a);
    }
    static void Copy(const std::vector<E>& src, std::vector<E>& dst, const FieldCopy& c) {
        dst.clear();
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i)
            ET::Copy(src[i], dst[i], c);
    }
    static bool SetFloat(std::vector<E>&, int, float) { return false; }
    static void Visit(const Stored& v, const FieldVisit& visit, std::string_view path) {
        for (size_t i = 0; i < v.size(); ++i)
            ET::Visit(v[i], visit, std::string(path) + "/" + std::to_string(i));
    }
};

}  // namespace km
