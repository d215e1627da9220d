#pragma once
// ComponentType: what the registry knows of one component type: its document name, a factory,
// field binders and operations callable by name.
//
// Fields bind a document name to a member (or to a getter/setter pair). Defaults are the C++
// member initialisers: a new component is default-constructed and only the fields a document
// names are set. Operations bind a name to a member function taking nothing, a bool, an int, a
// float or a text (its result, if any, is ignored); see OpArg.h for argument conversions.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/FieldTraits.h"
#include "engine/content/OpArg.h"

namespace km {

class Component;

struct FieldBinder {
    std::string name;
    const char* kind = "";
    std::function<bool(const Json&, const FieldParse&, std::any&)> parse;
    std::function<void(Component&, const std::any&, const FieldApply&)> apply;
    std::function<void(const Component&, Component&, const FieldCopy&)> copy;
    std::function<bool(Component&, int sub, float)> setFloat;
    std::function<void(const std::any&, const FieldVisit&, std::string_view)> visit;
};

struct OpBinder {
    std::string name;
    OpArg::Kind param = OpArg::Kind::None;
    std::function<bool(Component&, const OpArg&)> call;  // false: the argument does not fit
};

class ComponentType {
public:
    const std::string& Name() const { return name_; }
    std::type_index CppType() const { return cppType_; }
    std::unique_ptr<Component> Create() const { return factory_(); }
    const std::vector<FieldBinder>& Fields() const { return fields_; }
    const std::vector<OpBinder>& Ops() const { return ops_; }
    const FieldBinder* FindField(std::string_view name) const;
    const OpBinder* FindOp(std::string_view name) const;
    bool HasOp(std::string_view name) const { return FindOp(name) != nullptr; }
    // A default-made instance (made on first use, never attached to an object): the defaults.
    const Component& Prototype() const;

    // Frame hooks the type overrides (HookBits of Component.h).
    uint32_t Hooks() const { return hooks_; }

    ComponentType(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> factory,
                  uint32_t hooks, std::vector<FieldBinder> fields, std::vector<OpBinder> ops);

private:
    std::string name_;
    std::type_index cppType_;
    std::function<std::unique_ptr<Component>()> factory_;
    uint32_t hooks_ = 0;
    std::vector<FieldBinder> fields_;
    std::vector<OpBinder> ops_;
    mutable std::unique_ptr<Component> prototype_;
};

// ---- declaration helpers used with KM_COMPONENT (ComponentRegistry.h) ----

template <class C, class M>
struct FieldSpec {
    const char* name;
    M C::*member;
};
template <class C, class M>
FieldSpec<C, M> Field(const char* name, M C::*member) {
    return {name, member};
}

template <class C, class M, class S>
struct PropertySpec {
    const char* name;
    M (C::*get)() const;
    S set;
};
// A field read and written through member functions: `const M& Get() const` or `M Get() const`,
// and `void Set(M)` / `void Set(const M&)`.
template <class C, class M, class R, class A>
PropertySpec<C, M, R (C::*)(A)> Property(const char* name, M (C::*get)() const, R (C::*set)(A)) {
    return {name, get, set};
}

template <class C, class F>
struct OpSpec {
    const char* name;
    F fn;
};
template <class C, class R, class... A>
OpSpec<C, R (C::*)(A...)> Op(const char* name, R (C::*fn)(A...)) {
    static_assert(sizeof...(A) <= 1, "operations take at most one argument");
    return {name, fn};
}

namespace detail {

template <class A>
bool ConvertArg(const OpArg& in, A& out) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) {
        if (in.kind == OpArg::Kind::String) return false;
        out = in.boolValue;
    } else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) {
        if (in.kind == OpArg::Kind::String) return false;
        out = static_cast<D>(in.intValue);
    } else if constexpr (std::is_floating_point_v<D>) {
        if (in.kind == OpArg::Kind::String) return false;
        out = static_cast<D>(in.floatValue);
    } else {
        static_assert(std::is_constructible_v<D, const std::string&>, "unsupported operation argument");
        if (in.kind != OpArg::Kind::String && in.kind != OpArg::Kind::None) return false;
        out = D(in.stringValue);
    }
    return true;
}

template <class A>
constexpr OpArg::Kind ParamKind() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return OpArg::Kind::Bool;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
        return OpArg::Kind::Int;
    else if constexpr (std::is_floating_point_v<D>)
        return OpArg::Kind::Float;
    else
        return OpArg::Kind::String;
}

// The parts of a binder that work on a document's stored value alone (parse and visit), the
// same for a member field and a getter/setter property.
template <class TR>
FieldBinder StoredValueBinder(std::string_view name) {
    using Stored = typename TR::Stored;
    FieldBinder b;
    b.name = name;
    b.kind = TR::kKind;
    b.parse = [](const Json& j, const FieldParse& p, std::any& out) {
        Stored v{};
        if (!TR::Parse(j, p, v)) return false;
        out = std::move(v);
        return true;
    };
    b.visit = [](const std::any& v, const FieldVisit& visit, std::string_view path) {
        TR::Visit(*std::any_cast<Stored>(&v), visit, path);
    };
    return b;
}

