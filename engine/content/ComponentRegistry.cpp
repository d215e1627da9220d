/*
 * Keeps the table of component classes, calls their operations by name, and parses document values
 * for component fields. Types enter through Add and are found by name or C++ class; AddTo, Invoke
 * and SetFloatProperty then work through the factory, operations and fields of the type found.
 * Parsing and applying are separate steps: ParseRef and ParseBinding yield node and component
 * indexes, ApplyBinding turns these into handles, and Binding::Invoke later calls the operation
 * through the registry. Problems in a document go to the FieldParse given by the caller, while
 * failed calls go to the log.
 */
#include "engine/content/ComponentRegistry.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>

#include "engine/content/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneWorld.h"

namespace km {
namespace {

// `types` owns the descriptors and both maps point into it. Each descriptor sits in its own
// allocation, so the pointers stay valid when the vector grows.
struct RegistryState {
    std::vector<std::unique_ptr<ComponentType>> types;
    std::unordered_map<std::string, const ComponentType*> byName;
    std::unordered_map<std::type_index, const ComponentType*> byType;
};

// Built on first use, so a registration from another source file's static initialiser finds it
// ready whatever order those files initialise in.
RegistryState& Types() {
    // Types are registered during static initialisation and live as long as the program.
    static RegistryState* state = new RegistryState();
    return *state;
}

// The registry, with the engine's own types in it first, whatever the first use is. A plain flag,
// not a guarded static: registering them comes back here.
RegistryState& S() {
    static bool engineTypes = false;
    if (!engineTypes) {
        engineTypes = true;
        RegisterEngineComponents();
    }
    return Types();
}

}  // namespace

// ---- ComponentType ----

ComponentType::ComponentType(std::string name, std::type_index type,
                             std::function<std::unique_ptr<Component>()> factory, uint32_t hooks,
                             std::vector<FieldBinder> fields, std::vector<OpBinder> ops)
    : name_(std::move(name)),
      cppType_(type),
      factory_(std::move(factory)),
      hooks_(hooks),
      fields_(std::move(fields)),
      ops_(std::move(ops)) {}

// The pointer leads into the type's own field list and must not outlive the type.
const FieldBinder* ComponentType::FindField(std::string_view name) const {
    for (auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

const OpBinder* ComponentType::FindOp(std::string_view name) const {
    for (auto& o : ops_)
        if (o.name == name) return &o;
    return nullptr;
}

const Component& ComponentType::Prototype() const {
    // Built on the first request and kept. It is a bare instance from the factory, not attached to
    // an object here, so code that looks at it can't count on an owning object.
    if (!prototype_) prototype_ = factory_();
    return *prototype_;
}

// ---- registry ----

bool ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    auto& s = S();
    auto it = s.byName.find(type->Name());
    if (it != s.byName.end()) {
        // Registering the same class again under the same name succeeds, but the first descriptor
        // stays and the new one is destroyed on return. Its fields and operations are not merged.
        if (it->second->CppType() == type->CppType()) return true;
        Log::Errorf("ComponentRegistry: type name '{}' is already registered for another class",
                    type->Name());
        return false;
    }
    // Taken before the move below empties `type`; the maps need the address after ownership has
    // gone to the vector.
    const ComponentType* raw = type.get();
    s.byName.emplace(raw->Name(), raw);
    // emplace keeps an existing entry: a class registered under a second name can be found by both
    // names, but FindByType still gives the first descriptor.
    s.byType.emplace(raw->CppType(), raw);
    s.types.push_back(std::move(type));
    return true;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& s = S();
    // The map's default hash takes a std::string, so the view has to be copied for the lookup.
    auto it = s.byName.find(std::string(name));
    return it == s.byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::FindByType(std::type_index type) {
    auto& s = S();
    auto it = s.byType.find(type);
    return it == s.byType.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> out;
    for (auto& t : S().types)
        out.push_back(t.get());
    // Names are unique in the registry, so sorting by them gives the same list whatever the order
    // of registration.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->Name() < b->Name(); });
    return out;
}

Component* ComponentRegistry::AddTo(GameObject& obj, const ComponentType& type) {
    if (!obj.IsAlive()) {
        Log::Errorf("GameObject '{}': cannot add a component to a destroyed object", obj.GetName());
        return nullptr;
    }
    std::unique_ptr<Component> c = type.Create();
    // Kept before ownership moves to the scene; the caller gets a plain pointer that it must not
    // delete.
    Component* raw = c.get();
    SceneWorld::AttachComponent(&obj, std::move(c), type.Hooks());
    return raw;
}

bool ComponentRegistry::HasOp(const Component& c, std::string_view op) {
    const ComponentType* t = TypeOf(c);
    return t && t->HasOp(op);
}

bool ComponentRegistry::Invoke(Component& c, std::string_view op, const OpArg& arg) {
    const ComponentType* t = TypeOf(c);
    const OpBinder* b = t ? t->FindOp(op) : nullptr;
    // Copied before the call, because the operation may destroy the object and the error line
    // below still needs its name.
    const std::string objName = c.GetGameObject() ? c.GetGameObject()->GetName() : std::string();
    if (!b) {
        Log::Errorf("'{}' on '{}' has no operation '{}'", t ? t->Name() : std::string("component"), objName,
                    op);
        return false;
    }
    // Checked after the lookup: an unknown operation is logged even for a destroyed component,
    // while a known one on a destroyed component fails without a log line.
    if (!c.IsAlive()) return false;
    if (!b->call(c, arg)) {
        Log::Errorf("operation '{}.{}' on '{}' does not take a {} argument", t->Name(), op, objName,
                    OpArgKindName(arg.kind));
        return false;
    }
    return true;
}

bool ComponentRegistry::InvokeOnObject(GameObject& obj, std::string_view op, const OpArg& arg) {
    if (!obj.IsAlive()) return false;
    bool any = false;
    // Snapshot: an operation may add or destroy components.
    std::vector<Handle<Component>> comps;
    for (size_t i = 0; i < obj.GetComponentCount(); ++i)
        comps.push_back(obj.GetComponentAt(i)->GetHandle());
    for (auto& h : comps) {
        // A handle gives null once its component is gone, so a component destroyed by an earlier
        // operation in this loop is skipped.
        Component* c = h.Get();
        if (!c) continue;
        const ComponentType* t = TypeOf(*c);
        const OpBinder* b = t ? t->FindOp(op) : nullptr;
        // Components that lack the operation or refuse the argument are passed over without a log
        // line. One that accepts is enough for true, and the rest are still called.
        if (b && b->call(*c, arg)) any = true;
    }
    return any;
}

bool ComponentRegistry::SetFloatProperty(GameObject& obj, std::string_view componentType,
                                         std::string_view property, float value) {
    const ComponentType* t = Find(componentType);
    if (!t || !obj.IsAlive()) return false;
    std::string_view field = property;
    int sub = -1;
    // Holds only when exactly one character follows the last dot. "color.g" splits into field
    // "color" and part 1, since g is at index 1 of "rgba"; "a.width" remains a whole field name.
    if (size_t dot = property.rfind('.'); dot != std::string_view::npos && dot + 2 == property.size()) {
        static constexpr std::string_view kXyzw = "xyzw", kRgba = "rgba";
        const char c = property.back();
        size_t i = kXyzw.find(c);
        if (i == std::string_view::npos) i = kRgba.find(c);
        // A letter from neither set leaves `field` as the full property name and `sub` at -1,
        // meaning the whole field.
        if (i != std::string_view::npos) {
            sub = static_cast<int>(i);
            field = property.substr(0, dot);
        }
    }
    const FieldBinder* f = t->FindField(field);
    if (!f) return false;
    for (size_t i = 0; i < obj.GetComponentCount(); ++i) {
        Component* c = obj.GetComponentAt(i);
        // Compares the exact dynamic class, so a component of a derived class doesn't match. The
        // first match decides the result; further components of the same class are not tried.
        if (std::type_index(typeid(*c)) == t->CppType()) return f->setFloat(*c, sub, value);
    }
    return false;
}

// ---- helpers the field traits use ----

const ComponentType* FindComponentType(std::string_view name) {
    return ComponentRegistry::Find(name);
}

const std::string& ComponentTypeName(const ComponentType* type) {
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::string kUnknown = "(unknown type)";
    return type ? type->Name() : kUnknown;
}

bool ComponentTypeIsA(const ComponentType* type, bool (*test)(const Component*)) {
    // The test needs an instance, so the type's prototype is used and no live component is
    // required. Without a test, any known type passes; a null type never does.
    return type && (!test || test(&type->Prototype()));
}

const char* OpArgKindName(OpArg::Kind kind) {
    switch (kind) {
        case OpArg::Kind::None:
            return "missing";
        case OpArg::Kind::Bool:
            return "bool";
        case OpArg::Kind::Int:
            return "int";
        case OpArg::Kind::Float:
            return "float";
        case OpArg::Kind::String:
            return "text";
    }
    return "?";
}

bool Binding::Invoke() const {
    if (op.empty()) return false;
    // A component target wins over the object. Once it was set and is gone the call fails here,
    // and does not fall back to the object's other components.
    if (!component.IsNull()) {
        Component* c = component.Get();
        if (!c) {
            Log::Errorf("binding '{}': its target component is gone", op);
            return false;
        }
        return ComponentRegistry::Invoke(*c, op, arg);
    }
    GameObject* o = target.Get();
    if (!o) {
        Log::Errorf("binding '{}': its target object is gone", op);
        return false;
    }
    // InvokeOnObject doesn't say why it returned false, so the one log line for an object target
    // is written here.
    if (ComponentRegistry::InvokeOnObject(*o, op, arg)) return true;
    Log::Errorf("binding '{}': no component of '{}' takes it", op, o->GetName());
    return false;
}

namespace detail {

// The words carry their article because callers put them straight after "found" in their messages.
std::string JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "a value";
    }
}

bool ParseHexColor(std::string_view text, glm::vec4& out, bool& hasAlpha) {
    if (text.empty() || text[0] != '#') return false;
    text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return false;
    // Alpha starts at 1, so a six-digit colour comes out opaque.
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        int v = 0;
        for (int k = 0; k < 2; ++k) {
            const char c = text[i * 2 + k];
            int d = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0) return false;
            // Two hex digits make one byte: "80" gives 8 * 16 + 0 = 128, then 128 / 255 = about
            // 0.502. "#FF8000" therefore becomes (1, 0.502, 0, 1). A bad digit returns before
            // `out` is written, so the caller's colour is unchanged.
            v = v * 16 + d;
        }
        parts[i] = static_cast<float>(v) / 255.0f;
    }
    hasAlpha = text.size() == 8;
    out = glm::vec4(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

bool ParseOpArg(const Json& j, OpArg& out) {
    if (j.is_null()) {
        out = {};
    } else if (j.is_boolean()) {
        // The integer test has to come before the general number test, which is true for integers
        // too: 2 becomes an Int and 2.0 a Float. A list or an object is refused and leaves `out`
        // as it was.
        out = OpArg::Bool(j.get<bool>());
    } else if (j.is_number_integer()) {
        out = OpArg::Int(j.get<int>());
    } else if (j.is_number()) {
        out = OpArg::Float(j.get<float>());
    } else if (j.is_string()) {
        out = OpArg::String(j.get<std::string>());
    } else {
        return false;
    }
    return true;
}

bool ParseRef(const Json& j, const FieldParse& p, bool wantComponent, bool (*test)(const Component*),
              const char* typeLabel, RefTarget& out) {
    out = {};
    // An explicit null is a valid, empty reference. Callers that need a target must check for it
    // themselves, as ParseBinding does.
    if (j.is_null()) return true;
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
        p.Issue(fmt::format("expected an {} reference {{\"ref\": \"path\"}}, found {}",
                            wantComponent ? "component" : "object", JsonTypeName(j)));
        return false;
    }
    const std::string path = j["ref"].get<std::string>();
    // Without a resolver each path counts as broken. A node of 0 or more therefore also proves
    // that p.refs is set, which the component search below relies on.
    const int node = p.refs ? p.refs->FindObject(path) : -1;
    if (node < 0) {
        p.Issue(fmt::format("broken reference: no object at \"{}\"", path));
        return false;
    }
    out.node = node;
    if (!wantComponent) return true;
    std::string typeName;
    if (j.contains("component")) {
        // The comma form reports the issue and returns false in one statement; the same form is
        // used in the parsers below.
        if (!j["component"].is_string()) return p.Issue("\"component\" must be a type name"), false;
        typeName = j["component"].get<std::string>();
    }
    const int n = p.refs->ComponentCount(node);
    for (int i = 0; i < n; ++i) {
        const ComponentType* t = p.refs->ComponentTypeAt(node, i);
        if (!typeName.empty()) {
            // With a type name given, only that name is considered, and a match that fails the
            // field's test is an error at once. Without a name, the first component that passes
            // the test is taken.
            if (!t || t->Name() != typeName) continue;
            if (!ComponentTypeIsA(t, test)) {
                p.Issue(
                    fmt::format("wrongly typed reference: {} at \"{}\" is not the {} type this field takes",
                                typeName, path, typeLabel));
                return false;
            }
        } else if (!ComponentTypeIsA(t, test)) {
            continue;
        }
        out.component = i;
        return true;
    }
    if (!typeName.empty()) {
        p.Issue(fmt::format("broken reference: no {} on \"{}\"", typeName, path));
    } else {
        p.Issue(fmt::format("wrongly typed reference: no component of the field's type on \"{}\"", path));
    }
    // The node was stored before the component search, so it is cleared to keep a half-filled
    // reference from looking usable.
    out = {};
    return false;
}

bool ParseBinding(const Json& j, const FieldParse& p, BindingValue& out) {
    out = {};
    if (!j.is_object())
        return p.Issue("expected a binding {\"target\", \"op\"}, found " + JsonTypeName(j)), false;
    if (!j.contains("op") || !j["op"].is_string() || j["op"].get<std::string>().empty())
        return p.IssueAt("/op", "a binding needs an operation name"), false;
    out.op = j["op"].get<std::string>();
    if (j.contains("arg") && !ParseOpArg(j["arg"], out.arg))
        return p.IssueAt("/arg", "a binding argument is a number, a text or a bool"), false;
    if (!j.contains("target")) return p.IssueAt("/target", "a binding needs a target"), false;
    const Json& t = j["target"];
    // A copy with a longer path, so issues found inside the target are reported at "/target" and
    // the caller's path stays unchanged.
    FieldParse sub = p;
    sub.jsonPath += "/target";
    if (t.is_object() && t.contains("component")) {
        if (!ParseRef(t, sub, true, nullptr, "component", out.target)) return false;
        // ParseRef has already refused a "component" that isn't a text, so this conversion can't
        // fail.
        out.componentType = t["component"].get<std::string>();
    } else if (!ParseRef(t, sub, false, nullptr, "object", out.target)) {
        return false;
    }
    // ParseRef accepts null as an empty reference, but a binding has nothing to call without a
    // target.
    if (out.target.IsNull()) return sub.Issue("a binding needs a target"), false;
    return true;
}

void ApplyBinding(Binding& dst, const BindingValue& v, const FieldApply& a) {
    // Starts from an empty binding, so a component handle from an earlier value can't survive and
    // take precedence in Invoke.
    dst = Binding{};
    dst.op = v.op;
    dst.arg = v.arg;
    if (GameObject* o = a.Object(v.target)) dst.target = o->GetHandle();
    // A component target gets both handles, and Invoke then uses the component. An index below 0
    // leaves the binding aimed at the whole object.
    if (v.target.component >= 0)
        if (Component* c = a.ComponentOf(v.target)) dst.component = c->GetHandle();
}

bool ParseLayerMask(const Json& j, const FieldParse& p, LayerMask& out) {
    if (j.is_number_integer()) {
        // A number is taken as the raw bits. Reading it as 64-bit first lets both -1 and
        // 4294967295 become the mask with all 32 bits set.
        out.value = static_cast<uint32_t>(j.get<int64_t>());
        return true;
    }
    if (!j.is_array()) return p.Issue("expected a list of layer names, found " + JsonTypeName(j)), false;
    out.value = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_string()) {
            p.IssueAt("/" + std::to_string(i), "expected a layer name");
            // A bad entry is reported at its own index and skipped. The others still count and the
            // result is true, so the caller gets a partial mask along with the issues.
            continue;
        }
        const int layer = Layers::NameToLayer(j[i].get<std::string>());
        if (layer < 0) {
            p.IssueAt("/" + std::to_string(i), "unknown layer \"" + j[i].get<std::string>() + "\"");
            continue;
        }
        // Each layer is one bit: layers 0 and 5 give 1 | 32 = 33. An empty list leaves the mask at
        // 0.
        out.value |= 1u << layer;
    }
    return true;
}

