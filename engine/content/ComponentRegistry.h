#pragma once
// ComponentRegistry: component types by document name, so templates and scenes can be data.
//
// Registering a type is one declaration beside the class (in its .cpp, or in its header when
// the .cpp might not be linked; repeating a registration is harmless):
//
//   class Spinner : public km::Component {
//   public:
//       float speed = 90.0f;                     // the default: documents hold overrides only
//       km::Handle<km::GameObject> target;
//       void Spin();
//       void SetSpeed(float s);
//   };
//   KM_COMPONENT(Spinner, "Spinner",
//                km::Field("speed", &Spinner::speed), km::Field("target", &Spinner::target),
//                km::Op("Spin", &Spinner::Spin), km::Op("SetSpeed", &Spinner::SetSpeed));
//
// Registrations are facts about the program's code, made during static initialisation: the
// ServiceRegistry reset keeps them. A name registered again for another C++ type is refused
// (one log line). Static libraries drop object files nothing refers to, so a program that must
// know every type (the content checker, the game runner) links the game library whole.
//
// Operations by name: Invoke calls one component's operation; InvokeOnObject calls it on every
// live component of an object that has it (true when at least one took it). The registry plugs
// these into the animation hooks (clip events) and sets float properties for clip curves
// ("alpha", "color.a": a field of the named component type, with an optional .x/.y/.z/.w or
// .r/.g/.b/.a part).

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/ComponentType.h"

namespace km {

class ComponentRegistry {
public:
    template <class T, class... Specs>
    static bool Register(const char* name, const Specs&... specs) {
        static_assert(std::is_base_of_v<Component, T>,
                      "KM_COMPONENT: the type must derive from km::Component");
        std::vector<FieldBinder> fields;
        std::vector<OpBinder> ops;
        detail::AddSpec<T>(fields, ops, specs...);
        return Add(std::make_unique<ComponentType>(
            name, std::type_index(typeid(T)),
            [] { return std::unique_ptr<Component>(std::make_unique<T>()); }, detail::HookMaskOf<T>(),
            std::move(fields), std::move(ops)));
    }

    static const ComponentType* Find(std::string_view name);
    static const ComponentType* FindByType(std::type_index type);
    static const ComponentType* TypeOf(const Component& c) { return FindByType(typeid(c)); }
    static std::vector<const ComponentType*> All();

    // Adds a new component of a registered type to the object (Awake/OnEnable as AddComponent).
    static Component* AddTo(GameObject& obj, const ComponentType& type);

    static bool HasOp(const Component& c, std::string_view op);
    // False with one log line when the component lacks the operation or the argument does not fit.
    static bool Invoke(Component& c, std::string_view op, const OpArg& arg = {});
    // Quiet form for dispatch by name: false when no live component of the object took the call.
    static bool InvokeOnObject(GameObject& obj, std::string_view op, const OpArg& arg = {});
    static bool SetFloatProperty(GameObject& obj, std::string_view componentType, std::string_view property,
                                 float value);

private:
    static bool Add(std::unique_ptr<ComponentType> type);
};

}  // namespace km

#define KM_CONTENT_CAT2(a, b) a##b
#define KM_CONTENT_CAT(a, b) KM_CONTENT_CAT2(a, b)
#define KM_COMPONENT(Type, Name, ...)                                                        \
    [[maybe_unused]] static const bool KM_CONTENT_CAT(kmComponentRegistered_, __COUNTER__) = \
        ::km::ComponentRegistry::Register<Type>(Name __VA_OPT__(, ) __VA_ARGS__)