template <class T, class C, class M>
FieldBinder MakeBinder(const FieldSpec<C, M>& spec) {
    using TR = FieldTraits<M>;
    using Stored = typename TR::Stored;
    auto member = spec.member;
    FieldBinder b = StoredValueBinder<TR>(spec.name);
    b.apply = [member](Component& c, const std::any& v, const FieldApply& a) {
        TR::Apply(static_cast<T&>(c).*member, *std::any_cast<Stored>(&v), a);
    };
    b.copy = [member](const Component& src, Component& dst, const FieldCopy& c) {
        TR::Copy(static_cast<const T&>(src).*member, static_cast<T&>(dst).*member, c);
    };
    b.setFloat = [member](Component& c, int sub, float v) {
        return TR::SetFloat(static_cast<T&>(c).*member, sub, v);
    };
    return b;
}

template <class T, class C, class M, class S>
FieldBinder MakeBinder(const PropertySpec<C, M, S>& spec) {
    using V = std::decay_t<M>;
    using TR = FieldTraits<V>;
    using Stored = typename TR::Stored;
    auto get = spec.get;
    auto set = spec.set;
    FieldBinder b = StoredValueBinder<TR>(spec.name);
    b.apply = [get, set](Component& c, const std::any& v, const FieldApply& a) {
        T& t = static_cast<T&>(c);
        V value = (t.*get)();
        TR::Apply(value, *std::any_cast<Stored>(&v), a);
        (t.*set)(value);
    };
    b.copy = [get, set](const Component& src, Component& dst, const FieldCopy& c) {
        V value{};
        TR::Copy((static_cast<const T&>(src).*get)(), value, c);
        (static_cast<T&>(dst).*set)(value);
    };
    b.setFloat = [get, set](Component& c, int sub, float f) {
        T& t = static_cast<T&>(c);
        V value = (t.*get)();
        if (!TR::SetFloat(value, sub, f)) return false;
        (t.*set)(value);
        return true;
    };
    return b;
}

template <class T, class C, class R, class... A>
OpBinder MakeOp(const OpSpec<C, R (C::*)(A...)>& spec) {
    auto fn = spec.fn;
    OpBinder b;
    b.name = spec.name;
    if constexpr (sizeof...(A) == 0) {
        b.param = OpArg::Kind::None;
        b.call = [fn](Component& c, const OpArg&) {
            (static_cast<T&>(c).*fn)();
            return true;
        };
    } else {
        using A0 = std::tuple_element_t<0, std::tuple<A...>>;
        b.param = ParamKind<A0>();
        b.call = [fn](Component& c, const OpArg& arg) {
            std::decay_t<A0> v{};
            if (!ConvertArg(arg, v)) return false;
            (static_cast<T&>(c).*fn)(v);
            return true;
        };
    }
    return b;
}

template <class T>
void AddSpec(std::vector<FieldBinder>&, std::vector<OpBinder>&) {}
template <class T, class C, class M, class... Rest>
void AddSpec(std::vector<FieldBinder>& f, std::vector<OpBinder>& o, const FieldSpec<C, M>& s,
             const Rest&... rest);
template <class T, class C, class M, class S, class... Rest>
void AddSpec(std::vector<FieldBinder>& f, std::vector<OpBinder>& o, const PropertySpec<C, M, S>& s,
             const Rest&... rest);
template <class T, class C, class F, class... Rest>
void AddSpec(std::vector<FieldBinder>& f, std::vector<OpBinder>& o, const OpSpec<C, F>& s,
             const Rest&... rest);

template <class T, class C, class M, class... Rest>
void AddSpec(std::vector<FieldBinder>& f, std::vector<OpBinder>& o, const FieldSpec<C, M>& s,
             const Rest&... rest) {
    f.push_back(MakeBinder<T>(s));
    AddSpec<T>(f, o, rest...);
}
template <class T, class C, class M, class S, class... Rest>
void AddSpec(std::vector<FieldBinder>& f, std::vector<OpBinder>& o, const PropertySpec<C, M, S>& s,
             const Rest&... rest) {
    f.push_back(MakeBinder<T>(s));
    AddSpec<T>(f, o, rest...);
}
template <class T, class C, class F, class... Rest>
void AddSpec(std::vector<FieldBinder>& f, std::vector<OpBinder>& o, const OpSpec<C, F>& s,
             const Rest&... rest) {
    o.push_back(MakeOp<T>(s));
    AddSpec<T>(f, o, rest...);
}

}  // namespace detail
}  // namespace km