AssetRef ParseAssetPath(const Json& j, const FieldParse& p) {
    if (!j.is_string() || j.get<std::string>().empty()) {
        p.Issue("expected a resource path, found " + JsonTypeName(j));
        return nullptr;
    }
    // With no asset lookup set, each path is reported as missing. Null is returned for a bad value
    // and for a missing asset alike; only the issue text tells them apart.
    AssetRef a = p.assets ? p.assets(j.get<std::string>()) : nullptr;
    if (!a) p.Issue("missing asset \"" + j.get<std::string>() + "\"");
    return a;
}

}  // namespace detail

bool FieldTraits<glm::quat>::Parse(const Json& j, const FieldParse& p, glm::quat& out) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float v[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return p.Issue("expected 3 Euler angles or 4 quaternion parts"), false;
            v[i] = j[i].get<float>();
        }
        // Four numbers are written x, y, z, w, but the glm constructor takes w first, hence v[3]
        // in front. They are normalised because a rotation needs unit length: [0, 0, 0, 2] becomes
        // the identity. Three numbers go through math::Euler, and the preset v[3] is then unused.
        out = j.size() == 3 ? math::Euler(glm::vec3(v[0], v[1], v[2]))
                            : glm::normalize(glm::quat(v[3], v[0], v[1], v[2]));
        return true;
    }
    p.Issue("expected 3 Euler angles or 4 quaternion parts");
    return false;
}

}  // namespace km
